#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gif/colour_reduction.h"
#include "gif/gif_header.h"
#include "gif/gif_image_list.h"
#include "gif/gif_item.h"
#include "gif/gif_painter.h"
#include "gif/gif_sub_image.h"
#include "platform/graphics/colors.h"
#include "platform/graphics/graphic.h"

class TBitmap;

enum class TProgressStage { psStarting, psRunning, psEnding };

// Receives the progress of long operations: stage, per cent, whether to
// redraw now, and the text ("Loading...", "Saving...").
using TGIFProgressEvent =
    std::function<void(TPersistent* sender, TProgressStage stage, int percent, bool redraw_now, const std::string& message)>;

// The encoder used when frames are saved.
enum TGIFCompression : uint8_t { ckLZW = 0, ckRunLength = 1 };

// How a picture is drawn and animated (a set of the bits below).
using TGIFDrawOptions = uint16_t;
constexpr TGIFDrawOptions paThreaded = 1 << 0;         // the painter has a thread of its own
constexpr TGIFDrawOptions paTransparent = 1 << 1;      // transparent pixels leave the canvas
constexpr TGIFDrawOptions paAnimate = 1 << 2;          // more than one frame: animate
constexpr TGIFDrawOptions paRepeat = 1 << 3;           // the animation repeats
constexpr TGIFDrawOptions paRepeatEndless = 1 << 4;    // for ever, whatever the loop count
constexpr TGIFDrawOptions paCanvasCheck = 1 << 5;      // stop when the target is gone
constexpr TGIFDrawOptions paDirect = 1 << 6;           // draw on the target, not the cached bitmap
constexpr TGIFDrawOptions paEraseOnRepeat = 1 << 7;    // clear the frame area when starting over
constexpr TGIFDrawOptions paTiled = 1 << 8;            // tile instead of stretching
constexpr TGIFDrawOptions paDithered = 1 << 9;         // render through the web palette, dithered
constexpr TGIFDrawOptions paDitherIfPalette = 1 << 10; // ... only on a palette display
constexpr TGIFDrawOptions GIFDefaultDrawOptions =
    paThreaded | paTransparent | paAnimate | paRepeat | paDithered | paDitherIfPalette;

// Thread priorities of the painters, lowest to highest.
enum TGIFPainterPriority : uint8_t { tpIdle, tpLowest, tpLower, tpNormal, tpHigher, tpHighest, tpTimeCritical };

// Whether the screen shows at most 256 colours through a palette. Linux
// screens have 24 or 32 bits per pixel, so this is false.
bool GIFPaletteDisplay();

// The clipboard format "GIF Image", registered on first use.
TClipboardFormat GIFClipboardFormat();

// A whole GIF as a picture of the program: the header with the logical
// screen and global colour table, the frames, the settings that govern
// conversion, writing and drawing, and a cached screen-size bitmap.
class TGIFImage : public TGraphic, public TPersistent {
 public:
  TGIFImage();
  ~TGIFImage() override;

  const char* ClassName() const override { return "TGIFImage"; }
  TGIFHeader& Header() { return header_; }
  const TGIFHeader& Header() const { return header_; }
  TGIFImageList& Images() { return images_; }
  const TGIFImageList& Images() const { return images_; }
  bool Empty() const override { return images_.ItemCount() == 0; }
  int Width() const override { return header_.Width(); }
  int Height() const override { return header_.Height(); }
  // Refused below the right (bottom) edge of any frame.
  void SetWidth(int value) override;
  void SetHeight(int value) override;

  TGIFDrawOptions PaintOptions() const { return paint_options_; }
  void SetPaintOptions(TGIFDrawOptions options) { paint_options_ = options; }
  TGIFReductionMethod ReductionMethod() const { return reduction_method_; }
  void SetReductionMethod(TGIFReductionMethod method) { reduction_method_ = method; }
  int ReductionDepth() const { return reduction_depth_; }
  void SetReductionDepth(int bits) { reduction_depth_ = bits; }
  TGIFDitherKind DitherKind() const { return dither_kind_; }
  void SetDitherKind(TGIFDitherKind kind) { dither_kind_ = kind; }
  TGIFCompression CompressionKind() const { return compression_; }
  void SetCompressionKind(TGIFCompression kind) { compression_ = kind; }
  TGIFPainterPriority PainterPriority() const { return painter_priority_; }
  void SetPainterPriority(TGIFPainterPriority priority) { painter_priority_ = priority; }
  int PlaybackSpeed() const { return playback_speed_; }
  void SetPlaybackSpeed(int percent) { playback_speed_ = percent; }
  TColor ClearColor() const { return clear_color_; }
  void SetClearColor(TColor color) { clear_color_ = color; }

  // The highest version any frame needs (0 without frames).
  int RequiredVersion() const;
  int MaxColorResolution() const;
  int MaxBitsPerPixel() const;
  // MaxBitsPerPixel, worked out once per save while a save runs.
  int SaveBitsPerPixel() const { return save_bits_ > 0 ? save_bits_ : MaxBitsPerPixel(); }
  bool HasTransparentFrame() const;
  // Whether a frame holds pixels (frames may hold only extensions).
  bool HasImageFrame() const;
  TColor BackgroundColor() { return static_cast<TColor>(header_.BackgroundColor()); }
  // Frames are rendered dithered through the web palette.
  bool DitherNeeded() const;

  // Appends a frame: a frame of this picture, or any picture turned into one.
  int AddFrame(std::unique_ptr<TGIFSubImage> frame);
  int AddFrame(const TGraphic& graphic);

  // The first frame at the screen's size (cached; none for an empty
  // picture).
  TBitmap* FirstFrameBitmap();
  // Drops the cached bitmaps (and stops the painter that paints into one).
  void DropBitmap();
  // The picture's palette (see the frames' palettes); empty for none.
  TPalette Palette();
  void SetPalette(const TPalette& palette);
  bool PaletteModified() const { return palette_modified_; }
  // The global table changed: cached palettes and renders go.
  void PaletteChanged();

  void ResetImage();
  // A failed load leaves the stream where it was and passes the failure on.
  void LoadFromStream(TStream& stream) override;
  void SaveToStream(TStream& stream) override;
  // Loads only what drawing the first frame needs: the header and the first
  // frame. The frames after it are read past, their pixels undecoded;
  // HasTransparentFrame still counts them.
  void LoadFirstFrame(TStream& stream);
  // Failures name the file.
  void LoadFromFile(const std::string& path) override;
  // As LoadFromFile, giving back the file's bytes up to its trailer: what
  // follows is no part of the picture and is not passed on.
  std::string LoadFileBytes(const std::string& path);
  // "GIF Image" (a GIF stream) or CF_BITMAP (the bitmap becomes the frame).
  void LoadFromClipboardFormat(TClipboardFormat format) override;
  // Puts the GIF stream on the clipboard with the first frame as its
  // picture, which also comes back as the bitmap form; nothing when empty.
  void SaveToClipboardFormat(TClipboardFormat& format, std::unique_ptr<TBitmap>& data) override;

  // From another GIF picture, a bitmap or any other picture (which becomes
  // the single frame).
  void Assign(const TGraphic& source) override;
  void Assign(const TPersistent* source) override;
  // Draws into `rect`: the first frame, or, for an animation with
  // paAnimate, a painter that plays it (into the cached bitmap, which is
  // drawn here, or with paDirect straight onto the canvas).
  void Draw(TCanvas& canvas, const TRect& rect) override;

  // A new painter for the picture on `canvas`, which becomes the default
  // painter. A threaded one is returned not yet started; one on the
  // caller's thread runs to its end here, and none is returned.
  TGIFPainter* StartPainter(TCanvas& canvas, TGIFDrawOptions options, const TRect& rect);
  TGIFPainter* DefaultPainter() const { return default_painter_; }
  void StopDefaultPainter();
  void StopPainters();
  // Given to every painter made from here on.
  TGIFPainterEvent OnRunStart, OnFrameBegin, OnFrameEnd, OnRunRepeat, OnRunEnd;

  void ReportWarning(TPersistent* sender, int severity, const std::string& message);
  void Progress(TProgressStage stage, int percent, bool redraw_now, const std::string& message);
  void Changed() { TGraphic::Changed(); }

  TGIFWarningEvent OnGIFWarning;
  TGIFProgressEvent OnProgress;

 protected:
  // Into a bitmap only: the first frame at screen size.
  bool AssignTo(TGraphic& dest) const override;
  using TPersistent::AssignTo;  // the other base's overload stays in view

 private:
  void DrawCached(TCanvas& canvas, const TRect& rect);
  // Stops a painter and frees it once its thread has ended.
  void EndPainter(TGIFPainter* painter);
  // Frees the painters whose run has ended by itself.
  void ReapPainters();
  // The first frame drawn into an 8-bit bitmap of the screen's size.
  void RenderFirstFrame(TBitmap& bitmap);
  void Load(TStream& stream, bool first_frame_only);

  TGIFImageList images_;
  TGIFHeader header_;
  TGIFDrawOptions paint_options_ = GIFDefaultDrawOptions;
  TGIFReductionMethod reduction_method_ = rdWebCube;
  int reduction_depth_ = 8;
  TGIFDitherKind dither_kind_ = dkNearest;
  TGIFCompression compression_ = ckLZW;
  TGIFPainterPriority painter_priority_ = tpNormal;
  int playback_speed_ = 100;
  TColor clear_color_ = clNone;
  std::unique_ptr<TBitmap> bitmap_;
  // What the painter of a drawn animation paints into, at the drawn size.
  std::unique_ptr<TBitmap> paint_bitmap_;
  TPalette palette_;
  bool palette_modified_ = false;
  std::vector<std::unique_ptr<TGIFPainter>> painters_;
  TGIFPainter* default_painter_ = nullptr;
  bool drawing_ = false;
  bool palette_busy_ = false;
  int save_bits_ = 0;  // while saving: MaxBitsPerPixel
  bool skipped_transparent_ = false;  // LoadFirstFrame read past a transparent frame
};
