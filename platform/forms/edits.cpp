/*
 * Wraps Qt's line and plain-text editors as TEdit and TMemo. TEdit listens to textEdited, which Qt
 * emits only for typing, so SetCaption fires OnChange itself. TMemo listens to textChanged, which
 * Qt emits for every change, so SetCaption blocks signals and fires OnChange once. TMemo's Lines
 * are a MemoLines that keeps no copy of the text: each call splits the document's text anew, and
 * each change joins all the lines again and writes them back through TMemo::SetCaption.
 */
#include "platform/forms/edits.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>

#include "platform/forms/qt_bridge.h"
#include "platform/forms/widget_application.h"

namespace {


// The memo's lines, kept in the memo's document.
class MemoLines : public TStrings {
 public:
  MemoLines(TMemo& memo, QPlainTextEdit* edit) : memo_(memo), edit_(edit) {}
  int Count() const override { return static_cast<int>(Get().size()); }
  std::string Strings(int index) const override {
    auto lines = Get();
    CheckIndex(index, static_cast<int>(lines.size()));
    return lines[index];
  }
  void SetStrings(int index, const std::string& text) override {
    auto lines = Get();
    CheckIndex(index, static_cast<int>(lines.size()));
    lines[index] = text;
    Put(lines);
  }
  void Insert(int index, const std::string& text) override {
    auto lines = Get();
    // The bound is Count + 1, so an index equal to Count appends after the last line.
    CheckIndex(index, static_cast<int>(lines.size()) + 1);
    lines.insert(lines.begin() + index, text);
    Put(lines);
  }
  void Delete(int index) override {
    auto lines = Get();
    CheckIndex(index, static_cast<int>(lines.size()));
    lines.erase(lines.begin() + index);
    Put(lines);
  }
  void Clear() override { Put({}); }

 private:
  std::vector<std::string> Get() const {
    TStringList list;
    list.SetText(S(edit_->toPlainText()));
    return list.Lines();
  }
  // Lines are joined with LF alone; SetCaption keeps LF, and Caption turns each LF into CR LF when
  // the text is read.
  void Put(const std::vector<std::string>& lines) {
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) text += (i ? "\n" : "") + lines[i];
    // An empty last line must survive the document, which drops nothing.
    if (!lines.empty() && lines.back().empty()) text += "\n";
    // Every change rewrites the whole document, so each Lines edit fires OnChange exactly once.
    memo_.SetCaption(text);
  }
  TMemo& memo_;
  QPlainTextEdit* edit_;
};

}  // namespace

TEdit::TEdit(TComponent* owner) : TControl(owner, MakeWidget<QLineEdit>()) {
  // textEdited is not emitted for setText, so the OnChange for changes made in code comes from
  // SetCaption.
  QObject::connect(static_cast<QLineEdit*>(Widget()), &QLineEdit::textEdited, [this] { Fire(OnChange); });
}

std::string TEdit::Caption() const { return S(static_cast<QLineEdit*>(Widget())->text()); }

void TEdit::SetCaption(const std::string& value) {
  auto* edit = static_cast<QLineEdit*>(Widget());
  // Setting the text the edit already shows fires nothing.
  if (S(edit->text()) == value) return;
  edit->setText(Q(value));
  if (OnChange) OnChange(this);
}

bool TEdit::ReadOnly() const { return static_cast<QLineEdit*>(Widget())->isReadOnly(); }
void TEdit::SetReadOnly(bool value) { static_cast<QLineEdit*>(Widget())->setReadOnly(value); }

void TEdit::SetPasswordChar(char value) {
  password_char_ = value;
  static_cast<QLineEdit*>(Widget())->setEchoMode(value ? QLineEdit::Password : QLineEdit::Normal);
}

void TEdit::SelectAll() { static_cast<QLineEdit*>(Widget())->selectAll(); }

TMemo::TMemo(TComponent* owner) : TControl(owner, MakeWidget<QPlainTextEdit>()) {
  auto* edit = static_cast<QPlainTextEdit*>(Widget());
  lines_ = std::make_unique<MemoLines>(*this, edit);
  WatchWidget(edit->viewport());
  // setPlainText also emits textChanged; SetCaption blocks it, so a change made in code fires
  // OnChange once, not twice.
  QObject::connect(edit, &QPlainTextEdit::textChanged, [this] { Fire(OnChange); });
}

TMemo::~TMemo() = default;

std::string TMemo::Caption() const {
  std::string text;
  // Each LF becomes CR LF: "a\nb" reads as "a\r\nb".
  for (char c : S(static_cast<QPlainTextEdit*>(Widget())->toPlainText())) {
    if (c == '\n') text += '\r';
    text += c;
  }
  return text;
}

void TMemo::SetCaption(const std::string& value) {
  auto* edit = static_cast<QPlainTextEdit*>(Widget());
  {
    QSignalBlocker quiet(edit);
    // CR LF must be replaced before a lone CR, or "a\r\nb" would become two line breaks;
    // "a\r\nb\rc" ends as "a\nb\nc".
    edit->setPlainText(Q(value).replace("\r\n", "\n").replace('\r', '\n'));
  }
  // Unlike TEdit, this fires even when the text was already the same.
  if (OnChange) OnChange(this);
}

bool TMemo::ReadOnly() const { return static_cast<QPlainTextEdit*>(Widget())->isReadOnly(); }
void TMemo::SetReadOnly(bool value) { static_cast<QPlainTextEdit*>(Widget())->setReadOnly(value); }

void TMemo::SetBorderStyle(TFormBorderStyle value) {
  border_style_ = value;
  // Any style but bsNone gets the styled frame.
  static_cast<QPlainTextEdit*>(Widget())->setFrameShape(value == bsNone ? QFrame::NoFrame : QFrame::StyledPanel);
}

bool TMemo::WordWrap() const {
  // Any wrap mode other than NoWrap counts as wrapping.
  return static_cast<QPlainTextEdit*>(Widget())->lineWrapMode() != QPlainTextEdit::NoWrap;
}
void TMemo::SetWordWrap(bool value) {
  static_cast<QPlainTextEdit*>(Widget())->setLineWrapMode(value ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}
