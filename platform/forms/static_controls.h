#pragma once

#include "platform/forms/control.h"
#include "platform/graphics/picture.h"

// A text on a window; with AutoSize (the default) it fits its text.
class TLabel : public TControl {
 public:
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment value);
  explicit TLabel(TComponent* owner = nullptr);
  void SetCaption(const std::string& value) override;
  void SetFont(const TFont& value) override;
  bool AutoSize() const { return auto_size_; }
  void SetAutoSize(bool value);
  bool WordWrap() const;
  void SetWordWrap(bool value);

 private:
  void Fit();
  bool auto_size_ = true;
  TAlignment alignment_ = taLeftJustify;
};

enum TStaticBorderStyle { sbsNone, sbsSingle, sbsSunken };

// A text in a frame of its own size; a text too long for it is shortened
// in the middle, so both ends of a path stay readable.
class TStaticText : public TControl {
 public:
  explicit TStaticText(TComponent* owner = nullptr);
  void SetCaption(const std::string& value) override;
  TStaticBorderStyle BorderStyle() const { return border_style_; }
  void SetBorderStyle(TStaticBorderStyle value);

 private:
  TStaticBorderStyle border_style_ = sbsNone;
};

enum TShapeType { stRectangle, stRoundRect };

// A drawn rectangle with a fill (Brush) and an outline (Pen). Changes made
// through Brush() and Pen() show at the next paint.
class TShape : public TControl {
 public:
  explicit TShape(TComponent* owner = nullptr);
  TBrush& Brush();
  const TBrush& Brush() const { return brush_; }
  TPen& Pen();
  const TPen& Pen() const { return pen_; }
  TShapeType Shape() const { return shape_; }
  void SetShape(TShapeType value);

 private:
  TBrush brush_;
  TPen pen_;
  TShapeType shape_ = stRectangle;
};

enum TBevelCut { bvNone, bvLowered, bvRaised };

// A panel that holds controls, with its caption in the middle.
class TPanel : public TWinControl {
 public:
  explicit TPanel(TComponent* owner = nullptr);
  void SetCaption(const std::string& value) override;
  TBevelCut BevelOuter() const { return bevel_outer_; }
  void SetBevelOuter(TBevelCut value);

 private:
  TBevelCut bevel_outer_ = bvRaised;
};

// Shows a picture of any registered class, stretched to the control when
// Stretch is set, else at its own size (centred with Center). The picture
// draws itself into a surface of that size, which is shown again whenever
// the picture reports a change, so an animation plays.
class TImage : public TControl {
 public:
  explicit TImage(TComponent* owner = nullptr);
  ~TImage() override;
  TPicture& Picture() { return picture_; }
  bool Stretch() const { return stretch_; }
  void SetStretch(bool value);
  bool Center() const { return center_; }
  void SetCenter(bool value);
  // Shows the picture again after its pixels were changed in place.
  void Refresh();

 private:
  void ShowSurface();
  // Before the picture, so the picture's painters end before it goes.
  std::unique_ptr<TBitmap> surface_;
  TPicture picture_;
  bool stretch_ = false;
  bool center_ = false;
  bool drawing_ = false;
};
