/*
 * Moves a picture to and from the clipboard: GIF bytes are loaded as a stream, a bitmap becomes
 * the single frame, and saving places the GIF stream beside the first frame's bitmap.
 */
#include "gif/gif_exception.h"
#include "gif/gif_image.h"
#include "platform/graphics/bitmap.h"

TClipboardFormat GIFClipboardFormat() {
  // A function-local static, so the format is registered on the first call only.
  static const TClipboardFormat format = RegisterClipboardFormat(GIFString(sGIFImage));
  return format;
}

void TGIFImage::LoadFromClipboardFormat(TClipboardFormat format) {
  if (format == GIFClipboardFormat()) {
    const std::optional<std::string> bytes = ClipboardData(format);
    if (!bytes) throw GIFException(std::string("The clipboard holds no ") + GIFString(sGIFImage));
    TMemoryStream stream;
    stream.Bytes() = *bytes;
    LoadFromStream(stream);
  } else if (format == CF_BITMAP) {
    TBitmap bitmap;
    bitmap.LoadFromClipboardFormat(format);
    Assign(bitmap);
  } else {
    TGraphic::LoadFromClipboardFormat(format);
  }
}

void TGIFImage::SaveToClipboardFormat(TClipboardFormat& format, std::unique_ptr<TBitmap>& data) {
  if (Empty()) return;
  // Fills `data` first, since SetClipboardData is handed it together with the stream.
  FirstFrameBitmap()->SaveToClipboardFormat(format, data);
  TMemoryStream stream;
  SaveToStream(stream);
  if (!SetClipboardData(GIFClipboardFormat(), stream.Bytes(), data.get())) throw GIFException(sClipboardFailed);
}
