#pragma once

#include <string>
#include <vector>

#include "platform/messages/component.h"

class QAction;
class QMenuBar;
class QWidget;

// One entry of a menu; entries with entries of their own open a submenu.
// The caption "-" makes a separator. A click by the user fires OnClick and
// leaves the check mark alone, as in the class library; setting Checked of
// a radio item unchecks the other radio items of its GroupIndex.
class TMenuItem : public TComponent {
 public:
  explicit TMenuItem(TComponent* owner = nullptr);
  ~TMenuItem() override;

  std::string Caption() const { return caption_; }
  void SetCaption(const std::string& value);
  bool Checked() const { return checked_; }
  void SetChecked(bool value);
  bool RadioItem() const { return radio_item_; }
  void SetRadioItem(bool value);
  int GroupIndex() const { return group_index_; }
  void SetGroupIndex(int value) { group_index_ = value; }
  bool Enabled() const;
  void SetEnabled(bool value);
  bool Visible() const;
  void SetVisible(bool value);

  void Add(TMenuItem* item);
  void Insert(int index, TMenuItem* item);
  void Remove(TMenuItem* item);
  int Count() const { return static_cast<int>(items_.size()); }
  TMenuItem* Items(int index) const { return items_.at(index); }
  TMenuItem* Parent() const { return parent_; }

  // Fires OnClick, as a click by the user would.
  void Click();
  TNotifyEvent OnClick;

 private:
  friend class TMainMenu;
  friend class TPopupMenu;
  // The widget that shows the entries: a submenu made on demand, or the bar
  // or popup of the menu this item is the root of.
  QWidget* Container();
  void ShowCheck();
  QAction* action_;
  QWidget* container_ = nullptr;
  bool owns_container_ = false;
  std::vector<TMenuItem*> items_;
  TMenuItem* parent_ = nullptr;
  std::string caption_;
  bool checked_ = false;
  bool radio_item_ = false;
  int group_index_ = 0;
};

// A window's menu bar (give it to TForm::SetMenu); Items holds the menus.
class TMainMenu : public TComponent {
 public:
  explicit TMainMenu(TComponent* owner = nullptr);
  ~TMainMenu() override;
  TMenuItem* Items() const { return items_; }
  QMenuBar* Bar() const { return bar_; }

 private:
  QMenuBar* bar_;
  TMenuItem* items_;
};

// A menu that opens at a point of the screen.
class TPopupMenu : public TComponent {
 public:
  explicit TPopupMenu(TComponent* owner = nullptr);
  ~TPopupMenu() override;
  TMenuItem* Items() const { return items_; }
  // Fires OnPopup, then opens the menu at the screen point.
  void Popup(int x, int y);
  TNotifyEvent OnPopup;

 private:
  QWidget* menu_;
  TMenuItem* items_;
};
