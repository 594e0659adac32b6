/*
 * A PDF boolean object that holds one changeable value and emits it as a keyword.
 */
#pragma once

#include "pdf/pdf_object.h"

class TPdfBoolean : public TPdfObject {
 public:
  explicit TPdfBoolean(bool value) : value_(value) {}
  bool Value() const { return value_; }
  void SetValue(bool value) { value_ = value; }
  void EmitValue(TStream& stream) override;

 private:
  bool value_;
};
