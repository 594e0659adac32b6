/*
 * Reports one long step of a picture through its Progress listener: a starting event at 0 on
 * construction, running events on request, and a single ending event. Done ends at 100 with the
 * caller's redraw choice; a destructor reached without Done ends at 0 with the failure choice.
 */
#include "gif/gif_progress.h"

#include "gif/gif_image.h"

TGIFProgress::TGIFProgress(TGIFImage* image, TGIFStringId message, TProgressRedraw redraw_on_failure)
    : image_(image), message_(message), redraw_on_failure_(redraw_on_failure) {
  if (image_) image_->Progress(TProgressStage::psStarting, 0, false, GIFString(message_));
}

TGIFProgress::~TGIFProgress() {
  if (!ended_) End(0, redraw_on_failure_);
}

void TGIFProgress::Running(int percent) {
  if (image_) image_->Progress(TProgressStage::psRunning, percent, false, GIFString(message_));
}

void TGIFProgress::Done(TProgressRedraw redraw) { End(100, redraw); }

void TGIFProgress::End(int percent, TProgressRedraw redraw) {
  // Set before the null check, so the destructor never sends a second end after Done.
  ended_ = true;
  if (!image_) return;
  const bool now =
      redraw == TProgressRedraw::prYes || (redraw == TProgressRedraw::prIfPaletteModified && image_->PaletteModified());
  image_->Progress(TProgressStage::psEnding, percent, now, GIFString(message_));
}
