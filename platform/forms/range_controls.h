#pragma once

#include "platform/forms/control.h"

class TEdit;

enum TUDBtnType { btNext, btPrev };
using TUDClickEvent = std::function<void(TObject* Sender, TUDBtnType Button)>;

// Up and down arrows that step a position between Min and Max. With an
// associated edit, the position is written into the edit (in decimal) on
// every change, and a click starts from the number the edit holds. The
// arrows take no Tab stop: the edit's Up and Down keys click them.
class TUpDown : public TControl {
 public:
  explicit TUpDown(TComponent* owner = nullptr);
  int Min() const { return min_; }
  void SetMin(int value);
  int Max() const { return max_; }
  void SetMax(int value);
  int Position() const { return position_; }
  void SetPosition(int value);
  int Increment() const { return increment_; }
  void SetIncrement(int value) { increment_ = value; }
  TEdit* Associate() const { return associate_; }
  // Puts the arrows at the right of the edit, which gives up their width.
  void SetAssociate(TEdit* edit);
  // What a click on an arrow does: step, write the edit, fire OnClick.
  void ClickButton(TUDBtnType button);

  TUDClickEvent OnClick;

 private:
  int min_ = 0;
  int max_ = 100;
  int position_ = 0;
  int increment_ = 1;
  TEdit* associate_ = nullptr;
  QObject* arrow_keys_;  // watches the associated edit's keys
};

// A slider; setting Position in code fires OnChange, as moving it does.
class TTrackBar : public TControl {
 public:
  explicit TTrackBar(TComponent* owner = nullptr);
  int Min() const;
  void SetMin(int value);
  int Max() const;
  void SetMax(int value);
  int Position() const;
  void SetPosition(int value);
  // The step of the arrow keys.
  int LineSize() const;
  void SetLineSize(int value);
  // A tick mark every Frequency positions.
  int Frequency() const;
  void SetFrequency(int value);

  TNotifyEvent OnChange;
};

// A bar whose Max is not above its Min shows empty, never Qt's busy bar.
class TProgressBar : public TControl {
 public:
  explicit TProgressBar(TComponent* owner = nullptr);
  int Min() const { return min_; }
  void SetMin(int value);
  int Max() const { return max_; }
  void SetMax(int value);
  int Position() const { return position_; }
  void SetPosition(int value);
  int Step() const { return step_; }
  void SetStep(int value) { step_ = value; }
  void StepIt() { SetPosition(Position() + step_); }
  void StepBy(int delta) { SetPosition(Position() + delta); }

 private:
  void ApplyRange();
  int min_ = 0;
  int max_ = 100;
  int position_ = 0;
  int step_ = 10;
};
