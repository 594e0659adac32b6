/*
 * Writes a name as a slash followed by its escaped bytes.
 */
#include "pdf/pdf_name.h"

#include "pdf/pdf_text_format.h"

void TPdfName::EmitValue(TStream& stream) { WriteText("/" + EscapeName(value_), stream); }
