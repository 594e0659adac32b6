#pragma once

#include <functional>
#include <string>

#include "platform/graphics/metafile_header.h"

class QImage;

// The outside renderers at work in this process: what the metafile helper
// program does for the metafiles (metafile_helper.h), and what the fuzzer
// tries. Each raises EInvalidGraphic "Invalid metafile: ..." for records
// the renderer cannot read.

// Each takes the bytes as EmfToSvg does (metafile_svg.h): a string with
// room for kEmfZeroTail more bytes is not copied.

// Converts the records, which proves they can be read, and measures a bare
// Windows metafile into `header`, whose size is then checked.
void ConvertMetafile(std::string& data, TMetafileHeader& header);

// The rows a drawing `width` pixels wide is laid on in at once: as many as
// fill 16 MB of 32 bits, one at least, `height` at most.
int MetafileBandRows(int width, int height);

// Plays the records scaled into `frame` (x, y, width, height, from the top
// left of an area `width` x `height`) onto a clear 32-bit premultiplied
// layer, band by band of MetafileBandRows: `band` gets each one, whose first
// `rows` rows are drawn, the topmost first. Needs the GUI application
// object for the fonts.
void DrawMetafileBands(std::string& data, const TMetafileHeader& header, const int frame[4], int width, int height,
                       const std::function<void(const QImage& layer, int rows)>& band);
