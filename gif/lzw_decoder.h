#pragma once

#include "platform/core/streams.h"

class TGIFSubImage;

// Reads a frame's image data (minimum code size, sub-blocks, zero block)
// into its pixels. Short or damaged data only warns: pixels not decoded keep
// the fill value (the transparent index of a transparent frame, else 0). A
// colour table the pixels reach past gets black entries up to them.
// Leaves the stream behind the data's zero block.
void DecodeFrameData(TGIFSubImage& frame, TStream& stream);
