#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "gif/frame_pixels.h"
#include "gif/gif_color_map.h"
#include "gif/gif_extensions.h"
#include "gif/gif_item.h"
#include "gif/palette.h"
#include "platform/graphics/rect.h"

class TBitmap;
class TCanvas;
class TGraphic;

// One frame as stored in the stream: its extensions, image descriptor,
// local colour table and pixels (one colour index per byte, rows top to
// bottom, not padded).
class TGIFSubImage : public TGIFItem {
 public:
  explicit TGIFSubImage(TGIFImage* image);
  ~TGIFSubImage() override;

  void Clear();
  // Copies another frame, a bitmap (reduced to at most 256 colours by the
  // picture's settings; a transparent bitmap keeps its transparent colour),
  // any other picture, or a picture holder's picture.
  void Assign(const TPersistent* source) override;
  void AssignFrom(const TGraphic& source);
  void SaveToStream(TStream& stream) override;
  void LoadFromStream(TStream& stream) override;
  // Reads the frame as LoadFromStream does but steps over its image data
  // undecoded: the frame keeps its extensions and bounds, and no pixels.
  void SkipFromStream(TStream& stream);
  int RequiredVersion() const override;
  // Sets the descriptor's packed flags from the local table before a save.
  void Prepare();

  uint16_t Left() const { return left_; }
  uint16_t Top() const { return top_; }
  uint16_t Width() const { return width_; }
  uint16_t Height() const { return height_; }
  // Sets all four; a new size gives new zeroed pixels, and a screen too small
  // for the frame grows (with a warning unless it was empty).
  void SetBounds(uint16_t left, uint16_t top, uint16_t width, uint16_t height);
  bool Empty() const { return pixels_.Count() == 0 || width_ == 0 || height_ == 0; }
  bool Interlaced() const { return packed_ & 0x40; }
  uint8_t PackedFlags() const { return packed_; }
  int BitsPerPixel() const { return color_map_.IndexBits(); }
  int ColorResolution() const { return BitsPerPixel() - 1; }

  TGIFLocalColorMap& ColorMap() { return color_map_; }
  // The local table when it has entries, else the global one when it has,
  // else the (empty) local table.
  TGIFColorMap& ActiveColorMap();
  TGIFExtensionList& Extensions() { return extensions_; }

  bool Transparent() const { return transparent_; }
  void SetTransparent(bool value) { transparent_ = value; }
  TGIFGraphicControlExtension* GraphicControlExtension() const { return control_extension_; }
  void SetGraphicControlExtension(TGIFGraphicControlExtension* extension) { control_extension_ = extension; }

  // The pixels, row by row (width x height bytes; nullptr without pixels).
  // Every pixel is then held in memory: drawing, saving and copying read
  // rows instead, which costs only what the data reached.
  uint8_t* Data() { return pixels_.Writable(); }
  int64_t DataSize() const { return pixels_.Count(); }
  // Row y, read from what the data reached (`scratch`: Width() bytes).
  const uint8_t* ReadRow(int y, uint8_t* scratch) const { return pixels_.Row(y, scratch); }
  TFramePixels& Pixels() { return pixels_; }
  // Replaces the pixels by width x height zero bytes.
  void NewPixels();
  // After loading: the frame is cut at the logical screen's right and bottom
  // edges (a frame wholly beyond them keeps one pixel at its place), with the
  // warning "Image exceeds Logical Screen size".
  void ClipToScreen();
  uint8_t* Row(int y);

  // The frame rendered as an 8-bit bitmap with the frame's palette (made on
  // first use; none for an empty frame), and its transparency mask (a
  // 1-bit bitmap, white where transparent; none when no pixel is).
  TBitmap* Bitmap();
  bool HasBitmap() const { return bitmap_ != nullptr; }
  bool HasMask();
  const TBitmap* Mask() const { return mask_.get(); }
  void FreeBitmap();
  void FreeMask();
  // The bitmap's palette, else the cached one, else the web palette when the
  // picture dithers, else the picture's palette for a frame without a local
  // table, else one made from the local table.
  TPalette Palette();
  void SetPalette(const TPalette& palette);
  // The local table changed: the cached palette and the render go.
  void PaletteChanged();

  // Fills Width() bytes for row y, non-zero where a pixel is transparent.
  using TTransparentRows = std::function<void(int y, uint8_t* transparent)>;
  // The pixels so marked become transparent through a colour entry of their
  // own, appended after the colours in use; nothing when the table is full.
  void ImportTransparency(const TTransparentRows& rows);

  // Where the frame lies in `rect`, which stands for the logical screen.
  TRect FrameRect(const TRect& rect) const;
  // Draws the frame into `rect` (the whole screen): stretched, or tiled at
  // the picture's size; transparent pixels leave the canvas as it was.
  void Draw(TCanvas& canvas, const TRect& rect, bool tile, bool transparent);
  // The cells a tiled draw into `rect` covers: the frame's size at its place
  // in every picture-size step, column by column (the last may reach past
  // `rect`).
  std::vector<TRect> TileCells(const TRect& rect) const;

 private:
  void Load(TStream& stream, bool decode);
  std::unique_ptr<TBitmap> RenderDirect();
  std::unique_ptr<TBitmap> RenderDithered();
  void ImportBitmap(const TBitmap& source);
  void ImportIndices(const TBitmap& source);
  void ImportTrueColour(const TBitmap& source);

  uint16_t left_ = 0;
  uint16_t top_ = 0;
  uint16_t width_ = 0;
  uint16_t height_ = 0;
  uint8_t packed_ = 0;
  TFramePixels pixels_;
  TGIFLocalColorMap color_map_;
  TGIFExtensionList extensions_;
  bool transparent_ = false;
  TGIFGraphicControlExtension* control_extension_ = nullptr;
  std::unique_ptr<TBitmap> bitmap_;
  std::unique_ptr<TBitmap> mask_;
  bool need_mask_ = true;
  TPalette palette_;
};
