#pragma once

#include "gif/gif_exception.h"

class TGIFImage;

// Whether the end of a step asks the listener to redraw now.
enum class TProgressRedraw { prNo, prYes, prIfPaletteModified };

// Brackets a long step of a GIF picture with its progress events: the start
// when made; the end when it goes, at 100 after Done() and at 0 when the
// step is left by an exception. Without a picture it reports nothing.
class TGIFProgress {
 public:
  TGIFProgress(TGIFImage* image, TGIFStringId message, TProgressRedraw redraw_on_failure);
  ~TGIFProgress();
  TGIFProgress(const TGIFProgress&) = delete;
  TGIFProgress& operator=(const TGIFProgress&) = delete;

  void Running(int percent);
  void Done(TProgressRedraw redraw);

 private:
  void End(int percent, TProgressRedraw redraw);

  TGIFImage* image_;
  TGIFStringId message_;
  TProgressRedraw redraw_on_failure_;
  bool ended_ = false;
};
