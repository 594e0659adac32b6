/*
 * Moves bitmaps to and from the clipboard. Loading raises EInvalidGraphic when ClipboardBitmap
 * reports no picture. Saving hands back a new bitmap assigned from this one, tagged CF_BITMAP.
 */
#include "platform/core/exceptions.h"
#include "platform/graphics/bitmap.h"

void TBitmap::LoadFromClipboardFormat(TClipboardFormat format) {
  if (format != CF_BITMAP) TGraphic::LoadFromClipboardFormat(format);
  if (!ClipboardBitmap(*this)) throw EInvalidGraphic("The clipboard holds no picture");
}

void TBitmap::SaveToClipboardFormat(TClipboardFormat& format, std::unique_ptr<TBitmap>& data) {
  auto copy = std::make_unique<TBitmap>();
  copy->Assign(*this);
  format = CF_BITMAP;
  data = std::move(copy);
}
