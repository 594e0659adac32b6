/*
 * Writes a real through FormatReal, keeping up to 15 significant digits.
 */
#include "pdf/pdf_real.h"

#include "pdf/pdf_number_format.h"
#include "pdf/pdf_text_format.h"

void TPdfReal::EmitValue(TStream& stream) { WriteText(FormatReal(value_), stream); }
