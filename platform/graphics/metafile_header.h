#pragma once

#include <cstdint>
#include <string>

// What a metafile's bytes tell without a renderer: the kind and, for all
// but a bare Windows metafile, the size in pixels at 96 per inch, from the
// frame of an enhanced metafile or the placeable header's box and units per
// inch. The records pass the checks of metafile_checks.h on the way. Raises
// EInvalidGraphic "Invalid metafile: ..." for anything that is neither kind
// or whose header does not hold.
struct TMetafileHeader {
  bool enhanced = false;
  bool sized = false;  // false for a bare Windows metafile: its renderer measures it
  int64_t width = 0;
  int64_t height = 0;
};
TMetafileHeader ReadMetafileHeader(const std::string& data);

// A picture of no pixels cannot be drawn, one beyond the largest bitmap
// cannot be made, and one of more than 65,500 pixels a side cannot be
// written: each is refused before anything is drawn.
void CheckMetafileSize(int64_t width, int64_t height);
