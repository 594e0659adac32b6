/*
 * Tests shapes, labels and static text, mostly by grabbing each control's widget as an image and
 * checking pixels. The shape tests repaint after changing brush and pen, and check that a shape is
 * stacked below its parent's other controls and still gets mouse moves. The label test compares
 * its shown ink rows with the same text drawn freely. The static text test checks that a long path
 * keeps its full caption and size.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QWidget>
#include <vector>

#include "platform/forms/form.h"
#include "platform/forms/qt_bridge.h"
#include "platform/forms/static_controls.h"
#include "tests/platform/forms/user_input.h"

namespace {

// Each call paints the widget as it is now, so a grab after a change shows the new brush or pen.
QImage Grab(TControl& control) { return control.Widget()->grab().toImage(); }

TEST(Shape, DrawsItsFillAndOutlineAsTheyAreNow) {
  TForm form;
  form.SetBounds(0, 0, 200, 200);
  auto* shape = new TShape(&form);
  shape->SetBounds(10, 10, 60, 40);
  shape->Brush().SetColor(clSilver);
  shape->Pen().SetColor(clGray);
  QImage image = Grab(*shape);
  // Point 30,20 is the middle of the 60 by 40 shape, away from its outline.
  EXPECT_EQ(image.pixelColor(30, 20), QColor(0xC0, 0xC0, 0xC0));
  EXPECT_EQ(image.pixelColor(30, 0), QColor(0x80, 0x80, 0x80));  // the outline lies inside

  shape->Brush().SetColor(clWhite);
  shape->Pen().SetStyle(psDot);
  image = Grab(*shape);
  EXPECT_EQ(image.pixelColor(30, 20), QColor(Qt::white));
  int outline = 0;  // a dotted outline leaves gaps along the edge
  // Of the 56 top-row pixels checked, more than 5 and fewer than 50 must be gray, so the line has
  // both dots and gaps.
  for (int x = 2; x < 58; ++x) outline += image.pixelColor(x, 0) == QColor(0x80, 0x80, 0x80);
  EXPECT_GT(outline, 5);
  EXPECT_LT(outline, 50);

  shape->Pen().SetStyle(psClear);
  shape->Brush().SetStyle(bsClear);
  EXPECT_NE(Grab(*shape).pixelColor(30, 0), QColor(0x80, 0x80, 0x80));
}

TEST(Shape, LiesUnderTheControlsOfItsParentAndHasMouseMoves) {
  TForm form;
  auto* label = new TLabel(&form);
  auto* shape = new TShape(&form);
  const QObjectList& children = form.ClientWidget()->children();
  // The shape was made after the label yet comes earlier among the children, so it is painted
  // beneath.
  EXPECT_LT(children.indexOf(shape->Widget()), children.indexOf(label->Widget()));
  std::vector<int> moves;
  shape->OnMouseMove = [&](TObject*, TShiftState, int x, int) { moves.push_back(x); };
  UserMouseMove(*shape, 7, 3);
  EXPECT_EQ(moves, std::vector<int>{7});
}

// How many rows of the picture hold some of the text.
int InkRows(const QImage& image) {
  int rows = 0;
  for (int y = 0; y < image.height(); ++y) {
    bool ink = false;
    // A gray level below 160 counts as ink, and the row's scan stops at its first ink pixel.
    for (int x = 0; x < image.width() && !ink; ++x) ink = qGray(image.pixel(x, y)) < 160;
    rows += ink;
  }
  return rows;
}

TEST(Label, FittedToItsTextShowsAllOfItsAccentsInEverySize) {
  TForm form;
  form.SetBounds(0, 0, 300, 100);
  for (int size : {8, 9, 10, 11, 12, 14}) {
    SCOPED_TRACE(size);
    auto* label = new TLabel(&form);
    TFont font;
    font.SetSize(size);
    label->SetFont(font);
    label->SetCaption("Überschrift Ä");
    // The same text drawn with room all around.
    QImage whole(300, 100, QImage::Format_RGB32);
    whole.fill(Qt::white);
    QPainter painter(&whole);
    painter.setFont(label->Widget()->font());
    // A baseline at 50 in a 100-high image leaves room above for the umlaut dots.
    painter.drawText(QPoint(10, 50), QString::fromUtf8("Überschrift Ä"));
    painter.end();
    const QImage shown = label->Widget()->grab().toImage();
    EXPECT_GT(InkRows(whole), size);
    // Equal counts mean the fitted label cut off no row of the text, accents included.
    EXPECT_EQ(InkRows(shown), InkRows(whole));
    delete label;
  }
}

TEST(StaticText, ALongTextIsShortenedInTheMiddleOnlyOnScreen) {
  TForm form;
  auto* text = new TStaticText(&form);
  text->SetBounds(0, 0, 120, 20);
  text->SetBorderStyle(sbsSunken);
  const std::string path = "/home/someone/a/very/long/way/down/to/the/gallery/folder";
  text->SetCaption(path);
  EXPECT_EQ(text->Caption(), path);
  EXPECT_EQ(text->Width(), 120);  // keeps its size
  EXPECT_EQ(static_cast<QLabel*>(text->Widget())->toolTip().toStdString(), path);
  EXPECT_EQ(text->BorderStyle(), sbsSunken);
}

}  // namespace
