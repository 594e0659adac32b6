/*
 * Writes the PDF keyword true or false for the stored value.
 */
#include "pdf/pdf_boolean.h"

#include "pdf/pdf_text_format.h"

void TPdfBoolean::EmitValue(TStream& stream) { WriteText(value_ ? "true" : "false", stream); }
