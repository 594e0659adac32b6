#pragma once

#include <memory>

#include "platform/core/string_list.h"
#include "platform/forms/control.h"
#include "platform/forms/form.h"

// A one-line edit. Setting Text in code fires OnChange when it changes, as
// typing does.
class TEdit : public TControl {
 public:
  explicit TEdit(TComponent* owner = nullptr);
  std::string Caption() const override;
  void SetCaption(const std::string& value) override;
  bool ReadOnly() const;
  void SetReadOnly(bool value);
  // A password character shows every character as it (0: plain text).
  char PasswordChar() const { return password_char_; }
  void SetPasswordChar(char value);
  // Selects the whole text, so what is typed next replaces it.
  void SelectAll();

  TNotifyEvent OnChange;

 private:
  char password_char_ = 0;
};

// A multi-line edit whose Lines are a TStrings.
class TMemo : public TControl {
 public:
  explicit TMemo(TComponent* owner = nullptr);
  ~TMemo() override;
  // The lines joined by CR LF.
  std::string Caption() const override;
  void SetCaption(const std::string& value) override;
  TStrings& Lines() { return *lines_; }
  bool ReadOnly() const;
  void SetReadOnly(bool value);
  bool WordWrap() const;
  void SetWordWrap(bool value);
  // bsNone or bsSingle (the default).
  TFormBorderStyle BorderStyle() const { return border_style_; }
  void SetBorderStyle(TFormBorderStyle value);

  TNotifyEvent OnChange;

 private:
  std::unique_ptr<TStrings> lines_;
  TFormBorderStyle border_style_ = bsSingle;
};
