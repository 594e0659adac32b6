#pragma once

#include <string>

// Metafiles become SVG through Debian's renderers: enhanced metafiles (EMF)
// through libemf2svg, Windows metafiles (WMF) through libwmf. A file the
// renderer cannot read raises EInvalidGraphic.
std::string EmfToSvg(const std::string& data, int width, int height);
std::string WmfToSvg(const std::string& data);

// The size of a Windows metafile without a placeable header, in pixels at
// 96 per inch, as the renderer measures it.
void WmfDisplaySize(const std::string& data, int& width, int& height);
