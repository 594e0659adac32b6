#pragma once

#include <vector>

#include "platform/graphics/bitmap.h"

// The palette a bitmap gets when it is switched to an indexed format: black
// and white for 1 bit, the 16 standard colours for 4 bits, and for 8 bits
// those 16, a 6x6x6 colour cube and a grey ramp. Empty for 24 and 32 bits.
std::vector<TRGBQuad> StandardPalette(TPixelFormat format);
