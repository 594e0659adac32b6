// Frames light up under the mouse and text links underline, with a hover
// sound once per entry.
#include "gallery/windows/main_window.h"
#include "gallery/windows/sounds.h"
#include "platform/forms/screen.h"

namespace {

// Fill and outline colours of a lit frame.
constexpr TColor kLitFill = 0xC0C0C0;
constexpr TColor kLitOutline = 0x808080;

// Works on a copy of the label's font, so the new style takes effect only through SetFont.
void SetStyle(TLabel* label, TFontStyles style) {
  TFont font = label->Font();
  font.SetStyle(style);
  label->SetFont(font);
}

}  // namespace

void TForm1::BindHover() {
  // Each control lights the frame given with it. For example, moving over Memo3 lights Shape6, the
  // frame around it.
  const std::vector<std::pair<TControl*, TShape*>> frames = {
      {Shape2, Shape2}, {Shape3, Shape3}, {Shape10, Shape10}, {Shape6, Shape6}, {Memo3, Shape6},
      {Shape7, Shape7}, {Memo4, Shape7},  {Shape8, Shape8},   {Memo5, Shape8},  {Shape4, Shape4},
      {ListBox1, Shape4}, {Shape9, Shape9}, {Shape11, Shape11}};
  for (const auto& [control, frame] : frames) {
    TShape* shape = frame;
    control->OnMouseMove = [this, shape](TObject*, TShiftState, int, int) { ShapeHover(shape); };
  }
  for (TLabel* link : {Label27, Label52, Label58})
    link->OnMouseMove = [this, link](TObject*, TShiftState, int, int) { LinkHover(link); };
  // Moving onto a page background or preview area undoes that page's highlights.
  Image2->OnMouseMove = [this](TObject*, TShiftState, int, int) { ClearPicturePageHover(); };
  Image3->OnMouseMove = [this](TObject*, TShiftState, int, int) { LinkPlain(Label52); };
  Image8->OnMouseMove = [this](TObject*, TShiftState, int, int) { ClearMailPageHover(); };
  Panel3->OnMouseMove = [this](TObject*, TShiftState, int, int) { LinkPlain(Label58); };
}

void TForm1::ShapeHover(TShape* shape) {
  // The sound marks entering a frame, whichever effect shows it.
  if (shape != hovered_shape_) PlayHoverSound();
  hovered_shape_ = shape;
  const bool colors = Color1->Checked();
  std::vector<TShape*> group;
  // Within a group only the hovered frame is lit. With colour effects the fill changes, otherwise
  // the pen turns solid or dotted; the outline colour changes either way.
  if (shape == Shape2 || shape == Shape3 || shape == Shape10) group = {Shape2, Shape3, Shape10};
  if (shape == Shape6 || shape == Shape7 || shape == Shape8) group = {Shape6, Shape7, Shape8};
  if (!group.empty()) {
    for (TShape* other : group) {
      const bool lit = other == shape;
      if (colors)
        other->Brush().SetColor(lit ? kLitFill : clWhite);
      else
        other->Pen().SetStyle(lit ? psSolid : psDot);
      other->Pen().SetColor(lit ? kLitOutline : clSilver);
    }
    if (colors && shape->Parent() == TabSheet2) Screen().SetCursor(crDefault);
  } else if (shape == Shape4) {
    if (colors) {
      Shape4->Brush().SetColor(kLitFill);
      Shape4->Pen().SetColor(kLitOutline);
    } else {
      Shape4->Pen().SetStyle(psSolid);
    }
  } else {
    // The e-mail page's frames change fill whether or not colour effects are on.
    Shape9->Brush().SetColor(shape == Shape9 ? kLitFill : clWhite);
    Shape11->Brush().SetColor(shape == Shape11 ? kLitFill : clWhite);
  }
}

void TForm1::LinkHover(TLabel* label) { SetStyle(label, fsBold | fsUnderline); }

void TForm1::LinkPlain(TLabel* label) { SetStyle(label, fsBold); }

void TForm1::ClearPicturePageHover() {
  // Only the picture list's frame is forgotten, so hovering a frame on another page still counts
  // as the same entry.
  if (hovered_shape_ == Shape4) hovered_shape_ = nullptr;
  if (Color1->Checked()) {
    Shape4->Brush().SetColor(clWhite);
    ListBox1->SetColor(clWhite);
  } else {
    Shape4->Pen().SetStyle(psDot);
  }
  LinkPlain(Label52);
}

void TForm1::ClearMailPageHover() {
  if (hovered_shape_ == Shape9 || hovered_shape_ == Shape11) hovered_shape_ = nullptr;
  Shape9->Brush().SetColor(clWhite);
  Shape11->Brush().SetColor(clWhite);
}
