#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "gif/palette.h"
#include "platform/core/persistent.h"
#include "platform/core/streams.h"

class TBitmap;
class TGIFHeader;
class TGIFSubImage;

// One entry as stored in the stream.
struct TGIFColor {
  uint8_t Red = 0;
  uint8_t Green = 0;
  uint8_t Blue = 0;
};

// How often a table entry is used by the pixels.
struct TUsageCount {
  int64_t Count = 0;
  int Index = 0;
};

// A colour table of up to 256 entries. Colours enter and leave as colour
// values 0x00BBGGRR.
class TGIFColorMap : public TPersistent {
 public:
  static constexpr int kMaxColors = 256;

  void Reset();
  int Append(uint32_t color);
  int AppendUnique(uint32_t color);
  void RemoveAt(int index);
  // Black entries added until the table holds `count` (at most 256).
  void FillTo(int count);
  int FindColor(uint32_t color) const;
  uint32_t ColorAt(int index);
  int IndexBits() const;
  // Replaces the entries by up to 256 of a palette (flags dropped).
  void TakePalette(const TPalette& palette);
  // Entries stored as blue, green, red, reserved.
  void TakeRGBQuads(const uint8_t* quads, int n);
  // The colour table of a paletted bitmap.
  void TakeDIBSectionColors(const TBitmap& bitmap);
  // One palette entry per colour, each kept apart from equal entries; empty
  // for an empty table.
  TPalette MakePalette() const;
  bool SortByUse();
  void Assign(const TPersistent* source) override;

  void SaveToStream(TStream& stream) const;
  void LoadFromStream(TStream& stream, int count);

  int Count() const { return count_; }
  int Capacity() const { return capacity_; }
  bool Sorted() const { return sorted_; }
  const TGIFColor& Entry(int index) const { return entries_[static_cast<size_t>(index)]; }

  virtual void ReportWarning(int severity, const std::string& message) = 0;
  // One (count, index) pair per entry, counted over the pixels that use this table.
  virtual void CountUses(std::vector<TUsageCount>& histogram) = 0;
  // Replaces every pixel p of those frames by map[p].
  virtual void ApplyRemap(const std::array<uint8_t, 256>& map) = 0;
  virtual bool SortMap() = 0;
  virtual void MapChanged() = 0;

 private:
  void SetCapacity(int request);

  std::vector<TGIFColor> entries_;  // `capacity_` entries
  int capacity_ = 0;
  int count_ = 0;
  bool sorted_ = false;
};

// The header's table, used by every frame without a table of its own.
class TGIFGlobalColorMap : public TGIFColorMap {
 public:
  explicit TGIFGlobalColorMap(TGIFHeader* header) : header_(header) {}
  void ReportWarning(int severity, const std::string& message) override;
  void CountUses(std::vector<TUsageCount>& histogram) override;
  void ApplyRemap(const std::array<uint8_t, 256>& map) override;
  bool SortMap() override;
  void MapChanged() override;

 private:
  std::vector<TGIFSubImage*> UsingFrames() const;
  TGIFHeader* header_;
};

// One frame's own table.
class TGIFLocalColorMap : public TGIFColorMap {
 public:
  explicit TGIFLocalColorMap(TGIFSubImage* frame) : frame_(frame) {}
  void ReportWarning(int severity, const std::string& message) override;
  void CountUses(std::vector<TUsageCount>& histogram) override;
  void ApplyRemap(const std::array<uint8_t, 256>& map) override;
  bool SortMap() override { return SortByUse(); }
  void MapChanged() override;

 private:
  TGIFSubImage* frame_;
};
