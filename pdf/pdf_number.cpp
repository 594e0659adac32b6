/*
 * Writes an integer in plain decimal form, with a minus sign when negative.
 */
#include "pdf/pdf_number.h"

#include <string>

#include "pdf/pdf_text_format.h"

void TPdfNumber::EmitValue(TStream& stream) { WriteText(std::to_string(value_), stream); }
