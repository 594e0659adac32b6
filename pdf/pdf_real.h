#pragma once

#include "pdf/pdf_object.h"

// A real, written with up to 15 significant digits and no rounding to
// two decimals (that is FormatNumber's job for content operands).
class TPdfReal : public TPdfObject {
 public:
  explicit TPdfReal(double value) : value_(value) {}
  double Value() const { return value_; }
  void SetValue(double value) { value_ = value; }
  void EmitValue(TStream& stream) override;

 private:
  double value_;
};
