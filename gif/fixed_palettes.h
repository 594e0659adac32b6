#pragma once

#include "gif/palette.h"

// The fixed palettes of the colour reduction. Each call makes a new palette.
TPalette WebCubePalette();          // 216: entry 36r + 6g + b is (51r, 51g, 51b)
TPalette Gray256Palette();          // 256 greys, entry i is (i, i, i)
TPalette MonoPalette();             // black and white
TPalette Gray4Palette();            // greys 0, 128, 192, 255
TPalette ScreenHalftonePalette();   // 256 colours, see the definition
TPalette DefaultPalette();          // the 20 static colours of the display
