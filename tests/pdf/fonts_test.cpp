/*
 * Checks the standard Type1 fonts a document hands out: their character widths, the dictionary
 * each one writes, and how the registry finds a font class. Widths are read through CharWidth on
 * one-byte strings, so they come from internal tables rather than from the written dictionary.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "pdf/pdf_doc.h"
#include "pdf/pdf_font_widths.h"
#include "pdf/pdf_fonts.h"
#include "pdf/pdf_number.h"
#include "pdf/pdf_xref.h"
#include "tests/pdf/emit_helpers.h"

namespace {

// CharWidth counts positions from 1, so position 1 is the single byte code.
int WidthOf(TPdfDoc& doc, const std::string& alias, int code) {
  return doc.GetFont(alias).CharWidth(std::string(1, static_cast<char>(code)), 1);
}

const char* const kAliases[] = {"FixedWidth", "FixedWidth-Bold", "FixedWidth-Italic", "FixedWidth-BoldItalic",
                                "Arial",      "Arial-Bold",      "Arial-Italic",      "Arial-BoldItalic",
                                "Times-Roman", "Times-Bold",     "Times-Italic",      "Times-BoldItalic"};

}  // namespace

TEST(PdfFonts, WidthTablesHoldThePublishedMetrics) {
  TPdfDoc doc;
  doc.InitDocument();
  struct Case {
    const char* alias;
    int code;
    int width;
  } cases[] = {
      {"Arial", 32, 278},          {"Arial", 37, 889},        {"Arial", 64, 1015},      {"Arial", 65, 667},
      {"Arial", 97, 556},          {"Arial", 128, 556},       {"Arial-Italic", 65, 667}, {"Arial-Bold", 32, 278},
      {"Arial-Bold", 33, 333},     {"Arial-Bold", 64, 975},   {"Arial-Bold", 65, 722},   {"Arial-Bold", 97, 556},
      {"Arial-BoldItalic", 64, 975}, {"Times-Roman", 32, 250}, {"Times-Roman", 64, 921}, {"Times-Roman", 65, 722},
      {"Times-Roman", 97, 444},    {"Times-Roman", 128, 500}, {"Times-Bold", 37, 1000},  {"Times-Bold", 64, 930},
      {"Times-Bold", 65, 722},     {"Times-Bold", 97, 500},   {"Times-Italic", 64, 920}, {"Times-Italic", 65, 611},
      {"Times-Italic", 97, 500},   {"Times-BoldItalic", 64, 832}, {"Times-BoldItalic", 65, 667},
      {"Times-BoldItalic", 97, 500}, {"Arial", 0xE4, 556},    {"Times-Roman", 0x80, 500},
  };
  for (const auto& c : cases) EXPECT_EQ(WidthOf(doc, c.alias, c.code), c.width) << c.alias << " " << c.code;

  // Every alias gives 0 below FirstChar 32. Fixed-width fonts give 600 to every code from 32.
  // Proportional fonts give 0 to the listed empty codes and between 1 and 1015 to all others.
  for (const char* alias : kAliases) {
    bool fixed = std::string(alias).starts_with("FixedWidth");
    for (int code = 0; code < 32; ++code) EXPECT_EQ(WidthOf(doc, alias, code), 0) << alias << " " << code;
    for (int code = 32; code < 256; ++code) {
      bool empty = code == 127 || code == 129 || code == 141 || code == 143 || code == 144 || code == 157 ||
                   code == 160 || code == 173;
      int width = WidthOf(doc, alias, code);
      if (fixed)
        EXPECT_EQ(width, 600) << alias << " " << code;
      else if (empty)
        EXPECT_EQ(width, 0) << alias << " " << code;
      else
        EXPECT_TRUE(width > 0 && width <= 1015) << alias << " " << code << ": " << width;
    }
  }
}

// Widths stay internal, so the dictionary ends with BaseFont and Name; position 3 of a two-byte
// string lies past its end and yields 0.
TEST(PdfFonts, DictionaryCarriesNoWidthsAndTheFirstFontIsF0) {
  TPdfDoc doc;
  doc.InitDocument();
  TPdfFont& arial = doc.GetFont("Arial");
  EXPECT_EQ(pdf_testing::ValueOf(*arial.Data()),
            "<<\r\n/Type /Font\r\n/Subtype /Type1\r\n/Encoding /WinAnsiEncoding\r\n/FirstChar 32\r\n"
            "/LastChar 255\r\n/BaseFont /Helvetica\r\n/Name /F0\r\n>>");
  auto& type1 = dynamic_cast<TPdfType1Font&>(arial);
  EXPECT_EQ(type1.FirstChar(), 32);
  EXPECT_EQ(type1.LastChar(), 255);
  EXPECT_EQ(arial.CharWidth("AB", 2), 667);
  EXPECT_EQ(arial.CharWidth("AB", 3), 0);

  // Two aliases with one table still make two fonts.
  EXPECT_EQ(doc.GetFont("Arial-Italic").Name(), "F1");
  EXPECT_EQ(doc.GetFont("Arial-Italic").Data()->LookupName("BaseFont")->Value(), "Helvetica-Oblique");
}

// Lookup ignores case and accepts aliases and class names alike; an empty string and names that
// are neither return null.
TEST(PdfFonts, RegistryFindsAliasesAndClassNamesInAnyCase) {
  for (const char* name : {"Arial", "ARIAL", "tpdfarial", "TPdfTimesBoldItalic", "fixedwidth-bolditalic"})
    EXPECT_NE(FindFontClass(name), nullptr) << name;
  for (const char* name : {"", "Helvetica", "Arial-Black"}) EXPECT_EQ(FindFontClass(name), nullptr) << name;

  // A width table longer than the codes after FirstChar is cut at 255.
  TPdfXref table;
  // With FirstChar moved to 250 and the dictionary rebound, code 65 falls below the table and gets
  // MissingWidth 42, while code 255 still finds the fixed 600.
  TPdfFixedWidth font(table, "FixedWidth");
  font.Data()->Put("FirstChar", std::make_unique<TPdfNumber>(250));
  font.Data()->Put("MissingWidth", std::make_unique<TPdfNumber>(42));
  font.BindDictionary(font.Data());
  EXPECT_EQ(font.CharWidth("A", 1), 42);
  EXPECT_EQ(font.CharWidth("\xFF", 1), 600);
}
