/*
 * An integer value written in decimal; SetValue lets a stream fix its Length just before writing.
 */
#pragma once

#include <cstdint>

#include "pdf/pdf_object.h"

// A 32-bit integer.
class TPdfNumber : public TPdfObject {
 public:
  explicit TPdfNumber(int32_t value) : value_(value) {}
  int32_t Value() const { return value_; }
  void SetValue(int32_t value) { value_ = value; }
  void EmitValue(TStream& stream) override;

 private:
  int32_t value_;
};
