#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "pdf/pdf_dictionary_wrapper.h"
#include "pdf/pdf_object.h"

// A font of a document: its numbered font dictionary and the alias under
// which the document made it.
class TPdfFont : public TPdfDictionaryWrapper {
 public:
  explicit TPdfFont(std::string alias) : alias_(std::move(alias)) {}
  const std::string& Alias() const { return alias_; }
  // The width of the byte at the 1-based position, in 1/1000 of the size.
  virtual int CharWidth(const std::string& text, int position) const;
  // The resource name ("F0", "F1", ...) the document gave the font.
  std::string Name() const;

 private:
  std::string alias_;
};

// A standard Type 1 font: nothing embedded, widths from a 256-entry table
// filled from the dictionary's internal "Widths" array.
class TPdfType1Font : public TPdfFont {
 public:
  // Registers a new font dictionary for the base font with the manager and
  // binds it; `widths` holds the widths of codes 32 to 255.
  TPdfType1Font(TPdfObjectMgr& manager, std::string alias, const std::string& base_font,
                const uint16_t* widths);
  void BindDictionary(TPdfDictionary* dictionary) override;
  int CharWidth(const std::string& text, int position) const override;
  uint8_t FirstChar() const { return first_char_; }
  uint8_t LastChar() const { return last_char_; }

 private:
  uint8_t first_char_ = 0;
  uint8_t last_char_ = 0;
  std::array<uint16_t, 256> widths_{};
};
