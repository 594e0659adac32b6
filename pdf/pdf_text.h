#pragma once

#include <string>

#include "pdf/pdf_object.h"

// A text string. Value is the program's UTF-8 text. It is written as a
// literal string of Windows-1252 bytes when every character fits that code
// page, otherwise in the Unicode form. A text of the document information
// sets UnicodeBeyondAscii: anything outside printable ASCII then takes the
// Unicode form, because viewers read literal strings there in their own
// encoding, not Windows-1252.
class TPdfText : public TPdfObject {
 public:
  explicit TPdfText(std::string value, bool unicode_beyond_ascii = false)
      : value_(std::move(value)), unicode_beyond_ascii_(unicode_beyond_ascii) {}
  const std::string& Value() const { return value_; }
  void SetValue(std::string value) { value_ = std::move(value); }
  bool UnicodeBeyondAscii() const { return unicode_beyond_ascii_; }
  void EmitValue(TStream& stream) override;

 private:
  std::string value_;
  bool unicode_beyond_ascii_;
};
