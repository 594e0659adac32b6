#pragma once

#include <string>

#include "pdf/pdf_image_creator.h"

// What the writer needs from a JPEG file's markers.
struct TJpegLayout {
  int Components = 3;        // from the frame header; 3 when there is none
  bool AdobeMarker = false;  // an APP14 "Adobe" segment (inverted CMYK)
};
TJpegLayout ReadJpegLayout(const std::string& jpeg);

// The image object of JPEG data of the given size: the bytes unchanged
// ("DCTDecode"), the colour space after the data's components.
std::unique_ptr<TPdfImage> JpegImageObject(std::string jpeg, int width, int height);

// JPEG pictures go in as they were compressed ("DCTDecode"), never decoded.
class TPdfJpegImage : public TPdfImageCreator {
 public:
  std::unique_ptr<TPdfImage> CreateImage(TGraphic& graphic) override;
};
