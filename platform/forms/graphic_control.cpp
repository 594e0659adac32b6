/*
 * Gives a windowless control a Qt widget that composes each paint in three steps. It renders what
 * lies beneath (the parent's background and the sibling widgets stacked below) into an image and
 * copies that into the control's bitmap. Then it runs the control's Paint on that bitmap through
 * Dispatch and draws the bitmap to the screen. Mouse and enter/leave events reach the control's
 * virtual handlers through Dispatch as well. PaintTo runs the same composing step without a
 * screen.
 */
#include "platform/forms/graphic_control.h"

#include <QEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include "platform/forms/qt_bridge.h"
#include "platform/graphics/qt_painting.h"
#include "platform/messages/dispatcher.h"

namespace {

TMouseButton ButtonOf(const QMouseEvent* e) {
  return e->button() == Qt::RightButton ? mbRight : e->button() == Qt::MiddleButton ? mbMiddle : mbLeft;
}

QImage ImageOf(TBitmap& bitmap) {
  // The QImage wraps the bitmap's own memory without copying, reading rows of 24-bit BGR pixels
  // from ScanLine(0) with the bitmap's row stride.
  return QImage(bitmap.ScanLine(0), bitmap.Width(), bitmap.Height(), bitmap.BytesPerRow(), QImage::Format_BGR888);
}

}  // namespace

class GraphicControlWidget : public QWidget {
 public:
  explicit GraphicControlWidget(TGraphicControl* control) : control_(control) {}

  // What lies beneath the control: its parent's background and the
  // controls below it, each asked to draw its own part.
  QImage Beneath() const {
    QImage image(size(), QImage::Format_RGB32);
    QWidget* parent = parentWidget();
    image.fill(parent ? parent->palette().color(parent->backgroundRole()) : QtColor(clBtnFace));
    if (!parent) return image;
    // children() follows stacking order, lowest first, because raising or lowering a widget
    // reorders it.
    for (QObject* child : parent->children()) {
      if (child == this) break;  // those after it lie above it
      auto* sibling = qobject_cast<QWidget*>(child);
      // Non-widget children, hidden siblings and top-level windows parented here add nothing
      // beneath.
      if (!sibling || !sibling->isVisibleTo(parent) || sibling->isWindow()) continue;
      const QRect overlap = sibling->geometry().intersected(geometry());
      if (overlap.isEmpty()) continue;
      // Each sibling draws only the overlap. For example, a 100x100 sibling at (0,0) under a 30x30
      // control at (40,40) draws its region (40,40,30x30) into the image at (0,0).
      sibling->render(&image, overlap.topLeft() - pos(), QRegion(overlap.translated(-sibling->pos())),
                      QWidget::DrawWindowBackground | QWidget::DrawChildren);
    }
    return image;
  }

  void PaintControl() {
    // The surface is rebuilt before every Paint, so nothing left from the previous paint shows
    // through.
    CopyImageToBitmap(Beneath(), control_->surface_);
    Dispatch([this] { control_->Paint(); });
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    // A widget with no area has nothing to compose or draw.
    if (width() <= 0 || height() <= 0) return;
    PaintControl();
    QPainter painter(this);
    painter.drawImage(0, 0, ImageOf(control_->surface_));
  }
  // Qt's own handlers run after the control's event filter has fired the
  // events of the class library, so these follow them.
  void mousePressEvent(QMouseEvent* e) override {
    // The position is rounded to whole pixels in the widget's own coordinates.
    const QPoint p = e->position().toPoint();
    Dispatch([&] { control_->MouseDown(ButtonOf(e), ShiftStateOf(e->modifiers(), e->buttons()), p.x(), p.y()); });
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    const QPoint p = e->position().toPoint();
    Dispatch([&] { control_->MouseUp(ButtonOf(e), ShiftStateOf(e->modifiers(), e->buttons()), p.x(), p.y()); });
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    const QPoint p = e->position().toPoint();
    Dispatch([&] { control_->MouseMove(ShiftStateOf(e->modifiers(), e->buttons()), p.x(), p.y()); });
  }
  void enterEvent(QEnterEvent*) override {
    Dispatch([this] { control_->MouseEnter(); });
  }
  void leaveEvent(QEvent*) override {
    Dispatch([this] { control_->MouseLeave(); });
  }

 private:
  TGraphicControl* control_;
};

TColor ColorToRGB(TColor color) { return ColorFromQt(QtColor(color)); }

TGraphicControl::TGraphicControl(TComponent* owner) : TControl(owner, new GraphicControlWidget(this)) {
  Widget()->setAttribute(Qt::WA_OpaquePaintEvent);  // it paints every pixel, beneath included
}

TGraphicControl::~TGraphicControl() = default;

void TGraphicControl::Invalidate() {
  // Without a widget nothing is scheduled; update() merges repeated requests into one paintEvent.
  if (Widget()) Widget()->update();
}

void TGraphicControl::PaintTo(TBitmap& target) {
  // The surface is composed exactly as a paint would compose it, but is not drawn to the screen.
  static_cast<GraphicControlWidget*>(Widget())->PaintControl();
  target.Assign(surface_);
}
