/*
 * Backs the list box and combo box with Qt widgets. Each item collection maps the widget's rows to
 * TStrings and keeps every entry's exact bytes in the item's user data beside the displayed text.
 * Changes made in code block the widget's signals, so the connected events follow the user. For
 * the list, a new row or a re-pick of the current row fires OnClick; for the combo, a pick fires
 * OnClick and then OnChange, and typing fires OnChange. SetCaption is the exception: it fires
 * OnChange itself.
 */
#include "platform/forms/list_controls.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QListWidget>
#include <QSignalBlocker>
#include <QStylePainter>
#include <algorithm>
#include <functional>

#include "platform/forms/qt_bridge.h"
#include "platform/forms/widget_application.h"

namespace {

// A pick too long for the closed box ends in "…", so it reads as shortened
// rather than cut off mid-letter; the open list shows the items whole.
class ChoiceBox : public QComboBox {
 protected:
  void paintEvent(QPaintEvent* event) override {
    // An editable box shows its text in its own line edit, so only the read-only face is shortened
    // here.
    if (isEditable()) return QComboBox::paintEvent(event);
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    // The text is cut to fit the edit field. For example, a 300-pixel text in a 120-pixel field is
    // shortened, with its ellipsis, to fit within 120 pixels.
    option.currentText = fontMetrics().elidedText(option.currentText, Qt::ElideRight, field.width());
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
  }
};

// A list that also tells of a pick that leaves the current line where it
// was (a click on it, a key at either end), which changes no row.
class PickList : public QListWidget {
 public:
  std::function<void()> on_same_pick;

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    // The row before the base handler runs tells whether the click moved the pick.
    const int before = currentRow();
    QListWidget::mousePressEvent(event);
    const QListWidgetItem* hit = itemAt(event->position().toPoint());
    // Only a left click on the row that was current, and still is, counts here. A click on another
    // row changes the row and fires through currentRowChanged instead, and a click on empty space
    // picks nothing.
    if (event->button() == Qt::LeftButton && hit && row(hit) == before && currentRow() == before && on_same_pick)
      on_same_pick();
  }
  void keyPressEvent(QKeyEvent* event) override {
    const int before = currentRow();
    QListWidget::keyPressEvent(event);
    // These keys leave the row where it was at either end of the list, for example Up on row 0 or
    // End on the last row; Space re-picks the current row.
    static const int picking[] = {Qt::Key_Up, Qt::Key_Down, Qt::Key_Home, Qt::Key_End, Qt::Key_PageUp,
                                  Qt::Key_PageDown, Qt::Key_Space};
    const bool picks = std::find(std::begin(picking), std::end(picking), event->key()) != std::end(picking);
    // A list with no current row has no pick to repeat.
    if (picks && before >= 0 && currentRow() == before && on_same_pick) on_same_pick();
  }
};

// An item shows its text and keeps its exact bytes beside it: a file name
// that is not valid UTF-8 is shown with replacement characters but comes
// back as it went in.
QVariant ExactBytes(const std::string& text) {
  // The size is passed explicitly, so embedded zero bytes are kept.
  return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}
std::string BytesOf(const QVariant& kept) { return kept.toByteArray().toStdString(); }

// Items kept in the widget; changes in code stay quiet.
class ListItems : public TStrings {
 public:
  explicit ListItems(QListWidget* list) : list_(list) {}
  int Count() const override { return list_->count(); }
  std::string Strings(int index) const override {
    CheckIndex(index, Count());
    // The kept bytes are read rather than the display text, so a name that is not valid UTF-8
    // comes back as it was inserted.
    return BytesOf(list_->item(index)->data(Qt::UserRole));
  }
  void SetStrings(int index, const std::string& text) override {
    CheckIndex(index, Count());
    QListWidgetItem* item = list_->item(index);
    item->setText(Q(text));
    // Both the display text and the kept bytes are replaced, so Strings gives back the new value.
    item->setData(Qt::UserRole, ExactBytes(text));
  }
  void Insert(int index, const std::string& text) override {
    // The bound is Count()+1, so index == Count() is accepted and appends.
    CheckIndex(index, Count() + 1);
    // Signals are blocked so that a row change caused by the insertion cannot reach
    // currentRowChanged and fire OnClick.
    QSignalBlocker quiet(list_);
    auto* item = new QListWidgetItem(Q(text));
    item->setData(Qt::UserRole, ExactBytes(text));
    list_->insertItem(index, item);
  }
  void Delete(int index) override {
    CheckIndex(index, Count());
    QSignalBlocker quiet(list_);
    // takeItem hands the item back to the caller, so it is freed here.
    delete list_->takeItem(index);
  }
  void Clear() override {
    QSignalBlocker quiet(list_);
    list_->clear();
  }

 private:
  QListWidget* list_;
};

class ComboItems : public TStrings {
 public:
  explicit ComboItems(QComboBox* combo) : combo_(combo) {}
  int Count() const override { return combo_->count(); }
  std::string Strings(int index) const override {
    CheckIndex(index, Count());
    return BytesOf(combo_->itemData(index));
  }
  void SetStrings(int index, const std::string& text) override {
    CheckIndex(index, Count());
    QSignalBlocker quiet(combo_);
    combo_->setItemText(index, Q(text));
    combo_->setItemData(index, ExactBytes(text));
  }
  void Insert(int index, const std::string& text) override {
    CheckIndex(index, Count() + 1);
    Keeping([&] { combo_->insertItem(index, Q(text), ExactBytes(text)); });
  }
  void Delete(int index) override {
    CheckIndex(index, Count());
    Keeping([&] { combo_->removeItem(index); });
  }
  void Clear() override {
    Keeping([&] { combo_->clear(); });
  }

 private:
  // The edit line keeps its text while the list changes, as the class
  // library's combo box did.
  template <class F>
  void Keeping(F change) {
    QSignalBlocker quiet(combo_);
    const QString text = combo_->currentText();
    // Records that nothing was picked, because inserting into an empty combo makes the first item
    // current.
    const bool none = combo_->currentIndex() < 0;
    change();
    if (none) combo_->setCurrentIndex(-1);
    // Without this step, the edit line would show the new current item's text, or be cleared.
    if (combo_->isEditable()) combo_->setEditText(text);
  }
  QComboBox* combo_;
};

}  // namespace

TListBox::TListBox(TComponent* owner) : TControl(owner, MakeWidget<PickList>()) {
  auto* list = static_cast<PickList*>(Widget());
  items_ = std::make_unique<ListItems>(list);
  // Mouse input lands on the list's viewport rather than on the list itself, so the viewport is
  // the widget watched.
  WatchWidget(list->viewport());
  SetClicksFromWidget();
  // Every change made in code blocks signals, so this connection only fires for the user's picks.
  QObject::connect(list, &QListWidget::currentRowChanged, [this](int) { Fire(OnClick); });
  list->on_same_pick = [this] { Fire(OnClick); };
}

TListBox::~TListBox() = default;

int TListBox::ItemIndex() const { return static_cast<QListWidget*>(Widget())->currentRow(); }

void TListBox::SetItemIndex(int value) {
  auto* list = static_cast<QListWidget*>(Widget());
  QSignalBlocker quiet(list);
  // Any out-of-range value, -1 included, clears the pick. For example, 5 in a 3-line list gives
  // -1.
  list->setCurrentRow(value >= 0 && value < list->count() ? value : -1);
}

TComboBox::TComboBox(TComponent* owner) : TControl(owner, MakeWidget<ChoiceBox>()) {
  auto* combo = static_cast<QComboBox*>(Widget());
  items_ = std::make_unique<ComboItems>(combo);
  // NoInsert stops text typed and confirmed with Enter from being added as a new item.
  combo->setInsertPolicy(QComboBox::NoInsert);
  ApplyStyle();
  SetClicksFromWidget();
  // activated is emitted for the user's picks, including a pick of the item that is current
  // already, and not for setCurrentIndex.
  QObject::connect(combo, &QComboBox::activated, [this](int) {
    Fire(OnClick);
    Fire(OnChange);
  });
}

TComboBox::~TComboBox() = default;

void TComboBox::SetStyle(TComboBoxStyle value) {
  if (value == style_) return;
  style_ = value;
  ApplyStyle();
}

void TComboBox::ApplyStyle() {
  auto* combo = static_cast<QComboBox*>(Widget());
  QSignalBlocker quiet(combo);
  // The watch and the connection belong to that particular line, so they are made again whenever a
  // line is created.
  combo->setEditable(style_ == csDropDown);  // a new edit line each time
  if (QLineEdit* line = combo->lineEdit()) {
    WatchWidget(line);
    // textEdited fires for typing only, not for setEditText.
    QObject::connect(line, &QLineEdit::textEdited, [this] { Fire(OnChange); });
  }
}

int TComboBox::ItemIndex() const { return static_cast<QComboBox*>(Widget())->currentIndex(); }

void TComboBox::SetItemIndex(int value) {
  auto* combo = static_cast<QComboBox*>(Widget());
  QSignalBlocker quiet(combo);
  combo->setCurrentIndex(value >= 0 && value < combo->count() ? value : -1);
}

std::string TComboBox::Caption() const { return S(static_cast<QComboBox*>(Widget())->currentText()); }

void TComboBox::SetCaption(const std::string& value) {
  auto* combo = static_cast<QComboBox*>(Widget());
  {
    QSignalBlocker quiet(combo);
    if (combo->isEditable()) {
      combo->setEditText(Q(value));
    } else {
      // MatchFixedString compares without case, and the first matching item is picked. With no
      // match the index becomes -1, so nothing is picked.
      combo->setCurrentIndex(combo->findText(Q(value), Qt::MatchFixedString));
    }
  }
  // OnChange fires once the blocker is gone, even when the text was unchanged or no item matched.
  if (OnChange) OnChange(this);
}
