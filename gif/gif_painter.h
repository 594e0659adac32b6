#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <thread>

#include "platform/graphics/colors.h"
#include "platform/graphics/rect.h"

class TBitmap;
class TCanvas;
class TGIFImage;
class TGIFPainter;
class TGIFSubImage;
using TGIFDrawOptions = uint16_t;

using TGIFPainterEvent = std::function<void(TGIFPainter* sender)>;

// Plays a picture's frames on a canvas with their delays, disposal methods
// and loop count: on a thread of its own (paThreaded), or to its end inside
// Start on the caller's thread. A threaded painter touches the picture, the
// canvas and its buffers only through the synchronised call on the GUI
// thread, and waits between frames on its own wake-up.
class TGIFPainter {
 public:
  // Made on the GUI thread; reads the canvas for the disposal buffers.
  TGIFPainter(TGIFImage* picture, TCanvas* canvas, const TRect& rect, TGIFDrawOptions options);
  // Stops and joins a threaded painter.
  ~TGIFPainter();
  TGIFPainter(const TGIFPainter&) = delete;
  TGIFPainter& operator=(const TGIFPainter&) = delete;

  bool Threaded() const { return threaded_; }
  // A threaded painter starts its thread; otherwise the whole run happens here.
  void Start();
  // Marks the painter terminated, ends its wait and cancels a GUI call it
  // is waiting for; it never kills the thread.
  void Stop();
  // Waits for the thread's end (after Stop, or when the run ends by itself).
  void Join();
  // The painter is inside one of its own GUI calls (on the GUI thread).
  bool InGuiCall() const { return in_gui_call_; }

  bool Terminated() const { return terminated_; }
  bool Finished() const { return finished_; }
  bool FramePainted() const { return frame_painted_; }
  // The frame being shown; -1 outside a run. An OnFrameEnd handler may set it.
  int ActiveFrame() const { return active_frame_; }
  void SetActiveFrame(int index) { active_frame_ = index; }
  TCanvas* Canvas() const { return canvas_; }
  const TRect& Rect() const { return rect_; }
  TGIFDrawOptions Options() const { return options_; }

  TGIFPainterEvent OnRunStart, OnFrameBegin, OnFrameEnd, OnRunRepeat, OnRunEnd;

 private:
  // What the run needs of one frame, read on the GUI thread.
  struct FrameFacts {
    bool exists = false;
    int disposal = 1;
    int delay = 0;       // from the graphic control extension, 0 for none
    int loop_count = -1; // of a loop extension, -1 for none
  };

  void Execute();
  bool RunPass(int& loops_left, int& loop_start, bool& loop_seen, int& wait);
  FrameFacts ReadFrame(int index);
  // Waits `units` delay units; false when terminated.
  bool Wait(int units);
  void WaitThreaded(int64_t ms);
  void WaitHere(int64_t ms);
  // Runs `call` on the GUI thread (directly on the caller's thread); nothing
  // once terminated.
  void InGui(const std::function<void()>& call);
  void Fire(const TGIFPainterEvent& event);
  void Paint(int index);
  void PaintBuffered(TGIFSubImage& frame, int index);
  void RestoreFrameArea(TGIFSubImage& frame);
  TGIFSubImage* Frame(int index) const;

  TGIFImage* picture_;
  TCanvas* canvas_;
  const TRect rect_;
  const TGIFDrawOptions options_;
  const int speed_;
  const bool threaded_;
  TColor background_color_ = clWhite;
  std::unique_ptr<TBitmap> work_, previous_, background_;
  int disposal_ = 0;
  int previous_disposal_ = 1;
  int64_t last_time_ = 0;
  int64_t last_wait_ = 0;

  std::atomic<int> active_frame_{-1};
  std::atomic<bool> terminated_{false};
  std::atomic<bool> finished_{false};
  std::atomic<bool> frame_painted_{false};
  bool in_gui_call_ = false;  // GUI thread only

  std::mutex wake_mutex_;
  std::condition_variable wake_;
  bool woken_ = false;
  std::stop_source stop_;
  std::thread thread_;
};
