#pragma once

#include <cstdint>

#include "gif/gif_item.h"

class TGIFSubImage;

// The frames of a picture, in stream order.
class TGIFImageList : public TGIFList {
 public:
  using TGIFList::TGIFList;
  TGIFSubImage* SubImage(int index) const;
  void SaveToStream(TStream& stream) override;
  void LoadFromStream(TStream& stream) override;
  // Loads the first frame only; the frames after it are read past without
  // their pixels. True when one of those is transparent.
  bool LoadFirstFrame(TStream& stream);
  // Pixels of the frames read so far by the running load, for the cap on
  // what one file may claim.
  int64_t LoadedPixels() const { return loaded_pixels_; }

 private:
  bool Load(TStream& stream, bool first_only);
  int64_t loaded_pixels_ = 0;
};
