#pragma once

#include <memory>

#include "pdf/pdf_array.h"
#include "pdf/pdf_image_creator.h"

class TBitmap;

// Any picture a bitmap can take over, written as raw samples: 1-, 4- and
// 8-bit pictures as palette indexes, everything else as red, green, blue.
class TPdfBitmapImage : public TPdfImageCreator {
 public:
  std::unique_ptr<TPdfImage> CreateImage(TGraphic& graphic) override;
};

// [/Indexed /DeviceRGB 255 <RRGGBB ...>] of an 8-bit bitmap's palette;
// entries past the palette are black.
std::unique_ptr<TPdfArray> IndexedColorSpace(const TBitmap& bitmap);
