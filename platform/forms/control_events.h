#pragma once

#include <QObject>

class TControl;

// Turns the Qt events of a control's widgets into the control's events.
class ControlEvents : public QObject {
 public:
  explicit ControlEvents(TControl* control);
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool FromChildControl(QWidget* watched, const QPoint& pos) const;
  TControl* control_;
  bool left_pressed_ = false;
};
