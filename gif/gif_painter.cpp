/*
 * Plays a picture's frames as an animation. Execute runs RunPass until the loop count, the options
 * or Stop end it; each frame's facts are read through InGui, which on a threaded painter runs on
 * the GUI thread via Synchronize. Wait turns delay units into milliseconds scaled by speed,
 * sleeping on a condition variable that Stop wakes, or in slices that run messages. With disposal
 * 2 or 3, frames go through a work buffer.
 */
#include "gif/gif_painter.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <vector>

#include "gif/gif_image.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"
#include "platform/messages/application.h"
#include "platform/messages/event_loop.h"
#include "platform/messages/synchronize.h"

namespace {

// At speed 100 a delay of 10 units waits 120 ms.
constexpr int kUnitMs = 12;          // one delay unit (a GIF delay counts hundredths)
constexpr int kDefaultDelay = 10;    // a frame without a delay
constexpr int kMinimumDelay = 3;
// At speed 100, 1000 units make 12 s.
constexpr int kMaximumDelayHere = 1000;  // on the caller's thread only

int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

std::unique_ptr<TBitmap> BufferOf(int width, int height, TColor fill) {
  auto buffer = std::make_unique<TBitmap>();
  buffer->SetPixelFormat(pf24bit);
  buffer->SetSize(width, height);
  buffer->Canvas().Brush().SetColor(fill);
  buffer->Canvas().FillRect(Rect(0, 0, width, height));
  return buffer;
}

}  // namespace

TGIFPainter::TGIFPainter(TGIFImage* picture, TCanvas* canvas, const TRect& rect, TGIFDrawOptions options)
    : picture_(picture),
      canvas_(canvas),
      rect_(rect),
      options_(options),
      speed_(picture->PlaybackSpeed()),
      threaded_(options & paThreaded) {
  if (picture_->ClearColor() != clNone) {
    background_color_ = picture_->ClearColor();
  } else if (picture_->Header().ColorMap().Count() == 0) {
    background_color_ = clWhite;  // the window colour
  } else {
    background_color_ = picture_->BackgroundColor();
  }
  // Scans every frame once: disposal 2 (to background) needs clearing and disposal 3 (to previous)
  // needs restoring; paEraseOnRepeat also counts as clearing.
  bool clears = options_ & paEraseOnRepeat, restores = false;
  for (int i = 0; i < picture_->Images().ItemCount(); ++i) {
    if (const auto* control = picture_->Images().SubImage(i)->GraphicControlExtension()) {
      clears |= control->DisposalMethod() == 2;
      restores |= control->DisposalMethod() == 3;
    }
  }
  const int width = rect_.Width(), height = rect_.Height();
  const TRect whole = ::Rect(0, 0, width, height);
  // The background buffer takes what the canvas shows under the rect, so cleared areas of a
  // transparent picture show it again.
  if (clears && (options_ & paTransparent)) {
    background_ = BufferOf(width, height, background_color_);
    StretchBitmap(*background_, whole, canvas_->Bitmap(), rect_);
  }
  if (clears || restores) {
    work_ = BufferOf(width, height, background_color_);
    StretchBitmap(*work_, whole, canvas_->Bitmap(), rect_);
    previous_ = BufferOf(width, height, background_color_);
  }
}

TGIFPainter::~TGIFPainter() {
  // Stop comes before Join, or a thread waiting without a timeout would never end.
  Stop();
  Join();
}

void TGIFPainter::Start() {
  if (threaded_) {
    thread_ = std::thread([this] { Execute(); });
    return;
  }
  Execute();
}

void TGIFPainter::Stop() {
  // The flag is set before woken_, so a wait that wakes finds terminated_ set; stop_ cancels a
  // pending Synchronize.
  terminated_ = true;
  {
    std::lock_guard lock(wake_mutex_);
    woken_ = true;
  }
  wake_.notify_all();
  stop_.request_stop();
}

void TGIFPainter::Join() {
  if (thread_.joinable()) thread_.join();
}

TGIFSubImage* TGIFPainter::Frame(int index) const { return picture_->Images().SubImage(index); }

void TGIFPainter::InGui(const std::function<void()>& call) {
  if (terminated_) return;
  // Checks again on the GUI thread, since Stop may run between queuing and the call; in_gui_call_
  // is cleared even when the call throws.
  auto guarded = [&] {
    if (terminated_) return;
    in_gui_call_ = true;
    try {
      call();
    } catch (...) {
      in_gui_call_ = false;
      throw;
    }
    in_gui_call_ = false;
  };
  if (threaded_) {
    Synchronize(guarded, stop_.get_token());
  } else {
    guarded();
  }
}

void TGIFPainter::Fire(const TGIFPainterEvent& event) {
  if (event) InGui([&] { event(this); });
}

TGIFPainter::FrameFacts TGIFPainter::ReadFrame(int index) {
  FrameFacts facts;
  InGui([&] {
    if (index >= picture_->Images().ItemCount()) return;
    TGIFSubImage* frame = Frame(index);
    if (frame->Empty()) return;
    facts.exists = true;
    for (int i = 0; i < frame->Extensions().ItemCount(); ++i) {
      TGIFExtension* extension = frame->Extensions().Extension(i);
      if (auto* loop = dynamic_cast<TGIFAppExtNSLoop*>(extension); loop && facts.loop_count < 0) {
        facts.loop_count = loop->Loops();
      } else if (auto* control = dynamic_cast<TGIFGraphicControlExtension*>(extension)) {
        facts.disposal = control->DisposalMethod();
      }
    }
    if (const auto* control = frame->GraphicControlExtension()) facts.delay = control->DelayTime();
  });
  return facts;
}

void TGIFPainter::Execute() {
  try {
    active_frame_ = 0;
    Fire(OnRunStart);
    int loops_left = 1, loop_start = 0;
    bool loop_seen = false;
    previous_disposal_ = 1;
    int wait = threaded_ ? 0 : 1;
    last_time_ = NowMs();
    last_wait_ = 0;
    // A loops_left of -1 never counts down to 0, so the run plays until it is stopped;
    // paRepeatEndless does the same for any count.
    while ((loops_left != 0 || (options_ & paRepeatEndless)) && !terminated_) {
      if (!RunPass(loops_left, loop_start, loop_seen, wait)) break;
      if (loops_left > 0) --loops_left;
      if (!((options_ & paAnimate) && (options_ & paRepeat))) break;
    }
    active_frame_ = -1;
    Fire(OnRunEnd);
  } catch (const std::exception& e) {
    // Nothing leaves the painter: the failure becomes a warning of the
    // picture on the GUI thread (dropped when the painter is being stopped).
    terminated_ = true;
    // On the caller's thread the failure goes to the caller instead.
    if (!threaded_) throw;
    const std::string message = e.what();
    Synchronize([&] { picture_->ReportWarning(nullptr, 1, message); }, stop_.get_token());
  }
  finished_ = true;
  if (threaded_) WakeMessageLoop();
}

bool TGIFPainter::RunPass(int& loops_left, int& loop_start, bool& loop_seen, int& wait) {
  active_frame_ = loop_start;
  // OnRunRepeat fires only once a frame has been painted, so not on the first pass.
  if (frame_painted_) Fire(OnRunRepeat);
  for (;;) {
    const int index = active_frame_;
    if (terminated_) return false;
    FrameFacts facts = ReadFrame(index);
    // Running past the last frame ends the pass normally; true lets Execute count a loop.
    if (!facts.exists || terminated_) return !terminated_;
    if (!Wait(wait)) return false;
    Fire(OnFrameBegin);
    if (terminated_) return false;
    disposal_ = facts.disposal;
    // Only the first loop extension counts, and later passes start at its frame. A count of 0
    // becomes endless (-1) on a threaded painter; on the caller's thread it ends the run after
    // this pass.
    if (facts.loop_count >= 0 && !loop_seen) {
      loop_seen = true;
      loops_left = facts.loop_count;
      if ((facts.loop_count == 0 || (options_ & paRepeatEndless)) && threaded_) loops_left = -1;
      loop_start = index;
    }
    InGui([&] { Paint(index); });
    previous_disposal_ = disposal_;
    if (terminated_) return false;
    if (facts.delay > 0) {
      // A delay of 1 becomes 3 units (36 ms at speed 100); no delay gives 10 units.
      wait = std::max(facts.delay, kMinimumDelay);
      if (!threaded_) wait = std::min(wait, kMaximumDelayHere);
    } else {
      wait = kDefaultDelay;
    }
    Fire(OnFrameEnd);
    if (terminated_) return false;
    if (active_frame_ == index) active_frame_ = index + 1;
    if (!(options_ & paAnimate)) return true;
  }
}

bool TGIFPainter::Wait(int units) {
  if (units < 1) {
    std::this_thread::yield();
    return !terminated_;
  }
  const int64_t now = NowMs();
  int64_t ms;
  if (speed_ <= 0) {
    ms = threaded_ ? -1 : 12000;
  } else {
    // Half of any overrun of the last wait comes off this one.
    const int64_t overrun = (now - last_time_ - last_wait_) / 2;
    // With 10 units and an overrun of 40 ms last time, this gives (120 - 20) * 100 / 100 = 100 ms;
    // at speed 200 it is 50 ms.
    ms = (int64_t{units} * kUnitMs - overrun) * 100 / speed_;
    last_wait_ = ms;
  }
  last_time_ = now;
  if (threaded_) {
    // Speed 0 passes -1, which waits until woken; a negative speed, or a wait already used up,
    // skips waiting.
    if (ms > 0 || speed_ == 0) WaitThreaded(ms);
  } else {
    WaitHere(std::max<int64_t>(ms, 1));
  }
  return !terminated_;
}

void TGIFPainter::WaitThreaded(int64_t ms) {
  std::unique_lock lock(wake_mutex_);
  auto woken = [this] { return woken_; };
  // by_event is true when woken rather than timed out; the timing then restarts from now.
  bool by_event = ms < 0 ? (wake_.wait(lock, woken), true) : wake_.wait_for(lock, std::chrono::milliseconds(ms), woken);
  woken_ = false;
  if (by_event) {
    last_wait_ = 0;
    last_time_ = NowMs();
  }
}

void TGIFPainter::WaitHere(int64_t ms) {
  // Slices of at most 100 ms, with the waiting messages run after each.
  while (ms > 0 && !terminated_) {
    const int64_t slice = std::min<int64_t>(ms, 100);
    const int64_t start = NowMs();
    std::this_thread::sleep_for(std::chrono::milliseconds(slice));
    ms -= NowMs() - start;
    Application().ProcessMessages();
    if (Application().Terminated()) terminated_ = true;
  }
}

void TGIFPainter::Paint(int index) {
  TGIFSubImage& frame = *Frame(index);
  if (work_) {
    PaintBuffered(frame, index);
  } else {
    frame.Draw(*canvas_, rect_, options_ & paTiled, options_ & paTransparent);
  }
  frame_painted_ = true;
}

void TGIFPainter::PaintBuffered(TGIFSubImage& frame, int index) {
  const TRect whole = ::Rect(0, 0, rect_.Width(), rect_.Height());
  const bool tiled = options_ & paTiled, transparent = options_ & paTransparent;
  // With paEraseOnRepeat, frame 0 first clears its own area of the work buffer.
  if ((options_ & paEraseOnRepeat) && index == 0) RestoreFrameArea(frame);
  TBitmap* surface = nullptr;
  switch (disposal_) {
    case 0:
    case 1:
    case 2:
      surface = work_.get();
      break;
    case 3:
      // After disposal 0 or 1 the frame goes only to the canvas, so the work buffer keeps what is
      // to be shown next.
      if (previous_disposal_ <= 1) {
        // Drawn straight onto the canvas: the frame never enters the work buffer.
        frame.Draw(*canvas_, rect_, tiled, transparent);
        return;
      }
      // After disposal 2 or 3 the work buffer is copied to previous_ and the frame is drawn there,
      // so work_ stays as it was.
      if (previous_disposal_ <= 3) {
        previous_->Assign(*work_);
        surface = previous_.get();
      }
      break;
    default:
      break;
  }
  if (!surface) return;
  frame.Draw(surface->Canvas(), whole, tiled, transparent);
  StretchBitmap(canvas_->Bitmap(), rect_, *surface, whole);
  if (disposal_ == 2) RestoreFrameArea(frame);
}

void TGIFPainter::RestoreFrameArea(TGIFSubImage& frame) {
  const TRect whole = ::Rect(0, 0, rect_.Width(), rect_.Height());
  // A tiled frame lies in every cell it was drawn to.
  const std::vector<TRect> areas = options_ & paTiled ? frame.TileCells(whole) : std::vector{frame.FrameRect(whole)};
  work_->Canvas().Brush().SetColor(background_color_);
  for (const TRect& area : areas) {
    // Opaque painting fills the area with the background colour; transparent painting copies the
    // saved background, or leaves the area as it is when none was saved.
    if (!(options_ & paTransparent)) {
      work_->Canvas().FillRect(area);
    } else if (background_) {
      StretchBitmap(*work_, area, *background_, area);
    }
  }
}
