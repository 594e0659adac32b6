/*
 * Builds menus from QActions. Each TMenuItem owns one action, and its children's actions go into a
 * container widget: a QMenu made on first use, or, for the root item of a TMainMenu or TPopupMenu,
 * the bar or popup that menu created. Insert and Remove keep the item list, the parent links and
 * the container's actions in step. The check mark is shown from checked_, so Qt's own toggling on
 * a click is undone.
 */
#include "platform/forms/menus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSignalBlocker>
#include <algorithm>

#include "platform/forms/qt_bridge.h"
#include "platform/forms/widget_application.h"
#include "platform/messages/dispatcher.h"

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner) {
  EnsureWidgetApplication();
  action_ = new QAction;
  QObject::connect(action_, &QAction::triggered, [this] {
    ShowCheck();  // Qt toggled it; the handler decides
    Dispatch([this] { Click(); });
  });
}

TMenuItem::~TMenuItem() {
  // Children's parent links are cleared so that a child destroyed later does not call Remove on
  // this item.
  DestroyComponents();
  if (parent_) parent_->Remove(this);
  for (TMenuItem* item : items_) item->parent_ = nullptr;
  delete action_;  // leaves every menu it is shown in
  // A bar or popup given by TMainMenu or TPopupMenu is not owned here; those menus delete it
  // themselves.
  if (owns_container_) delete container_;
}

void TMenuItem::SetCaption(const std::string& value) {
  caption_ = value;
  action_->setSeparator(value == "-");
  action_->setText(Q(value));
}

void TMenuItem::SetChecked(bool value) {
  // Only checking a radio item that has a parent clears the others of its group; unchecking
  // touches no other item. For example, with three radio items in group 1, checking the second
  // unchecks the first and the third.
  if (value && radio_item_ && parent_) {
    for (TMenuItem* other : parent_->items_)
      if (other != this && other->radio_item_ && other->group_index_ == group_index_) {
        other->checked_ = false;
        other->ShowCheck();
      }
  }
  checked_ = value;
  ShowCheck();
}

void TMenuItem::SetRadioItem(bool value) {
  radio_item_ = value;
  ShowCheck();
}

void TMenuItem::ShowCheck() {
  QSignalBlocker quiet(action_);
  // A plain item is checkable only while it is checked.
  action_->setCheckable(checked_ || radio_item_);
  action_->setChecked(checked_);
}

bool TMenuItem::Enabled() const { return action_->isEnabled(); }
void TMenuItem::SetEnabled(bool value) { action_->setEnabled(value); }
bool TMenuItem::Visible() const { return action_->isVisible(); }
void TMenuItem::SetVisible(bool value) { action_->setVisible(value); }

QWidget* TMenuItem::Container() {
  if (!container_) {
    auto* menu = new QMenu;
    action_->setMenu(menu);
    container_ = menu;
    owns_container_ = true;
  }
  return container_;
}

void TMenuItem::Add(TMenuItem* item) { Insert(Count(), item); }

void TMenuItem::Insert(int index, TMenuItem* item) {
  // An item already in a menu, this one included, is taken out first, which can shift the index it
  // lands at.
  if (item->parent_) item->parent_->Remove(item);
  // Out-of-range indexes are clamped, so -1 inserts first and a large index appends.
  index = std::clamp(index, 0, Count());
  QWidget* container = Container();
  // The action goes before the action of the item now at that index; nullptr appends it.
  QAction* before = index < Count() ? items_[index]->action_ : nullptr;
  container->insertAction(before, item->action_);
  items_.insert(items_.begin() + index, item);
  item->parent_ = this;
}

void TMenuItem::Remove(TMenuItem* item) {
  auto it = std::find(items_.begin(), items_.end(), item);
  // Removing an item that is not in this menu does nothing.
  if (it == items_.end()) return;
  items_.erase(it);
  if (container_) container_->removeAction(item->action_);
  item->parent_ = nullptr;
}

void TMenuItem::Click() {
  if (OnClick) OnClick(this);
}

TMainMenu::TMainMenu(TComponent* owner) : TComponent(owner) {
  EnsureWidgetApplication();
  bar_ = new QMenuBar;
  items_ = new TMenuItem(this);
  // With container_ set, Container() gives back the bar, and owns_container_ stays false.
  items_->container_ = bar_;
}

TMainMenu::~TMainMenu() {
  DestroyComponents();
  delete bar_;
}

TPopupMenu::TPopupMenu(TComponent* owner) : TComponent(owner) {
  EnsureWidgetApplication();
  menu_ = new QMenu;
  items_ = new TMenuItem(this);
  items_->container_ = menu_;
}

TPopupMenu::~TPopupMenu() {
  DestroyComponents();
  delete menu_;
}

void TPopupMenu::Popup(int x, int y) {
  if (OnPopup) OnPopup(this);
  // popup() returns at once and does not wait for a choice.
  static_cast<QMenu*>(menu_)->popup(QPoint(x, y));
}
