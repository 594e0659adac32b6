#pragma once

#include <string>

#include "pdf/pdf_object.h"

// A name; Value holds it without the slash.
class TPdfName : public TPdfObject {
 public:
  explicit TPdfName(std::string value) : value_(std::move(value)) {}
  const std::string& Value() const { return value_; }
  void SetValue(std::string value) { value_ = std::move(value); }
  void EmitValue(TStream& stream) override;

 private:
  std::string value_;
};
