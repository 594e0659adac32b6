/*
 * Draws onto a bitmap by writing its rows directly: fills, Bresenham lines and nearest-neighbour
 * stretched copies, each clipped to the bitmap and followed by a Changed call on it. StretchBitmap
 * is the shared copy routine behind CopyRect, MaskedStretchDraw and the bitmap's own Draw. It
 * computes the sampled source columns once, rereads a source row only when the sampled row
 * changes, and for palette targets caches the palette index chosen for each colour.
 */
#include "platform/graphics/canvas.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_map>
#include <vector>

#include "platform/graphics/bitmap.h"

TColor TCanvas::Pixels(int x, int y) const { return bitmap_.Pixel(x, y); }

void TCanvas::SetPixels(int x, int y, TColor color) {
  bitmap_.SetPixel(x, y, color);
  bitmap_.Changed();
}

namespace {

// Fills a rectangle already clipped to the bitmap.
void Fill(TBitmap& bitmap, const TRect& r, TColor color) {
  // Only the low 24 bits carry the colour; the top byte is dropped before the colour is split into
  // bytes or passed to SetPixel.
  color &= 0xFFFFFF;
  const int bits = bitmap.BitsPerPixel();
  // 24-bit rows take the blue, green, red bytes directly; other depths go pixel by pixel through
  // SetPixel, which picks the nearest palette colour for indexed formats.
  if (bits == 24) {
    const uint8_t b = GetBValue(color), g = GetGValue(color), rd = GetRValue(color);
    for (int y = r.Top; y < r.Bottom; ++y) {
      uint8_t* p = bitmap.ScanLine(y) + static_cast<size_t>(r.Left) * 3;
      for (int x = r.Left; x < r.Right; ++x, p += 3) {
        p[0] = b;
        p[1] = g;
        p[2] = rd;
      }
    }
    return;
  }
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x) bitmap.SetPixel(x, y, color);
}

// Intersection with 0..width by 0..height; the result can be empty or inverted, which callers
// check.
TRect Clip(const TRect& r, int width, int height) {
  return {std::max(r.Left, 0), std::max(r.Top, 0), std::min(r.Right, width),
          std::min(r.Bottom, height)};
}

}  // namespace

void TCanvas::FillRect(const TRect& rect) {
  // A clear brush leaves the bitmap untouched and does not mark it changed.
  if (brush_.Style() == bsClear) return;
  const TRect r = Clip(rect, bitmap_.Width(), bitmap_.Height());
  if (r.Left >= r.Right || r.Top >= r.Bottom) return;
  Fill(bitmap_, r, brush_.Color());
  bitmap_.Changed();
}

void TCanvas::LineTo(int x, int y) {
  const TPoint from = pen_pos_;
  pen_pos_ = {x, y};
  // The pen position moves even when the pen is clear.
  if (pen_.Style() == psClear) return;
  // Bresenham's walk, the end point excluded; a wide pen stamps a square.
  const int dx = std::abs(x - from.X), dy = -std::abs(y - from.Y);
  const int step_x = from.X < x ? 1 : -1, step_y = from.Y < y ? 1 : -1;
  // half centres the square on the line: width 3 covers px-1 to px+1, width 4 covers px-1 to px+2.
  const int w = pen_.Width(), half = (w - 1) / 2;
  // Trace from (0,0) to (3,1): dx 3, dy -1, error 2; the walk stamps (0,0), (1,0), (2,1) and stops
  // at (3,1) unstamped.
  int error = dx + dy;
  // The loop ends on reaching (x, y) before stamping it, so a line to its own start draws nothing.
  for (int px = from.X, py = from.Y; px != x || py != y;) {
    const TRect dot = Clip(Bounds(px - half, py - half, w, w), bitmap_.Width(), bitmap_.Height());
    if (dot.Left < dot.Right && dot.Top < dot.Bottom) Fill(bitmap_, dot, pen_.Color());
    const int e2 = 2 * error;
    if (e2 >= dy) {
      error += dy;
      px += step_x;
    }
    if (e2 <= dx) {
      error += dx;
      py += step_y;
    }
  }
  bitmap_.Changed();
}

void TCanvas::Draw(int x, int y, TGraphic& graphic) {
  // Draws at the graphic's own size, so stretching leaves each pixel one-to-one.
  graphic.Draw(*this, Bounds(x, y, graphic.Width(), graphic.Height()));
}

void TCanvas::StretchDraw(const TRect& rect, TGraphic& graphic) { graphic.Draw(*this, rect); }

void TCanvas::CopyRect(const TRect& dest, TCanvas& source, const TRect& source_rect) {
  StretchBitmap(bitmap_, dest, source.bitmap_, source_rect);
}

void TCanvas::MaskedStretchDraw(const TRect& dest, const TBitmap& source, const TBitmap& mask) {
  StretchBitmap(bitmap_, dest, source, Rect(0, 0, source.Width(), source.Height()),
                {false, clNone, &mask});
}

void StretchBitmap(TBitmap& target, const TRect& dest, const TBitmap& source,
                   const TRect& source_rect, const StretchMasking& masking) {
  const int dw = dest.Width(), dh = dest.Height();
  const int sw = source_rect.Width(), sh = source_rect.Height();
  if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
  // Reading and writing the same rows would let already written target pixels be read back as
  // source.
  if (&source == &target) {  // copy first, the areas may overlap
    TBitmap copy;
    copy.Assign(source);
    StretchBitmap(target, dest, copy, source_rect, masking);
    return;
  }
  const TRect clip = Clip(dest, target.Width(), target.Height());
  if (clip.Left >= clip.Right || clip.Top >= clip.Bottom) return;
  // Each target pixel samples the source pixel under its centre; only the
  // sampled pixels of a source row are read, however wide the source.
  std::vector<int> xs, columns;  // target columns and the source columns they show
  for (int x = clip.Left; x < clip.Right; ++x) {
    // Maps the centre of target column x into the source: dw 4 over sw 2 gives offsets 2/8, 6/8,
    // 10/8, 14/8, i.e. columns 0, 0, 1, 1; int64 keeps the products from overflowing.
    const int sx = source_rect.Left + static_cast<int>((2 * int64_t(x - dest.Left) + 1) * sw / (2 * int64_t(dw)));
    // Parts of source_rect beyond the source are skipped, leaving those target pixels as they
    // were.
    if (sx < 0 || sx >= source.Width()) continue;
    xs.push_back(x);
    columns.push_back(sx);
  }
  std::vector<uint8_t> row(columns.size() * 3);
  int row_y = -1;
  const int target_bits = target.BitsPerPixel();
  const size_t bytes_per_pixel = static_cast<size_t>(target_bits / 8);
  const TColor key = masking.key & 0xFFFFFF;
  const TBitmap* mask = masking.mask;
  std::unordered_map<TColor, int> nearest;
  for (int y = clip.Top; y < clip.Bottom; ++y) {
    const int sy =
        source_rect.Top + static_cast<int>((2 * int64_t(y - dest.Top) + 1) * sh / (2 * int64_t(dh)));
    if (sy < 0 || sy >= source.Height()) continue;
    // Enlarging repeats source rows, so a row is only reread when the sampled row changes.
    if (sy != row_y) {
      source.ReadColumnsBGR(sy, columns, row.data());
      row_y = sy;
    }
    uint8_t* out = target.ScanLine(y);
    for (size_t i = 0; i < xs.size(); ++i) {
      const int x = xs[i];
      const uint8_t* p = &row[i * 3];
      const TColor c = RGB(p[2], p[1], p[0]);
      // The key is compared on its low 24 bits, the same form as the sampled colour.
      if (masking.transparent && c == key) continue;
      // White mask pixels leave the target pixel as it was.
      if (mask && mask->Pixel(columns[i], sy) == clWhite) continue;
      if (target_bits >= 24) {
        uint8_t* q = out + static_cast<size_t>(x) * bytes_per_pixel;
        q[0] = p[0];
        q[1] = p[1];
        q[2] = p[2];
      } else {
        // Caches the palette search per colour, so each distinct colour is matched once per call.
        auto it = nearest.find(c);
        if (it == nearest.end()) it = nearest.emplace(c, target.NearestIndex(c)).first;
        target.SetPixel(x, y, ColorOf(target.Palette()[it->second]));
      }
    }
  }
  target.Changed();
}
