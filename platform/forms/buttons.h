#pragma once

#include <memory>

#include "platform/forms/control.h"
#include "platform/forms/modal_result.h"
#include "platform/graphics/bitmap.h"

class TForm;

// The form a control sits on, or none.
TForm* GetParentForm(const TControl* control);

// A push button; a ModalResult other than mrNone becomes its form's modal
// result when it is clicked. A Default button is clicked by Return, a
// Cancel button by Escape, pressed anywhere in its window while it is
// enabled. A button with the focus is pressed by Return as well as Space.
class TButton : public TControl {
 public:
  explicit TButton(TComponent* owner = nullptr);
  void SetCaption(const std::string& value) override;
  TModalResult ModalResult() const { return modal_result_; }
  void SetModalResult(TModalResult value) { modal_result_ = value; }
  bool Default() const { return default_; }
  void SetDefault(bool value);
  bool Cancel() const { return cancel_; }
  void SetCancel(bool value);
  void Click() override;

 private:
  TModalResult modal_result_ = mrNone;
  bool default_ = false;
  bool cancel_ = false;
};

// The window's enabled, shown Default button, or none.
QWidget* DefaultButtonOf(const QWidget* window);

// A button with a picture beside its caption.
class TBitBtn : public TButton {
 public:
  explicit TBitBtn(TComponent* owner = nullptr);
  ~TBitBtn() override;
  TBitmap& Glyph() { return *glyph_; }

 private:
  std::unique_ptr<TBitmap> glyph_;
};

// Setting Checked in code fires OnClick when the state changes, as a click
// by the user does.
class TCheckBox : public TControl {
 public:
  explicit TCheckBox(TComponent* owner = nullptr);
  void SetCaption(const std::string& value) override;
  bool Checked() const;
  void SetChecked(bool value);
};

// Radio buttons with one parent form a group: checking one unchecks the
// others. Becoming checked (in code or by the user) fires OnClick.
class TRadioButton : public TControl {
 public:
  explicit TRadioButton(TComponent* owner = nullptr);
  void SetCaption(const std::string& value) override;
  bool Checked() const;
  void SetChecked(bool value);
};
