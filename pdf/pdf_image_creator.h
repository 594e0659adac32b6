#pragma once

#include <functional>
#include <memory>
#include <string>

#include "pdf/pdf_stream.h"
#include "platform/core/exceptions.h"

class TGraphic;

// A bitmap the writer cannot turn into an image (palette problems).
class EPdfInvalidImageFormat : public Exception {
 public:
  using Exception::Exception;
};

// Turns a picture into an image object of the document. The image is made
// without an object manager; AddImage numbers and names it later.
class TPdfImageCreator {
 public:
  virtual ~TPdfImageCreator() = default;
  // The base makes nothing.
  virtual std::unique_ptr<TPdfImage> CreateImage(TGraphic& graphic);
};

using TPdfImageCreatorMaker = std::function<std::unique_ptr<TPdfImageCreator>()>;

// The creator registered under an alias ("Pdf-Bitmap", "Pdf-Jpeg") or class
// name, letter case ignored, or none.
const TPdfImageCreatorMaker* FindImageCreatorClass(const std::string& name);

// The image of the picture, made by the creator of the alias. The caller
// owns it until it hands it to AddImage.
std::unique_ptr<TPdfImage> MakeImage(TGraphic& graphic, const std::string& alias);

// Puts "Type" /XObject and "Subtype" /Image, the start of every image.
void PutImageType(TPdfImage& image);
// Puts "Width", "Height" and "BitsPerComponent" 8.
void PutImageSize(TPdfImage& image, int width, int height);
