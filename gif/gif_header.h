#pragma once

#include <cstdint>

#include "gif/gif_color_map.h"
#include "gif/gif_item.h"

// The signature, version, logical screen descriptor and global colour table.
class TGIFHeader : public TGIFItem {
 public:
  explicit TGIFHeader(TGIFImage* image);

  void Reset();
  void Assign(const TPersistent* source) override;
  int RequiredVersion() const override;
  void SaveToStream(TStream& stream) override;
  void LoadFromStream(TStream& stream) override;
  // Recomputes the packed flags from the global table and the frames' tables.
  void Prepare();

  uint16_t Width() const { return width_; }
  uint16_t Height() const { return height_; }
  void SetWidth(uint16_t width) { width_ = width; }
  void SetHeight(uint16_t height) { height_ = height; }
  uint8_t PackedFlags() const { return packed_; }
  uint8_t BackgroundColorIndex() const { return background_; }
  void SetBackgroundColorIndex(uint8_t index) { background_ = index; }
  uint8_t AspectRatio() const { return aspect_; }
  void SetAspectRatio(uint8_t ratio) { aspect_ = ratio; }
  uint32_t BackgroundColor() { return color_map_.ColorAt(background_); }
  int BitsPerPixel() const { return color_map_.IndexBits(); }
  int ColorResolution() const { return BitsPerPixel() - 1; }
  TGIFGlobalColorMap& ColorMap() { return color_map_; }
  const TGIFGlobalColorMap& ColorMap() const { return color_map_; }

 private:
  uint16_t width_ = 0;
  uint16_t height_ = 0;
  uint8_t packed_ = 0;
  uint8_t background_ = 0;
  uint8_t aspect_ = 0;
  TGIFGlobalColorMap color_map_;
};

// The ";" that ends the stream.
class TGIFTrailer : public TGIFItem {
 public:
  using TGIFItem::TGIFItem;
  void SaveToStream(TStream& stream) override;
  void LoadFromStream(TStream& stream) override;
};

// "87a" for version code 1, "89a" for 2.
const char* GIFVersionString(int version);
