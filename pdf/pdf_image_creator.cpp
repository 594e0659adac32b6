/*
 * Chooses an image creator by name and gives creators helpers for the entries every image
 * dictionary has. MakeImage looks the creator up, builds a fresh one and asks it for the image.
 */
#include "pdf/pdf_image_creator.h"

#include "pdf/pdf_bitmap_image.h"
#include "pdf/pdf_class_registry.h"
#include "pdf/pdf_jpeg_image.h"
#include "pdf/pdf_name.h"
#include "pdf/pdf_number.h"

// A null result makes AddImage reject the image.
std::unique_ptr<TPdfImage> TPdfImageCreator::CreateImage(TGraphic&) { return nullptr; }

namespace {

template <class Creator>
void RegisterCreator(TPdfClassRegistry<TPdfImageCreatorMaker>& registry, const char* alias,
                     const char* class_name) {
  // The maker builds a new creator on every call.
  registry.Register(alias, class_name, [] { return std::make_unique<Creator>(); });
}

TPdfClassRegistry<TPdfImageCreatorMaker> MakeCreatorRegistry() {
  TPdfClassRegistry<TPdfImageCreatorMaker> registry;
  RegisterCreator<TPdfBitmapImage>(registry, "Pdf-Bitmap", "TPdfBitmapImage");
  RegisterCreator<TPdfJpegImage>(registry, "Pdf-Jpeg", "TPdfJpegImage");
  return registry;
}

}  // namespace

const TPdfImageCreatorMaker* FindImageCreatorClass(const std::string& name) {
  static const TPdfClassRegistry<TPdfImageCreatorMaker> registry = MakeCreatorRegistry();
  return registry.Find(name);
}

// The creator is a temporary destroyed once CreateImage returns, while the image it made passes to
// the caller. An unknown alias throws with an AddImage message.
std::unique_ptr<TPdfImage> MakeImage(TGraphic& graphic, const std::string& alias) {
  const TPdfImageCreatorMaker* maker = FindImageCreatorClass(alias);
  if (maker == nullptr) throw Exception("AddImage --InvalidImageClassName:" + alias);
  return (*maker)()->CreateImage(graphic);
}

void PutImageType(TPdfImage& image) {
  image.Attributes().Put("Type", std::make_unique<TPdfName>("XObject"));
  image.Attributes().Put("Subtype", std::make_unique<TPdfName>("Image"));
}

// Always 8 bits per component, whatever the picture.
void PutImageSize(TPdfImage& image, int width, int height) {
  image.Attributes().Put("Width", std::make_unique<TPdfNumber>(width));
  image.Attributes().Put("Height", std::make_unique<TPdfNumber>(height));
  image.Attributes().Put("BitsPerComponent", std::make_unique<TPdfNumber>(8));
}
