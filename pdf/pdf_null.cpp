/*
 * Writes the null object as the keyword null and nothing else.
 */
#include "pdf/pdf_null.h"

#include "pdf/pdf_text_format.h"

void TPdfNull::EmitValue(TStream& stream) { WriteText("null", stream); }
