/*
 * Stores each information entry as a TPdfText in the bound dictionary; dates are formatted with
 * FormatPdfDate from either a time value or a broken-down time.
 */
#include "pdf/pdf_info.h"

#include "pdf/pdf_number_format.h"
#include "pdf/pdf_text.h"

void TPdfInfo::PutText(const std::string& key, const std::string& value) {
  Data()->Put(key, std::make_unique<TPdfText>(value, true));
}

void TPdfInfo::PutCreationDate(std::time_t when) { PutText("CreationDate", FormatPdfDate(when)); }

void TPdfInfo::PutModDate(std::time_t when) { PutText("ModDate", FormatPdfDate(when)); }

void TPdfInfo::PutCreationDate(const std::tm& when) { PutText("CreationDate", FormatPdfDate(when)); }

void TPdfInfo::PutModDate(const std::tm& when) { PutText("ModDate", FormatPdfDate(when)); }
