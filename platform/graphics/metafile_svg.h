#pragma once

#include <cstddef>
#include <string>

// Metafiles become SVG through Debian's renderers: enhanced metafiles (EMF)
// through libemf2svg, Windows metafiles (WMF) through libwmf. A file the
// renderer cannot read raises EInvalidGraphic. The renderers read the
// caller's bytes, without a copy.

// The renderer may read a record head beyond the last record: it finds
// this many zeros there, appended to `data` for the call and taken off
// again (a string with room for them beforehand is not moved).
constexpr size_t kEmfZeroTail = 16;
std::string EmfToSvg(std::string& data, int width, int height);
std::string WmfToSvg(const std::string& data);

// The size of a Windows metafile without a placeable header, in pixels at
// 96 per inch, as the renderer measures it.
void WmfDisplaySize(const std::string& data, int& width, int& height);
