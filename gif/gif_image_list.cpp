/*
 * Reads and writes a picture's frames. Load walks the stream by blocks: '!' or ',' starts a frame,
 * zero bytes between blocks are passed over, and ';' or the end of the data stops it, with the
 * stream left on the ';'. With first_only, the frames after the first are skipped and only their
 * transparency is kept.
 */
#include "gif/gif_image_list.h"

#include "gif/gif_exception.h"
#include "gif/gif_image.h"
#include "gif/gif_io.h"
#include "gif/gif_sub_image.h"

namespace {

// Passes over padding zero bytes; gives nothing when the data ends.
std::optional<uint8_t> NextNonZeroByte(TStream& stream) {
  auto b = ReadByteOrEnd(stream);
  while (b && *b == 0) b = ReadByteOrEnd(stream);
  return b;
}

}  // namespace

TGIFSubImage* TGIFImageList::SubImage(int index) const { return static_cast<TGIFSubImage*>(ItemAt(index)); }

void TGIFImageList::SaveToStream(TStream& stream) {
  for (int i = 0; i < ItemCount(); ++i) {
    ItemAt(i)->SaveToStream(stream);
    if (image_) image_->Progress(TProgressStage::psRunning, (i + 1) * 100 / ItemCount(), false, GIFString(sProgressSaving));
  }
}

void TGIFImageList::LoadFromStream(TStream& stream) { Load(stream, false); }

bool TGIFImageList::LoadFirstFrame(TStream& stream) { return Load(stream, true); }

bool TGIFImageList::Load(TStream& stream, bool first_only) {
  int64_t size = stream.Size();
  loaded_pixels_ = 0;
  bool skipped_transparent = false;
  auto b = NextNonZeroByte(stream);
  while (b && *b != ';') {
    // Steps back so the frame reader sees its own introducer byte.
    stream.Seek(-1, SeekOrigin::Current);
    if (*b != '!' && *b != ',') {
      ReportWarning(1, GIFString(sUnknownBlockType));
      break;
    }
    auto frame = std::make_unique<TGIFSubImage>(image_);
    if (first_only && ItemCount() > 0) {
      // Read past for its transparency only, and let go.
      frame->SkipFromStream(stream);
      skipped_transparent |= frame->GraphicControlExtension() && frame->GraphicControlExtension()->HasTransparency();
    } else {
      frame->LoadFromStream(stream);
      loaded_pixels_ += frame->DataSize();
      AddItem(std::move(frame));
    }
    if (image_) {
      // Position as a share of the size: 300 of 1200 bytes gives 25; 0 when the size is zero or
      // unknown.
      int percent = size > 0 ? static_cast<int>(stream.Position() * 100 / size) : 0;
      image_->Progress(TProgressStage::psRunning, percent, false, GIFString(sProgressLoading));
    }
    b = NextNonZeroByte(stream);
  }
  if (b && *b == ';') stream.Seek(-1, SeekOrigin::Current);
  return skipped_transparent;
}
