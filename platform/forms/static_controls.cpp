#include "platform/forms/static_controls.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <functional>

#include "platform/forms/qt_bridge.h"
#include "platform/forms/widget_application.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/qt_painting.h"

namespace {

// Text and pictures take the mouse, so a click on them is theirs alone and
// does not reach the control underneath.
class InertLabel : public QLabel {
 protected:
  void mousePressEvent(QMouseEvent* e) override { e->accept(); }
  void mouseReleaseEvent(QMouseEvent* e) override { e->accept(); }
  void mouseMoveEvent(QMouseEvent* e) override { e->accept(); }
};

// How far the font's accented capitals reach above its ascent: some fonts
// (DejaVu Sans at 9 points) draw the dots of "Ü" there, and a label only as
// high as the font would cut them off at its top.
int AccentRoom(const QFontMetrics& metrics) {
  return std::max(0, -metrics.tightBoundingRect(QStringLiteral("ÂÄÅÉÖÜ")).top() - metrics.ascent());
}

// Draws its text shortened in the middle when it does not fit.
class ElidedText : public InertLabel {
 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    drawFrame(&painter);
    const QRect area = contentsRect().adjusted(2, 0, -2, 0);
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter,
                     fontMetrics().elidedText(text(), Qt::ElideMiddle, area.width()));
  }
};

// Paints the shape from its control's brush and pen.
class ShapeWidget : public QWidget {
 public:
  std::function<void(QPainter&)> paint;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    if (paint) paint(painter);
  }
  void mousePressEvent(QMouseEvent* e) override { e->accept(); }
  void mouseReleaseEvent(QMouseEvent* e) override { e->accept(); }
  void mouseMoveEvent(QMouseEvent* e) override { e->accept(); }
};

}  // namespace

TStaticText::TStaticText(TComponent* owner) : TControl(owner, MakeWidget<ElidedText>()) {}

void TStaticText::SetCaption(const std::string& value) {
  TControl::SetCaption(value);
  auto* label = static_cast<QLabel*>(Widget());
  label->setText(Q(value));
  label->setToolTip(Q(value));
}

void TStaticText::SetBorderStyle(TStaticBorderStyle value) {
  border_style_ = value;
  static_cast<QLabel*>(Widget())->setFrameStyle(value == sbsNone     ? QFrame::NoFrame
                                                : value == sbsSingle ? QFrame::Box | QFrame::Plain
                                                                     : QFrame::Panel | QFrame::Sunken);
}

TShape::TShape(TComponent* owner) : TControl(owner, MakeWidget<ShapeWidget>()) {
  static_cast<ShapeWidget*>(Widget())->paint = [this](QPainter& painter) {
    QPen pen(QtColor(pen_.Color()), pen_.Width(),
             pen_.Style() == psClear ? Qt::NoPen : pen_.Style() == psDot ? Qt::DotLine : Qt::SolidLine);
    painter.setPen(pen);
    painter.setBrush(brush_.Style() == bsClear ? QBrush(Qt::NoBrush) : QBrush(QtColor(brush_.Color())));
    // The outline lies inside the control, as the class library drew it.
    const int inset = pen_.Style() == psClear ? 0 : pen_.Width();
    const QRectF area = QRectF(Widget()->rect()).adjusted(inset / 2.0, inset / 2.0, -inset / 2.0, -inset / 2.0);
    if (shape_ == stRoundRect) {
      const qreal radius = std::min(area.width(), area.height()) / 8;
      painter.drawRoundedRect(area, radius, radius);
    } else {
      painter.drawRect(area);
    }
  };
  Widget()->lower();  // shapes lie under the controls placed on them
}

TBrush& TShape::Brush() {
  Widget()->update();
  return brush_;
}

TPen& TShape::Pen() {
  Widget()->update();
  return pen_;
}

void TShape::SetShape(TShapeType value) {
  shape_ = value;
  Widget()->update();
}

TLabel::TLabel(TComponent* owner) : TControl(owner, MakeWidget<InertLabel>()) {}

void TLabel::SetCaption(const std::string& value) {
  TControl::SetCaption(value);
  static_cast<QLabel*>(Widget())->setText(Q(value));
  Fit();
}

void TLabel::SetFont(const TFont& value) {
  TControl::SetFont(value);
  Fit();
}

void TLabel::SetAutoSize(bool value) {
  auto_size_ = value;
  Fit();
}

void TLabel::Fit() {
  Widget()->setContentsMargins(0, AccentRoom(Widget()->fontMetrics()), 0, 0);
  if (auto_size_) Widget()->adjustSize();
}

void TLabel::SetAlignment(TAlignment value) {
  alignment_ = value;
  const Qt::Alignment horizontal = value == taRightJustify ? Qt::AlignRight : value == taCenter ? Qt::AlignHCenter : Qt::AlignLeft;
  static_cast<QLabel*>(Widget())->setAlignment(horizontal | Qt::AlignTop);
}

bool TLabel::WordWrap() const { return static_cast<QLabel*>(Widget())->wordWrap(); }
void TLabel::SetWordWrap(bool value) { static_cast<QLabel*>(Widget())->setWordWrap(value); }

TPanel::TPanel(TComponent* owner) : TWinControl(owner, MakeWidget<InertLabel>()) {
  static_cast<QLabel*>(Widget())->setAlignment(Qt::AlignCenter);
  SetBevelOuter(bvRaised);
}

void TPanel::SetCaption(const std::string& value) {
  TControl::SetCaption(value);
  static_cast<QLabel*>(Widget())->setText(Q(value));
}

void TPanel::SetBevelOuter(TBevelCut value) {
  bevel_outer_ = value;
  auto* frame = static_cast<QLabel*>(Widget());
  frame->setFrameStyle(value == bvNone ? QFrame::NoFrame
                                       : QFrame::Panel | (value == bvRaised ? QFrame::Raised : QFrame::Sunken));
}

TImage::TImage(TComponent* owner) : TControl(owner, MakeWidget<InertLabel>()), surface_(std::make_unique<TBitmap>()) {
  picture_.OnChange = [this](TPicture&) { Refresh(); };
}

TImage::~TImage() = default;

void TImage::SetStretch(bool value) {
  stretch_ = value;
  Refresh();
}

void TImage::SetCenter(bool value) {
  center_ = value;
  Refresh();
}

void TImage::Refresh() {
  auto* label = static_cast<QLabel*>(Widget());
  label->setScaledContents(stretch_);
  label->setAlignment(center_ ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
  TGraphic* graphic = picture_.Graphic();
  if (!graphic || graphic->Empty()) {
    label->clear();
    return;
  }
  // A painting animation reports each frame this way; changes made while
  // the picture draws itself here are in what it draws.
  graphic->OnChange = [this](TGraphic&) {
    if (!drawing_) ShowSurface();
  };
  ShowSurface();
}

void TImage::ShowSurface() {
  TGraphic& graphic = *picture_.Graphic();
  int width = graphic.Width(), height = graphic.Height();
  if (stretch_ && Width() > 0 && Height() > 0) {
    // Drawn at the control's size, so the picture's own stretching shows.
    width = Width();
    height = Height();
  }
  drawing_ = true;
  struct Release {
    bool& flag;
    ~Release() { flag = false; }
  } release{drawing_};
  surface_->SetPixelFormat(pf24bit);
  surface_->SetSize(width, height);
  surface_->Canvas().Brush().SetColor(clWhite);  // what transparent pixels show
  surface_->Canvas().FillRect(Rect(0, 0, width, height));
  graphic.Draw(surface_->Canvas(), Rect(0, 0, width, height));
  static_cast<QLabel*>(Widget())->setPixmap(QPixmap::fromImage(ImageOfBitmap(*surface_)));
}
