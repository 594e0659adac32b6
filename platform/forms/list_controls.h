#pragma once

#include <memory>

#include "platform/core/string_list.h"
#include "platform/forms/control.h"

// A list of lines to pick from. Setting ItemIndex or changing Items in code
// fires nothing; a pick by the user, by mouse or keyboard, fires OnClick,
// also when it picks the line that is current already.
class TListBox : public TControl {
 public:
  explicit TListBox(TComponent* owner = nullptr);
  ~TListBox() override;
  TStrings& Items() { return *items_; }
  int ItemIndex() const;  // -1: nothing picked
  void SetItemIndex(int value);

 private:
  std::unique_ptr<TStrings> items_;
};

enum TComboBoxStyle { csDropDown, csDropDownList };

// A drop-down list, editable in the csDropDown style (the default). Setting
// ItemIndex or Items in code fires nothing; setting Text fires OnChange; a
// pick by the user fires OnClick and then OnChange, typing OnChange.
class TComboBox : public TControl {
 public:
  explicit TComboBox(TComponent* owner = nullptr);
  ~TComboBox() override;
  TStrings& Items() { return *items_; }
  int ItemIndex() const;
  void SetItemIndex(int value);
  std::string Caption() const override;
  void SetCaption(const std::string& value) override;
  TComboBoxStyle Style() const { return style_; }
  void SetStyle(TComboBoxStyle value);

  TNotifyEvent OnChange;

 private:
  void ApplyStyle();
  std::unique_ptr<TStrings> items_;
  TComboBoxStyle style_ = csDropDown;
};
