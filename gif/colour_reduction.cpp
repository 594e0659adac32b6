/*
 * Reduces a 24-bit picture to 8-bit palette indices. ChoosePalette picks a fixed palette, an
 * octree palette built from the picture, or the caller's palette; ChooseLookup picks how a colour
 * finds its index; ChooseEngine picks how errors spread. QuantizeRows drives these row by row into
 * whatever buffer its callback gives. QuantizeBitmap points that callback at a TDIBWriter whose
 * destruction fills the result bitmap, and MapIndicesToWebCube remaps an existing 8-bit bitmap
 * without going through 24 bits.
 */
#include "gif/colour_reduction.h"

#include <algorithm>

#include "gif/colour_lookup.h"
#include "gif/dither_engines.h"
#include "gif/fixed_palettes.h"
#include "gif/gif_exception.h"
#include "gif/octree_quantizer.h"

TPalette OctreePalette(TDIBReader& reader, int colors, int color_bits,
                       bool reserve_system_colors) {
  // Reserving system colours fixes the picture's share at 236, whatever `colors` says, so that the
  // static colours fit around it in the palette.
  const int quantized = reserve_system_colors ? 236 : colors;
  TColorQuantizer quantizer(quantized, color_bits);
  quantizer.FeedBitmap(reader);
  const std::vector<TRGBQuad> leaves = quantizer.CollectLeafColors();

  // Entries beyond the leaves found stay zero, that is black, and leaves beyond the count are
  // dropped; a negative count gives an empty palette.
  TPalette picture_colors(std::max(quantized, 0));
  for (size_t i = 0; i < leaves.size() && i < picture_colors.size(); ++i) {
    picture_colors[i] = {leaves[i].rgbRed, leaves[i].rgbGreen, leaves[i].rgbBlue, 0};
  }
  if (!reserve_system_colors) return picture_colors;

  const TPalette statics = DefaultPalette();
  TPalette palette(statics.begin(), statics.begin() + 10);
  palette.insert(palette.end(), picture_colors.begin(), picture_colors.end());
  palette.insert(palette.end(), statics.begin() + 10, statics.end());
  // Flags are cleared on every entry, also on the static ones copied in.
  for (TPaletteEntry& entry : palette) entry.peFlags = 0;
  return palette;
}

TPalette OctreePalette(TBitmap& bitmap, int colors, int color_bits,
                       bool reserve_system_colors) {
  TDIBReader reader(&bitmap, pf24bit);
  return OctreePalette(reader, colors, color_bits, reserve_system_colors);
}

namespace {

TPalette ChoosePalette(TGIFReductionMethod method, TDIBReader& reader,
                       const TPalette& given, int bits) {
  switch (method) {
    case rdSystem20: return DefaultPalette();
    case rdHalftone: return ScreenHalftonePalette();
    case rdGray4: return Gray4Palette();
    case rdBlackWhite: return MonoPalette();
    case rdGray256: return Gray256Palette();
    case rdWebCube: return WebCubePalette();
    // An 8-bit result cannot index more than 256 colours, so the depth is
    // kept within 0 to 8 (a larger shift would not even be defined).
    case rdOctree: return OctreePalette(reader, 1 << std::clamp(bits, 0, 8), 8, false);
    case rdOctreeSystem: return OctreePalette(reader, 256, 8, true);
    // rdGivenPalette and any value beyond it fall through to the caller's palette; QuantizeRows
    // turns away the values beyond before getting here.
    default: return given;
  }
}

std::unique_ptr<TColorLookup> ChooseLookup(TGIFReductionMethod method,
                                           const TPalette& palette) {
  switch (method) {
    case rdBlackWhite: return std::make_unique<TMonochromeLookup>();
    case rdGray256: return std::make_unique<TGrayScaleLookup>();
    case rdWebCube: return std::make_unique<TNetscapeColorLookup>();
    default: return std::make_unique<TFastColorLookup>(palette);
  }
}

std::unique_ptr<TDitherEngine> ChooseEngine(TGIFDitherKind kind, int width,
                                            TColorLookup* lookup) {
  switch (kind) {
    case dkNearest: return std::make_unique<TDitherEngine>(width, lookup);
    case dkFloydSteinberg: return std::make_unique<TFloydSteinbergDitherer>(width, lookup);
    case dkStucki: return std::make_unique<TStuckiDitherer>(width, lookup);
    case dkSierra: return std::make_unique<TSierraDitherer>(width, lookup);
    case dkJaJuNi: return std::make_unique<TJaJuNiDitherer>(width, lookup);
    case dkSteveArche: return std::make_unique<TSteveArcheDitherer>(width, lookup);
    case dkBurkes: return std::make_unique<TBurkesDitherer>(width, lookup);
  }
  // An unknown dither kind gives no engine, and QuantizeRows then returns false.
  return nullptr;
}

}  // namespace

bool QuantizeRows(TBitmap& bitmap, TGIFReductionMethod method, TGIFDitherKind dither_kind, const TPalette& palette,
                  int bits, const std::function<void(const TPalette& palette)>& start,
                  const std::function<uint8_t*(int row)>& row) {
  // rdKeep returns before the reader is built, so the source keeps its pixel format.
  if (method == rdKeep) return false;
  // Large pictures need no monochrome stand-in here: the result's pixels
  // live in plain memory, not in a device bitmap of the screen's depth.
  TDIBReader reader(&bitmap, pf24bit);
  // An unknown method is refused only after the reader is built, so the source has already been
  // converted to 24 bits.
  if (method > rdGivenPalette) return false;
  const TPalette chosen = ChoosePalette(method, reader, palette, bits);
  const std::unique_ptr<TColorLookup> lookup = ChooseLookup(method, chosen);
  // A lookup of no colours, such as a fast lookup on an empty given palette, ends here before
  // start is called.
  if (lookup->Colors() == 0) return false;
  const int width = bitmap.Width();
  const std::unique_ptr<TDitherEngine> engine = ChooseEngine(dither_kind, width, lookup.get());
  if (!engine) return false;
  start(chosen);
  for (int y = 0; y < bitmap.Height(); ++y) {
    const uint8_t* source = static_cast<const uint8_t*>(reader.RowPointer(y));
    uint8_t* target = row(y);
    int red, green, blue;
    if (dither_kind == dkNearest) {
      // Without dithering a pixel's index follows from its colour alone: a
      // run of one colour is looked up once.
      uint32_t last = 0xFFFFFFFF;
      uint8_t index = 0;
      for (int x = 0; x < width; ++x) {
        const uint8_t* pixel = source + 3 * x;
        const uint32_t color = uint32_t{pixel[0]} | uint32_t{pixel[1]} << 8 | uint32_t{pixel[2]} << 16;
        if (color != last) {
          // Rows are stored blue, green, red, so the bytes go in reversed.
          index = static_cast<uint8_t>(lookup->NearestIndex(pixel[2], pixel[1], pixel[0], red, green, blue));
          last = color;
        }
        target[x] = index;
      }
      // This path never calls the engine, so EndLine is skipped for it.
      continue;
    }
    // The engine hands out the columns in its own order; a column outside 0 to width-1 ends the
    // row.
    for (int x = engine->Column(); x >= 0 && x < width; x = engine->Column()) {
      const uint8_t* pixel = source + 3 * x;
      target[x] = static_cast<uint8_t>(engine->DitherPixel(pixel[2], pixel[1], pixel[0], red, green, blue));
    }
    engine->EndLine();
  }
  return true;
}

std::unique_ptr<TBitmap> QuantizeBitmap(TBitmap& bitmap, TGIFReductionMethod method,
                                        TGIFDitherKind dither_kind, const TPalette& palette,
                                        int bits) {
  auto result = std::make_unique<TBitmap>();
  if (method == rdKeep) {
    result->Assign(bitmap);
    result->SetPixelFormat(pf24bit);
    return result;
  }
  std::unique_ptr<TDIBWriter> writer;
  // The result of QuantizeRows is not checked: on false, start never ran, writer stays null and
  // the result is returned empty. A bitmap of zero width or height makes the writer raise
  // GIFException inside start.
  QuantizeRows(
      bitmap, method, dither_kind, palette, bits,
      [&](const TPalette& chosen) {
        writer = std::make_unique<TDIBWriter>(result.get(), chosen, bitmap.Width(), bitmap.Height(), pf8bit);
      },
      [&](int row) { return static_cast<uint8_t*>(writer->RowPointer(row)); });
  writer.reset();  // hands the rows to the result; nothing mapped leaves it empty
  return result;
}

void MapIndicesToWebCube(TBitmap& bitmap) {
  if (bitmap.PixelFormat() != pf8bit) throw GIFException(sUnsupportedPixelFormat);
  TNetscapeColorLookup lookup;
  const std::vector<TRGBQuad>& colors = bitmap.Palette();
  uint8_t cube_index[256];
  int red, green, blue;
  for (size_t i = 0; i < 256; ++i) {
    // An index beyond the table is black, as the bitmap reads it.
    const TRGBQuad color = i < colors.size() ? colors[i] : TRGBQuad{};
    cube_index[i] = static_cast<uint8_t>(lookup.NearestIndex(color.rgbRed, color.rgbGreen, color.rgbBlue, red, green, blue));
  }
  for (int y = 0; y < bitmap.Height(); ++y) {
    uint8_t* row = bitmap.ScanLine(y);
    // Each pixel's old index goes through the table built above, so the cube lookup runs 256 times
    // whatever the picture's size.
    for (int x = 0; x < bitmap.Width(); ++x) row[x] = cube_index[row[x]];
  }
  // A full table of 256, as QuantizeBitmap's result holds.
  std::vector<TRGBQuad> table(256);
  const TPalette cube = WebCubePalette();
  // Entries past the cube stay zero, that is black.
  for (size_t i = 0; i < cube.size(); ++i) table[i] = {cube[i].peBlue, cube[i].peGreen, cube[i].peRed, 0};
  bitmap.SetPalette(table);
}
