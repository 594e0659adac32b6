/*
 * Defines the twelve standard fonts as Type 1 fonts that differ only in base font and width table.
 * One registry maps each font's alias and class name to a maker. The document looks a maker up
 * with FindFontClass and calls it with its object table and the alias asked for.
 */
#include "pdf/pdf_fonts.h"

#include "pdf/pdf_class_registry.h"
#include "pdf/pdf_font_widths.h"

// Each constructor only chooses the base font and width table; the Type 1 constructor builds and
// numbers the dictionary.
TPdfFixedWidth::TPdfFixedWidth(TPdfObjectMgr& manager, std::string alias)
    : TPdfType1Font(manager, std::move(alias), "Courier", kCourierWidths) {}

TPdfFixedWidthBold::TPdfFixedWidthBold(TPdfObjectMgr& manager, std::string alias)
    : TPdfType1Font(manager, std::move(alias), "Courier-Bold", kCourierWidths) {}

TPdfFixedWidthBoldItalic::TPdfFixedWidthBoldItalic(TPdfObjectMgr& manager, std::string alias)
    : TPdfType1Font(manager, std::move(alias), "Courier-BoldOblique", kCourierWidths) {}

TPdfFixedWidthItalic::TPdfFixedWidthItalic(TPdfObjectMgr& manager, std::string alias)
    : TPdfType1Font(manager, std::move(alias), "Courier-Oblique", kCourierWidths) {}

TPdfArial::TPdfArial(TPdfObjectMgr& manager, std::string alias)
    : TPdfType1Font(manager, std::move(alias), "Helvetica", kHelveticaWidths) {}

TPdfArialBold::TPdfArialBold(TPdfObjectMgr& manager, std::string alias)
    : TPdfType1Font(manager, std::move(alias), "Helvetica-Bold", kHelveticaBoldWidths) {}

TPdfArialBoldItalic::TPdfArialBoldItalic(TPdfObjectMgr& manager, std::string alias)
    : TPdfType1Font(manager, std::move(alias), "Helvetica-BoldOblique", kHelveticaBoldWidths) {}

TPdfArialItalic::TPdfArialItalic(TPdfObjectMgr& manager, std::string alias)
    : TPdfType1Font(manager, std::move(alias), "Helvetica-Oblique", kHelveticaWidths) {}

TPdfTimesRoman::TPdfTimesRoman(TPdfObjectMgr& manager, std::string alias)
    : TPdfType1Font(manager, std::move(alias), "Times-Roman", kTimesRomanWidths) {}

TPdfTimesBold::TPdfTimesBold(TPdfObjectMgr& manager, std::string alias)
    : TPdfType1Font(manager, std::move(alias), "Times-Bold", kTimesBoldWidths) {}

TPdfTimesItalic::TPdfTimesItalic(TPdfObjectMgr& manager, std::string alias)
    : TPdfType1Font(manager, std::move(alias), "Times-Italic", kTimesItalicWidths) {}

TPdfTimesBoldItalic::TPdfTimesBoldItalic(TPdfObjectMgr& manager, std::string alias)
    : TPdfType1Font(manager, std::move(alias), "Times-BoldItalic", kTimesBoldItalicWidths) {}

namespace {

// The maker passes on the alias as the caller spelled it, not the registered one, so the font's
// Alias matches what GetFont compares exactly.
template <class Font>
void RegisterFont(TPdfClassRegistry<TPdfFontMaker>& registry, const char* alias, const char* class_name) {
  registry.Register(alias, class_name, [](TPdfObjectMgr& manager, const std::string& asked) {
    return std::make_unique<Font>(manager, asked);
  });
}

// Twelve registrations, one per font class; the Courier faces are named FixedWidth and the
// Helvetica faces Arial.
TPdfClassRegistry<TPdfFontMaker> MakeFontRegistry() {
  TPdfClassRegistry<TPdfFontMaker> registry;
  RegisterFont<TPdfFixedWidth>(registry, "FixedWidth", "TPdfFixedWidth");
  RegisterFont<TPdfFixedWidthBold>(registry, "FixedWidth-Bold", "TPdfFixedWidthBold");
  RegisterFont<TPdfFixedWidthBoldItalic>(registry, "FixedWidth-BoldItalic", "TPdfFixedWidthBoldItalic");
  RegisterFont<TPdfFixedWidthItalic>(registry, "FixedWidth-Italic", "TPdfFixedWidthItalic");
  RegisterFont<TPdfArial>(registry, "Arial", "TPdfArial");
  RegisterFont<TPdfArialBold>(registry, "Arial-Bold", "TPdfArialBold");
  RegisterFont<TPdfArialBoldItalic>(registry, "Arial-BoldItalic", "TPdfArialBoldItalic");
  RegisterFont<TPdfArialItalic>(registry, "Arial-Italic", "TPdfArialItalic");
  RegisterFont<TPdfTimesRoman>(registry, "Times-Roman", "TPdfTimesRoman");
  RegisterFont<TPdfTimesBold>(registry, "Times-Bold", "TPdfTimesBold");
  RegisterFont<TPdfTimesItalic>(registry, "Times-Italic", "TPdfTimesItalic");
  RegisterFont<TPdfTimesBoldItalic>(registry, "Times-BoldItalic", "TPdfTimesBoldItalic");
  return registry;
}

}  // namespace

// The registry is built once, on the first call. A name registered under neither alias nor class
// name yields null, which CreateFont turns into an exception.
const TPdfFontMaker* FindFontClass(const std::string& name) {
  static const TPdfClassRegistry<TPdfFontMaker> registry = MakeFontRegistry();
  return registry.Find(name);
}
