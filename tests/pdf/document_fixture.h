#pragma once

#include <memory>
#include <string>

#include "pdf/pdf_doc.h"

namespace pdf_testing {

// The gallery's one-page document: one 32 x 24 picture named bild0 with a
// caption, page mode UseNone, layout SinglePage, information with umlauts and "€".
void BuildWorkedExample(TPdfDoc& doc);

// The file as bytes, with every date "D:<14 digits>" set to zeros.
std::string SavedWithoutDates(TPdfDoc& doc);

std::string TestData(const std::string& name);

}  // namespace pdf_testing
