/*
 * Ties the header, the frame list and animation painters into one graphic. Loading and saving run
 * header, frames and trailer in that order, and a failed load rewinds the stream to where it
 * started. Drawing either paints frame 0 directly, copies a cached bitmap, or starts a painter
 * that animates into the canvas or into an offscreen bitmap; threaded painters are owned here,
 * reaped once finished and joined when stopped. bitmap_ caches the first frame and paint_bitmap_
 * the animation target, and both are dropped whenever size, frames or palette change.
 */
#include "gif/gif_image.h"

#include <algorithm>

#include "gif/fixed_palettes.h"
#include "gif/gif_exception.h"
#include "gif/gif_progress.h"
#include "platform/core/convert.h"
#include "platform/core/exceptions.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/picture.h"
#include "platform/messages/pumped_wait.h"

// Returns false as written, so paDitherIfPalette switches dithering off in DitherNeeded.
bool GIFPaletteDisplay() { return false; }

namespace {

// The picture holder knows ".gif" files and the clipboard's GIF format as
// GIF pictures once the codec is linked in.
const bool registered = [] {
  TPicture::RegisterFileFormat<TGIFImage>("gif", GIFString(sGIFImage));
  TPicture::RegisterClipboardFormat<TGIFImage>(GIFClipboardFormat());
  return true;
}();

}  // namespace

// ResetImage leaves the header at zero size with flags already prepared.
TGIFImage::TGIFImage() : images_(this), header_(this) {
  (void)registered;
  ResetImage();
}

// Painters stop first because they read frames that ResetImage then deletes.
TGIFImage::~TGIFImage() {
  StopPainters();
  ResetImage();
}

void TGIFImage::SetWidth(int value) {
  for (int i = 0; i < images_.ItemCount(); ++i) {
    const TGIFSubImage* frame = images_.SubImage(i);
    // Every frame must fit: a frame at left 10 and 50 wide needs at least 60, and a throw leaves
    // the size unchanged.
    if (value < frame->Left() + frame->Width()) throw GIFException(sBadWidth);
  }
  if (value == Width()) return;
  // The header field is 16-bit, so values are clamped to 0..65535.
  header_.SetWidth(static_cast<uint16_t>(std::clamp(value, 0, 65535)));
  DropBitmap();
  Changed();
}

void TGIFImage::SetHeight(int value) {
  for (int i = 0; i < images_.ItemCount(); ++i) {
    const TGIFSubImage* frame = images_.SubImage(i);
    if (value < frame->Top() + frame->Height()) throw GIFException(sBadHeight);
  }
  if (value == Height()) return;
  header_.SetHeight(static_cast<uint16_t>(std::clamp(value, 0, 65535)));
  DropBitmap();
  Changed();
}

// Stops early once a frame needs 2, the highest code; yields 0 with no frames.
int TGIFImage::RequiredVersion() const {
  int version = 0;
  for (int i = 0; i < images_.ItemCount() && version < 2; ++i)
    version = std::max(version, images_.SubImage(i)->RequiredVersion());
  return version;
}

int TGIFImage::MaxColorResolution() const {
  int resolution = header_.ColorResolution();
  for (int i = 0; i < images_.ItemCount(); ++i) resolution = std::max(resolution, images_.SubImage(i)->ColorResolution());
  return resolution;
}

int TGIFImage::MaxBitsPerPixel() const {
  int bits = header_.BitsPerPixel();
  for (int i = 0; i < images_.ItemCount(); ++i) bits = std::max(bits, images_.SubImage(i)->BitsPerPixel());
  return bits;
}

bool TGIFImage::HasTransparentFrame() const {
  // Set when LoadFirstFrame reported transparency among frames it did not keep.
  if (skipped_transparent_) return true;
  for (int i = 0; i < images_.ItemCount(); ++i) {
    TGIFGraphicControlExtension* gce = images_.SubImage(i)->GraphicControlExtension();
    if (gce && gce->HasTransparency()) return true;
  }
  return false;
}

bool TGIFImage::HasImageFrame() const {
  for (int i = 0; i < images_.ItemCount(); ++i)
    if (!images_.SubImage(i)->Empty()) return true;
  return false;
}

bool TGIFImage::DitherNeeded() const {
  return (paint_options_ & paDithered) && (!(paint_options_ & paDitherIfPalette) || GIFPaletteDisplay());
}

int TGIFImage::AddFrame(std::unique_ptr<TGIFSubImage> frame) {
  int index = images_.AddItem(std::move(frame));
  DropBitmap();
  Changed();
  return index;
}

int TGIFImage::AddFrame(const TGraphic& graphic) {
  auto frame = std::make_unique<TGIFSubImage>(this);
  frame->AssignFrom(graphic);
  return AddFrame(std::move(frame));
}

void TGIFImage::RenderFirstFrame(TBitmap& bitmap) {
  // In the first frame's own colours, so that its indices carry over exactly.
  TGIFSubImage* frame = images_.SubImage(0);
  std::vector<TRGBQuad> quads;
  // Palette entries are reordered into blue-green-red quads.
  for (const TPaletteEntry& e : frame->Palette()) quads.push_back({e.peBlue, e.peGreen, e.peRed, 0});
  // Emptied first so the pixel format and palette are in place before pixels are allocated.
  bitmap.SetSize(0, 0);
  bitmap.SetPixelFormat(pf8bit);
  if (!quads.empty()) bitmap.SetPalette(quads);
  bitmap.SetSize(Width(), Height());
  frame->Draw(bitmap.Canvas(), Rect(0, 0, Width(), Height()), false, false);
}

TBitmap* TGIFImage::FirstFrameBitmap() {
  // Built lazily and cached; null for an empty image.
  if (bitmap_ || Empty()) return bitmap_.get();
  auto bitmap = std::make_unique<TBitmap>();
  RenderFirstFrame(*bitmap);
  bitmap->OnChange = [this](TGraphic&) { Changed(); };
  bitmap_ = std::move(bitmap);
  return bitmap_.get();
}

void TGIFImage::DropBitmap() {
  // The default painter may be painting into its bitmap.
  if (default_painter_) EndPainter(default_painter_);
  bitmap_.reset();
  paint_bitmap_.reset();
}

TPalette TGIFImage::Palette() {
  // A nested call throws instead of recursing; the Release guard clears the flag on every return
  // or throw.
  if (palette_busy_) throw GIFException(sNoColorTable);
  palette_busy_ = true;
  struct Release {
    bool& flag;
    ~Release() { flag = false; }
  } release{palette_busy_};
  // Sources in order: the cached bitmap's palette, a stored one, the web cube when dithering, the
  // global table, the first frame's, else empty.
  if (bitmap_ && !bitmap_->Palette().empty()) {
    TPalette palette;
    for (const TRGBQuad& q : bitmap_->Palette()) palette.push_back({q.rgbRed, q.rgbGreen, q.rgbBlue, 0});
    return palette;
  }
  if (!palette_.empty()) return palette_;
  if (DitherNeeded()) return palette_ = WebCubePalette();
  if (header_.ColorMap().Count() > 0) return palette_ = header_.ColorMap().MakePalette();
  return Empty() ? TPalette{} : images_.SubImage(0)->Palette();
}

void TGIFImage::SetPalette(const TPalette& palette) {
  if (palette == palette_) return;
  palette_ = palette;
  // With a cached bitmap Palette() answers from that bitmap, so a mismatch means the cache shows
  // other colours and must go.
  if (bitmap_ && Palette() != palette) {
    DropBitmap();
    palette_modified_ = true;
    Changed();
  }
}

void TGIFImage::PaletteChanged() {
  // Emptied so the next Palette() recomputes from its sources.
  palette_.clear();
  DropBitmap();
  for (int i = 0; i < images_.ItemCount(); ++i) images_.SubImage(i)->PaletteChanged();
}

void TGIFImage::ResetImage() {
  // Painters stop before the frames they draw are cleared.
  StopPainters();
  images_.ClearItems();
  header_.ColorMap().Reset();
  header_.SetWidth(0);
  header_.SetHeight(0);
  header_.Prepare();
  palette_.clear();
  skipped_transparent_ = false;
}

void TGIFImage::LoadFromStream(TStream& stream) { Load(stream, false); }

void TGIFImage::LoadFirstFrame(TStream& stream) { Load(stream, true); }

void TGIFImage::Load(TStream& stream, bool first_frame_only) {
  TGIFProgress progress(this, sProgressLoading, TProgressRedraw::prYes);
  // Reset before reading, so even a failed load leaves an empty image.
  ResetImage();
  int64_t start = stream.Position();
  try {
    header_.LoadFromStream(stream);
    if (first_frame_only)
      skipped_transparent_ = images_.LoadFirstFrame(stream);
    else
      images_.LoadFromStream(stream);
    TGIFTrailer(this).LoadFromStream(stream);
  } catch (...) {
    // Rewound on any failure so the caller can hand the stream to another reader.
    stream.SetPosition(start);
    throw;
  }
  progress.Done(TProgressRedraw::prYes);
}

void TGIFImage::SaveToStream(TStream& stream) {
  TGIFProgress progress(this, sProgressSaving, TProgressRedraw::prYes);
  // Frames without a table of their own all need it: one walk over the frames.
  save_bits_ = MaxBitsPerPixel();
  struct Forget {
    int& bits;
    ~Forget() { bits = 0; }
  } forget{save_bits_};
  header_.SaveToStream(stream);
  images_.SaveToStream(stream);
  TGIFTrailer(this).SaveToStream(stream);
  progress.Done(TProgressRedraw::prYes);
}

void TGIFImage::LoadFromFile(const std::string& path) { LoadFileBytes(path); }

std::string TGIFImage::LoadFileBytes(const std::string& path) {
  TMemoryStream stream;
  stream.LoadFromFile(path);
  try {
    LoadFromStream(stream);
  } catch (const GIFException& e) {
    // Only codec errors are reworded with the path; others pass unchanged.
    throw GIFException("Cannot read the picture \"" + path + "\": " + e.Message());
  }
  std::string& bytes = stream.Bytes();
  // The position after loading marks the GIF's end, so the returned bytes stop there.
  bytes.resize(static_cast<size_t>(stream.Position()));
  return std::move(bytes);
}

void TGIFImage::Assign(const TGraphic& source) {
  if (&source == this) return;
  if (const auto* other = dynamic_cast<const TGIFImage*>(&source)) {
    ResetImage();
    // While the copy runs, progress and warnings go to the source's handlers.
    OnProgress = other->OnProgress;
    OnGIFWarning = other->OnGIFWarning;
    struct Restore {
      TGIFImage& image;
      ~Restore() {
        // The handlers are cleared, not restored to earlier ones, when the copy ends.
        image.OnProgress = nullptr;
        image.OnGIFWarning = nullptr;
      }
    } restore{*this};
    TGIFProgress progress(this, sProgressCopying, TProgressRedraw::prNo);
    header_.Assign(&other->header_);
    painter_priority_ = other->painter_priority_;
    clear_color_ = other->clear_color_;
    paint_options_ = other->paint_options_;
    reduction_method_ = other->reduction_method_;
    dither_kind_ = other->dither_kind_;
    skipped_transparent_ = other->skipped_transparent_;
    const int count = other->images_.ItemCount();
    for (int i = 0; i < count; ++i) {
      auto frame = std::make_unique<TGIFSubImage>(this);
      frame->Assign(other->images_.SubImage(i));
      AddFrame(std::move(frame));
      // With 4 frames, progress after the second is MulDiv(2, 100, 4) = 50.
      progress.Running(MulDiv(i + 1, 100, count));
    }
    progress.Done(TProgressRedraw::prNo);
    return;
  }
  ResetImage();
  auto frame = std::make_unique<TGIFSubImage>(this);
  try {
    frame->AssignFrom(source);
  } catch (const EConvertError&) {
    frame.reset();
    TGraphic::Assign(source);
    return;
  }
  AddFrame(std::move(frame));
}

void TGIFImage::Assign(const TPersistent* source) {
  // A null source empties the image.
  if (!source) {
    ResetImage();
    return;
  }
  if (const auto* graphic = dynamic_cast<const TGraphic*>(source)) {
    Assign(*graphic);
    return;
  }
  TPersistent::Assign(source);
}

bool TGIFImage::AssignTo(TGraphic& dest) const {
  auto* bitmap = dynamic_cast<TBitmap*>(&dest);
  // Only bitmaps are filled; false tells the caller this target is unsupported.
  if (!bitmap) return false;
  if (bitmap_) {
    bitmap->Assign(*bitmap_);
  } else if (Empty()) {
    bitmap->SetSize(0, 0);
  } else {
    // Made in place: no second copy of the screen is kept.
    const_cast<TGIFImage*>(this)->RenderFirstFrame(*bitmap);
  }
  return true;
}

void TGIFImage::Draw(TCanvas& canvas, const TRect& rect) {
  // drawing_ stops re-entry from a nested Draw; the guard clears it on every exit.
  if (drawing_ || Empty()) return;
  drawing_ = true;
  struct Release {
    bool& flag;
    ~Release() { flag = false; }
  } release{drawing_};
  // A single frame or no animation means a static draw of frame 0.
  if (images_.ItemCount() == 1 || !(paint_options_ & paAnimate)) {
    images_.SubImage(0)->Draw(canvas, rect, paint_options_ & paTiled, paint_options_ & paTransparent);
    return;
  }
  const bool direct = paint_options_ & paDirect;
  // An animation already rendered offscreen is just copied out.
  if (paint_bitmap_ && !direct) {
    DrawCached(canvas, rect);
    return;
  }
  // Finished painters go first so one is not mistaken for a running animation.
  ReapPainters();
  // Already animating there.
  if (default_painter_ && default_painter_->Canvas() == &canvas && default_painter_->Rect() == rect) return;
  StopDefaultPainter();
  TCanvas* target = &canvas;
  TRect area = rect;
  if (!direct) {
    // The painter paints into a bitmap of the drawn size, which starts as
    // what the target shows there, so transparent pixels keep it.
    paint_bitmap_ = std::make_unique<TBitmap>();
    paint_bitmap_->SetPixelFormat(pf24bit);
    paint_bitmap_->SetSize(rect.Width(), rect.Height());
    paint_bitmap_->OnChange = [this](TGraphic&) { Changed(); };
    area = Rect(0, 0, rect.Width(), rect.Height());
    StretchBitmap(*paint_bitmap_, area, canvas.Bitmap(), rect);
    target = &paint_bitmap_->Canvas();
  }
  // A null result means nothing is running: the rect was empty or an unthreaded painter already
  // finished.
  TGIFPainter* painter = StartPainter(*target, paint_options_, area);
  if (painter) {
    painter->Start();
    if (direct) return;
    // Its synchronised calls run while this waits for its first frame.
    PumpedWait([this] { return !default_painter_ || default_painter_->Terminated() || default_painter_->Finished() ||
                               default_painter_->FramePainted(); },
               0);
  } else if (direct) {
    return;
  }
  // Copies the offscreen bitmap, or the first frame when none exists.
  DrawCached(canvas, rect);
}

TGIFPainter* TGIFImage::StartPainter(TCanvas& canvas, TGIFDrawOptions options, const TRect& rect) {
  ReapPainters();
  if (Empty() || rect.Left >= rect.Right || rect.Top >= rect.Bottom) {
    default_painter_ = nullptr;
    return nullptr;
  }
  // One frame gives nothing to animate, so no thread either.
  if (images_.ItemCount() == 1) options &= static_cast<TGIFDrawOptions>(~(paThreaded | paAnimate));
  auto painter = std::make_unique<TGIFPainter>(this, &canvas, rect, options);
  painter->OnRunStart = OnRunStart;
  painter->OnFrameBegin = OnFrameBegin;
  painter->OnFrameEnd = OnFrameEnd;
  painter->OnRunRepeat = OnRunRepeat;
  painter->OnRunEnd = OnRunEnd;
  TGIFPainter* result = painter.get();
  default_painter_ = result;
  // A threaded painter is owned by painters_; default_painter_ only points at it.
  if (result->Threaded()) {
    painters_.push_back(std::move(painter));
    return result;
  }
  // On the caller's thread the run ends before this returns.
  try {
    result->Start();
  } catch (...) {
    default_painter_ = nullptr;
    throw;
  }
  // The synchronous painter is destroyed when this returns, so no pointer to it may remain.
  default_painter_ = nullptr;
  return nullptr;
}

void TGIFImage::StopDefaultPainter() {
  if (default_painter_) EndPainter(default_painter_);
  DropBitmap();
}

void TGIFImage::StopPainters() {
  while (!painters_.empty()) EndPainter(painters_.back().get());
  // Each EndPainter removes the back entry, so the loop ends.
  default_painter_ = nullptr;
  bitmap_.reset();
  paint_bitmap_.reset();
}

namespace {

// Painters stopped from inside one of their own GUI calls: their thread
// cannot be joined there, so they are kept until the program ends (their
// run ends as soon as that call returns).
std::vector<std::unique_ptr<TGIFPainter>>& StoppedFromWithin() {
  static std::vector<std::unique_ptr<TGIFPainter>> painters;
  return painters;
}

}  // namespace

void TGIFImage::EndPainter(TGIFPainter* painter) {
  if (painter == default_painter_) default_painter_ = nullptr;
  auto it = std::find_if(painters_.begin(), painters_.end(), [&](const auto& p) { return p.get() == painter; });
  // A painter not in painters_ owns no thread; clearing the default pointer is all.
  if (it == painters_.end()) return;
  std::unique_ptr<TGIFPainter> owned = std::move(*it);
  painters_.erase(it);
  owned->Stop();
  if (owned->InGuiCall()) {
    StoppedFromWithin().push_back(std::move(owned));
    return;
  }
  owned->Join();
}

void TGIFImage::ReapPainters() {
  // Walks backwards so erasing does not shift entries still to be visited.
  for (size_t i = painters_.size(); i-- > 0;) {
    if (!painters_[i]->Finished()) continue;
    if (painters_[i].get() == default_painter_) default_painter_ = nullptr;
    painters_[i]->Join();
    painters_.erase(painters_.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void TGIFImage::DrawCached(TCanvas& canvas, const TRect& rect) {
  TBitmap* bitmap = paint_bitmap_ ? paint_bitmap_.get() : FirstFrameBitmap();
  if (!bitmap) return;
  if (!(paint_options_ & paTiled)) {
    StretchBitmap(canvas.Bitmap(), rect, *bitmap, Rect(0, 0, bitmap->Width(), bitmap->Height()));
    return;
  }
  // Steps by the image size; max(1, …) keeps a zero size from looping forever.
  for (int x = rect.Left; x < rect.Right; x += std::max(1, Width()))
    for (int y = rect.Top; y < rect.Bottom; y += std::max(1, Height()))
      StretchBitmap(canvas.Bitmap(), Bounds(x, y, Width(), Height()), *bitmap, Rect(0, 0, bitmap->Width(), bitmap->Height()));
}

void TGIFImage::ReportWarning(TPersistent* sender, int severity, const std::string& message) {
  // Without a handler the warning is dropped.
  if (OnGIFWarning) OnGIFWarning(sender, severity, message);
}

void TGIFImage::Progress(TProgressStage stage, int percent, bool redraw_now, const std::string& message) {
  if (OnProgress) OnProgress(this, stage, percent, redraw_now, message);
}
