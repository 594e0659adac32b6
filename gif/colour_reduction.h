#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "gif/dib.h"
#include "gif/palette.h"
#include "platform/graphics/bitmap.h"

// How a bitmap of more than 8 bits per pixel is reduced to a palette.
enum TGIFReductionMethod : uint8_t {
  rdKeep,          // no reduction: a 24-bit copy
  rdSystem20,      // the 20 static colours
  rdHalftone,      // the screen's halftone palette
  rdGray4,         // four greys
  rdBlackWhite,    // black and white
  rdGray256,       // 256 greys
  rdWebCube,       // the 216-colour web cube
  rdOctree,        // an octree palette of 2^bits colours
  rdOctreeSystem,  // an octree palette of 236 colours inside the static colours
  rdGivenPalette,  // the caller's palette
};

// How pixels are mapped to the palette.
enum TGIFDitherKind : uint8_t {
  dkNearest,
  dkFloydSteinberg,
  dkStucki,
  dkSierra,
  dkJaJuNi,
  dkSteveArche,
  dkBurkes,
};

// A new 8-bit bitmap with the chosen palette, or a 24-bit copy for rdKeep.
// The source is converted to 24 bits in place. An unknown method or dither
// kind, or a palette without colours, gives an empty bitmap. `palette` is
// read by rdGivenPalette only, `bits` (1 to 8) by rdOctree only.
std::unique_ptr<TBitmap> QuantizeBitmap(TBitmap& bitmap, TGIFReductionMethod method,
                                        TGIFDitherKind dither_kind,
                                        const TPalette& palette = {}, int bits = 8);

// QuantizeBitmap's rdWebCube with dkNearest for an 8-bit bitmap, in place
// and without a 24-bit copy: a pixel's cube entry follows from its colour
// alone, so each colour table entry is looked up once and the indices are
// mapped through that. Pixels and colour table end as QuantizeBitmap makes
// them. Other formats raise "Unsupported PixelFormat".
void MapIndicesToWebCube(TBitmap& bitmap);

// The same reduction row by row: `start` gets the palette first, then each
// row of indices goes where `row` points (Width() bytes). False, with
// nothing written, for rdKeep, an unknown method or dither kind, or a
// palette without colours.
bool QuantizeRows(TBitmap& bitmap, TGIFReductionMethod method, TGIFDitherKind dither_kind, const TPalette& palette,
                  int bits, const std::function<void(const TPalette& palette)>& start,
                  const std::function<uint8_t*(int row)>& row);

// An octree palette of the picture. With reserved system colours it holds 256
// entries: the first ten static colours, 236 picture colours, the last ten.
TPalette OctreePalette(TBitmap& bitmap, int colors, int color_bits,
                       bool reserve_system_colors);
TPalette OctreePalette(TDIBReader& reader, int colors, int color_bits,
                       bool reserve_system_colors);
