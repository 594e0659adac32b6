/*
 * Holds a GIF colour table of up to 256 RGB entries, converting to and from packed 0x00BBGGRR
 * values, and loads, saves and reorders it. Edits such as Append, RemoveAt and FillTo call
 * MapChanged, through which the global table notifies the image and a local table its frame.
 * SortByUse has the subclass count how often the pixels of its frames use each entry, remaps those
 * pixels, moves the entries into descending order of use and drops unused ones. The global table
 * serves the frames whose active table is this one; a local table serves only its own frame.
 */
#include "gif/gif_color_map.h"

#include <algorithm>
#include <array>

#include "gif/gif_exception.h"
#include "gif/gif_header.h"
#include "gif/gif_image.h"
#include "gif/gif_io.h"
#include "gif/gif_sub_image.h"
#include "platform/graphics/bitmap.h"

namespace {

uint32_t ToColor(const TGIFColor& c) {
  // Red goes in the low byte and blue in bits 16 to 23; FromColor reverses this and ignores the
  // top byte.
  return uint32_t{c.Red} | uint32_t{c.Green} << 8 | uint32_t{c.Blue} << 16;
}

TGIFColor FromColor(uint32_t color) {
  return {static_cast<uint8_t>(color), static_cast<uint8_t>(color >> 8), static_cast<uint8_t>(color >> 16)};
}

bool SameColor(const TGIFColor& a, const TGIFColor& b) {
  return a.Red == b.Red && a.Green == b.Green && a.Blue == b.Blue;
}

// Largest count first, middle element as pivot.
void QuickSortByCount(std::vector<TUsageCount>& h, int lo, int hi) {
  while (lo < hi) {
    int i = lo, j = hi;
    // A Hoare partition with reversed comparisons, so larger counts move left; equal counts keep
    // no set order.
    int64_t pivot = h[static_cast<size_t>((lo + hi) / 2)].Count;
    while (i <= j) {
      while (h[static_cast<size_t>(i)].Count > pivot) ++i;
      while (h[static_cast<size_t>(j)].Count < pivot) --j;
      if (i <= j) std::swap(h[static_cast<size_t>(i++)], h[static_cast<size_t>(j--)]);
    }
    // The left part is sorted by recursion and the right part by the next loop pass.
    if (lo < j) QuickSortByCount(h, lo, j);
    lo = i;
  }
}

void CountFramePixels(const TGIFSubImage& frame, std::vector<TUsageCount>& histogram) {
  // Four tallies taken in turn: runs of one colour do not wait on one counter.
  std::vector<std::array<int64_t, 256>> tallies(4, std::array<int64_t, 256>{});
  std::vector<uint8_t> scratch(frame.Width());
  const int width = frame.Width();
  for (int y = 0; y < frame.Height(); ++y) {
    const uint8_t* row = frame.ReadRow(y, scratch.data());
    int x = 0;
    for (; x + 4 <= width; x += 4) {
      ++tallies[0][row[x]];
      ++tallies[1][row[x + 1]];
      ++tallies[2][row[x + 2]];
      ++tallies[3][row[x + 3]];
    }
    // The 0 to 3 leftover pixels go to the first tally; the tallies are summed below, so which one
    // counts a pixel does not matter.
    for (; x < width; ++x) ++tallies[0][row[x]];
  }
  // Only entries the histogram has are filled, so pixels with an index at or beyond its size are
  // tallied but never added.
  for (size_t i = 0; i < histogram.size() && i < 256; ++i)
    for (const auto& tally : tallies) histogram[i].Count += tally[i];
}

void RemapFrame(TGIFSubImage& frame, const std::array<uint8_t, 256>& map) {
  uint8_t* p = frame.Data();
  for (int64_t i = 0; i < frame.DataSize(); ++i) p[i] = map[p[i]];
  if (frame.Transparent() && frame.GraphicControlExtension()) {
    TGIFGraphicControlExtension* gce = frame.GraphicControlExtension();
    // The transparent index is mapped too, so it still names the same colour.
    gce->SetTransparentIndex(map[gce->TransparentIndex()]);
  }
}

}  // namespace

void TGIFColorMap::Reset() {
  // Swapping with an empty vector releases the memory, which clear alone would not.
  std::vector<TGIFColor>().swap(entries_);
  capacity_ = 0;
  count_ = 0;
  sorted_ = false;
}

void TGIFColorMap::SetCapacity(int request) {
  if (request <= capacity_) return;
  // Example: 5 gives 16, 17 gives 32, 33 gives 64 and 250 gives 256; capacity never shrinks here
  // and count_ is left as it is.
  capacity_ = request <= 16 ? 16 : std::min(kMaxColors, (request + 31) / 32 * 32);
  entries_.resize(static_cast<size_t>(capacity_));
}

int TGIFColorMap::Append(uint32_t color) {
  // The check runs before anything changes, so a full table throws and stays as it was.
  if (count_ >= kMaxColors) throw GIFException(sColorTableOverflow);
  SetCapacity(count_ + 1);
  entries_[static_cast<size_t>(count_)] = FromColor(color);
  ++count_;
  sorted_ = false;
  MapChanged();
  return count_ - 1;
}

int TGIFColorMap::AppendUnique(uint32_t color) {
  int index = FindColor(color);
  return index >= 0 ? index : Append(color);
}

void TGIFColorMap::RemoveAt(int index) {
  if (index < 0 || index >= count_) throw GIFException(sInvalidColorIndex);
  // Later entries move down one, so every index above `index` now names the entry that followed
  // it.
  std::copy(entries_.begin() + index + 1, entries_.begin() + count_, entries_.begin() + index);
  --count_;
  sorted_ = false;
  MapChanged();
}

void TGIFColorMap::FillTo(int count) {
  count = std::min(count, kMaxColors);
  if (count <= count_) return;
  SetCapacity(count);
  std::fill(entries_.begin() + count_, entries_.begin() + count, TGIFColor{});
  count_ = count;
  sorted_ = false;
  MapChanged();
}

int TGIFColorMap::FindColor(uint32_t color) const {
  TGIFColor wanted = FromColor(color);
  // A sorted table has its most used entries first, so the front-most match is taken; otherwise
  // the search runs from the end, so the entry appended last wins among equal colours. Returns -1
  // when the colour is absent.
  if (sorted_) {
    for (int i = 0; i < count_; ++i)
      if (SameColor(entries_[static_cast<size_t>(i)], wanted)) return i;
  } else {
    for (int i = count_ - 1; i >= 0; --i)
      if (SameColor(entries_[static_cast<size_t>(i)], wanted)) return i;
  }
  return -1;
}

uint32_t TGIFColorMap::ColorAt(int index) {
  if (count_ == 0) throw GIFException(sColorTableEmpty);
  // An out-of-range index is reported at severity 1 and entry 0 is returned instead of throwing.
  if (index < 0 || index >= count_) {
    ReportWarning(1, GIFString(sInvalidColorIndex));
    index = 0;
  }
  return ToColor(entries_[static_cast<size_t>(index)]);
}

int TGIFColorMap::IndexBits() const { return BitsForColors(count_); }

void TGIFColorMap::TakePalette(const TPalette& palette) {
  Reset();
  int n = std::min(static_cast<int>(palette.size()), kMaxColors);
  SetCapacity(n);
  for (int i = 0; i < n; ++i) {
    const TPaletteEntry& e = palette[static_cast<size_t>(i)];
    entries_[static_cast<size_t>(i)] = {e.peRed, e.peGreen, e.peBlue};
  }
  count_ = n;
  // An empty palette leaves the table reset without notifying anyone.
  if (n != 0) MapChanged();
}

void TGIFColorMap::TakeRGBQuads(const uint8_t* quads, int n) {
  Reset();
  n = std::clamp(n, 0, kMaxColors);
  SetCapacity(n);
  for (int i = 0; i < n; ++i) {
    const uint8_t* q = quads + 4 * i;
    // Quads are ordered blue, green, red, reserved, and the reserved byte is skipped.
    entries_[static_cast<size_t>(i)] = {q[2], q[1], q[0]};
  }
  count_ = n;
  if (n != 0) MapChanged();
}

void TGIFColorMap::TakeDIBSectionColors(const TBitmap& bitmap) {
  const std::vector<TRGBQuad>& colors = bitmap.Palette();
  static_assert(sizeof(TRGBQuad) == 4);
  TakeRGBQuads(reinterpret_cast<const uint8_t*>(colors.data()), static_cast<int>(std::min<size_t>(colors.size(), kMaxColors)));
  // Notifies again whether or not TakeRGBQuads did, so even an empty colour table reports a
  // change.
  MapChanged();
}

TPalette TGIFColorMap::MakePalette() const {
  TPalette palette;
  for (int i = 0; i < count_; ++i) {
    const TGIFColor& c = entries_[static_cast<size_t>(i)];
    palette.push_back({c.Red, c.Green, c.Blue, PC_NOCOLLAPSE});
  }
  return palette;
}

bool TGIFColorMap::SortByUse() {
  if (count_ < 2) return false;
  // Set before counting and kept even when nothing moves, so FindColor afterwards searches from
  // the front.
  sorted_ = true;
  std::vector<TUsageCount> histogram;
  CountUses(histogram);
  // Trims the histogram to exactly count_ entries, the range the sort and the permutation cover.
  histogram.resize(static_cast<size_t>(count_));
  QuickSortByCount(histogram, 0, count_ - 1);

  bool in_order = true;
  for (int i = 0; i < count_; ++i) in_order &= histogram[static_cast<size_t>(i)].Index == i;
  // Already in order: no pixel is remapped and entries with a zero count stay.
  if (in_order) return true;

  std::array<uint8_t, 256> map{};
  // The identity comes first, so pixel values at or beyond count_ keep their value.
  for (int i = 0; i < kMaxColors; ++i) map[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
  // Example: counts 5, 0, 9 sort to (9,2), (5,0), (0,1), mapping pixels 2 to 0, 0 to 1 and 1 to 2;
  // the first zero count below then trims count_ to 2.
  for (int i = 0; i < count_; ++i) map[static_cast<size_t>(histogram[static_cast<size_t>(i)].Index)] = static_cast<uint8_t>(i);
  // Pixels are rewritten before the entries move, while both still follow the old order.
  ApplyRemap(map);
  // A copy is needed because the permutation reads entries_ while filling it.
  std::vector<TGIFColor> moved = entries_;
  for (int i = 0; i < count_; ++i) moved[static_cast<size_t>(i)] = entries_[static_cast<size_t>(histogram[static_cast<size_t>(i)].Index)];
  entries_ = moved;
  for (int i = 0; i < count_; ++i) {
    // After the descending sort, every count from the first zero on is zero, so cutting there
    // drops exactly the unused entries.
    if (histogram[static_cast<size_t>(i)].Count == 0) {
      count_ = i;
      break;
    }
  }
  MapChanged();
  return true;
}

void TGIFColorMap::Assign(const TPersistent* source) {
  if (auto* other = dynamic_cast<const TGIFColorMap*>(source)) {
    entries_ = other->entries_;
    capacity_ = other->capacity_;
    count_ = other->count_;
    sorted_ = other->sorted_;
    MapChanged();
  } else {
    TPersistent::Assign(source);
  }
}

void TGIFColorMap::SaveToStream(TStream& stream) const {
  if (count_ == 0) return;
  // The table is written padded to 1 << IndexBits() entries, with zero bytes after the last real
  // one.
  int written = 1 << IndexBits();
  std::vector<uint8_t> bytes(static_cast<size_t>(written) * 3, 0);
  for (int i = 0; i < count_; ++i) {
    const TGIFColor& c = entries_[static_cast<size_t>(i)];
    bytes[static_cast<size_t>(3 * i)] = c.Red;
    bytes[static_cast<size_t>(3 * i + 1)] = c.Green;
    bytes[static_cast<size_t>(3 * i + 2)] = c.Blue;
  }
  stream.WriteBuffer(bytes.data(), bytes.size());
}

void TGIFColorMap::LoadFromStream(TStream& stream, int count) {
  Reset();
  count = std::clamp(count, 0, kMaxColors);
  SetCapacity(count);
  // Sized for the largest table, and the clamp above keeps count within it.
  uint8_t bytes[3 * kMaxColors];
  ReadExact(stream, bytes, static_cast<size_t>(3 * count));
  for (int i = 0; i < count; ++i) entries_[static_cast<size_t>(i)] = {bytes[3 * i], bytes[3 * i + 1], bytes[3 * i + 2]};
  // Unlike the other ways of filling the table, this does not call MapChanged.
  count_ = count;
}

// ---- the header's table ----

void TGIFGlobalColorMap::ReportWarning(int severity, const std::string& message) {
  // Without an image, the warning is dropped.
  if (header_->Image()) header_->Image()->ReportWarning(this, severity, message);
}

std::vector<TGIFSubImage*> TGIFGlobalColorMap::UsingFrames() const {
  std::vector<TGIFSubImage*> frames;
  if (TGIFImage* image = header_->Image()) {
    for (int i = 0; i < image->Images().ItemCount(); ++i) {
      TGIFSubImage* frame = image->Images().SubImage(i);
      // Frames are matched by the identity of their active table, so frames with a table of their
      // own are left out.
      if (&frame->ActiveColorMap() == this) frames.push_back(frame);
    }
  }
  return frames;
}

void TGIFGlobalColorMap::CountUses(std::vector<TUsageCount>& histogram) {
  histogram.assign(static_cast<size_t>(Count()), {});
  for (int i = 0; i < Count(); ++i) histogram[static_cast<size_t>(i)].Index = i;
  // Counts from all the frames that use this table add into the same histogram.
  for (TGIFSubImage* frame : UsingFrames()) CountFramePixels(*frame, histogram);
}

void TGIFGlobalColorMap::ApplyRemap(const std::array<uint8_t, 256>& map) {
  for (TGIFSubImage* frame : UsingFrames()) RemapFrame(*frame, map);
}

bool TGIFGlobalColorMap::SortMap() {
  TGIFImage* image = header_->Image();
  // With no image or no frames there is nothing to count, so the table is left alone and false is
  // returned.
  if (!image || image->Images().ItemCount() == 0) return false;
  return SortByUse();
}

void TGIFGlobalColorMap::MapChanged() {
  if (header_->Image()) header_->Image()->PaletteChanged();
}

// ---- a frame's table ----

void TGIFLocalColorMap::ReportWarning(int severity, const std::string& message) {
  if (frame_->Image()) frame_->Image()->ReportWarning(this, severity, message);
}

void TGIFLocalColorMap::CountUses(std::vector<TUsageCount>& histogram) {
  histogram.assign(static_cast<size_t>(Count()), {});
  for (int i = 0; i < Count(); ++i) histogram[static_cast<size_t>(i)].Index = i;
  // Only the owning frame's pixels are counted.
  CountFramePixels(*frame_, histogram);
}

void TGIFLocalColorMap::ApplyRemap(const std::array<uint8_t, 256>& map) { RemapFrame(*frame_, map); }

void TGIFLocalColorMap::MapChanged() { frame_->PaletteChanged(); }
