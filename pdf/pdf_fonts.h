#pragma once

#include <functional>
#include <memory>
#include <string>

#include "pdf/pdf_font.h"

// The twelve standard fonts, each a Type 1 font with its base font and widths.
class TPdfFixedWidth : public TPdfType1Font {
 public:
  TPdfFixedWidth(TPdfObjectMgr& manager, std::string alias);
};

class TPdfFixedWidthBold : public TPdfType1Font {
 public:
  TPdfFixedWidthBold(TPdfObjectMgr& manager, std::string alias);
};

class TPdfFixedWidthBoldItalic : public TPdfType1Font {
 public:
  TPdfFixedWidthBoldItalic(TPdfObjectMgr& manager, std::string alias);
};

class TPdfFixedWidthItalic : public TPdfType1Font {
 public:
  TPdfFixedWidthItalic(TPdfObjectMgr& manager, std::string alias);
};

class TPdfArial : public TPdfType1Font {
 public:
  TPdfArial(TPdfObjectMgr& manager, std::string alias);
};

class TPdfArialBold : public TPdfType1Font {
 public:
  TPdfArialBold(TPdfObjectMgr& manager, std::string alias);
};

class TPdfArialBoldItalic : public TPdfType1Font {
 public:
  TPdfArialBoldItalic(TPdfObjectMgr& manager, std::string alias);
};

class TPdfArialItalic : public TPdfType1Font {
 public:
  TPdfArialItalic(TPdfObjectMgr& manager, std::string alias);
};

class TPdfTimesRoman : public TPdfType1Font {
 public:
  TPdfTimesRoman(TPdfObjectMgr& manager, std::string alias);
};

class TPdfTimesBold : public TPdfType1Font {
 public:
  TPdfTimesBold(TPdfObjectMgr& manager, std::string alias);
};

class TPdfTimesItalic : public TPdfType1Font {
 public:
  TPdfTimesItalic(TPdfObjectMgr& manager, std::string alias);
};

class TPdfTimesBoldItalic : public TPdfType1Font {
 public:
  TPdfTimesBoldItalic(TPdfObjectMgr& manager, std::string alias);
};

// Makes a font of a document: the document's table and the alias as asked.
using TPdfFontMaker = std::function<std::unique_ptr<TPdfFont>(TPdfObjectMgr&, const std::string&)>;

// The font class registered under an alias or class name (letter case
// ignored), or none.
const TPdfFontMaker* FindFontClass(const std::string& name);
