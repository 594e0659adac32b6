#include "platform/forms/static_controls.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>

#include "platform/forms/qt_bridge.h"
#include "platform/forms/widget_application.h"

namespace {

// Text and pictures take the mouse, so a click on them is theirs alone and
// does not reach the control underneath.
class InertLabel : public QLabel {
 protected:
  void mousePressEvent(QMouseEvent* e) override { e->accept(); }
  void mouseReleaseEvent(QMouseEvent* e) override { e->accept(); }
  void mouseMoveEvent(QMouseEvent* e) override { e->accept(); }
};

}  // namespace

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
  if (auto_size_) Widget()->adjustSize();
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

TImage::TImage(TComponent* owner) : TControl(owner, MakeWidget<InertLabel>()) {
  picture_.OnChange = [this](TPicture&) { Refresh(); };
}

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
  if (graphic && !graphic->Empty())
    label->setPixmap(PixmapOf(*graphic));
  else
    label->clear();
}
