#pragma once

#include <string>

#include "platform/graphics/graphic.h"

// A Windows metafile (WMF, with or without the placeable header) or an
// enhanced metafile (EMF), kept as its bytes and drawn through a renderer in
// a helper program (metafile_helper.h). Its size is in pixels at 96 per
// inch: from the frame of an enhanced metafile, from the placeable header's
// box and units per inch, or as the renderer measures a bare Windows
// metafile.
class TMetafile : public TGraphic {
 public:
  const char* ClassName() const override { return "TMetafile"; }
  bool Empty() const override { return data_.empty(); }
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  // Changes the size it is drawn at by Draw(x, y).
  void SetWidth(int value) override { width_ = value; }
  void SetHeight(int value) override { height_ = value; }
  bool Enhanced() const { return enhanced_; }

  // Raises EInvalidGraphic "Invalid metafile: ..." for anything that is
  // neither kind, whose header or records do not hold as far as they are
  // checked here, or whose size a bare Windows metafile's renderer cannot
  // measure; what else the renderer cannot read is refused by Draw.
  void LoadFromStream(TStream& stream) override;
  // Writes the bytes it was loaded with.
  void SaveToStream(TStream& stream) override;
  void Assign(const TGraphic& source) override;
  // Plays the records scaled into the rectangle; the canvas shows through
  // wherever the metafile draws nothing. Records the renderer cannot read,
  // and a drawing the helper does not finish within its limits, raise
  // EInvalidGraphic.
  void Draw(TCanvas& canvas, const TRect& rect) override;

 private:
  std::string data_;
  bool enhanced_ = false;
  int width_ = 0;
  int height_ = 0;
};
