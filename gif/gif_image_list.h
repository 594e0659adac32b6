#pragma once

#include "gif/gif_item.h"

class TGIFSubImage;

// The frames of a picture, in stream order.
class TGIFImageList : public TGIFList {
 public:
  using TGIFList::TGIFList;
  TGIFSubImage* SubImage(int index) const;
  void SaveToStream(TStream& stream) override;
  void LoadFromStream(TStream& stream) override;
};
