/*
 * Open, save, colour and font dialogs. Each Execute first asks the installed modal answerer, if
 * there is one, and takes its answer without showing anything; otherwise it shows a dialog owned
 * by DialogOwner(). Opening uses the program's own TOpenDialogForm; saving uses a non-native
 * QFileDialog subclass; both, like the colour and font dialogs, wait modally. Filters in the
 * description|masks format are parsed by ParseDialogFilter and, for Qt, rewritten by
 * QtNameFilters. Only on acceptance are the results written back to the dialog's fields.
 */
#include "platform/forms/dialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <optional>
#include <utility>

#include "platform/forms/dialog_owner.h"
#include "platform/forms/modal_answerer.h"
#include "platform/forms/modal_result.h"
#include "platform/forms/open_dialog_form.h"
#include "platform/forms/qt_bridge.h"
#include "platform/forms/widget_application.h"

namespace {

// Always gives at least one part: "" gives one empty part, and "a||b" gives "a", "", "b".
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find(separator, start);
    // At the last part end is npos, so end - start wraps and substr takes the rest of the text.
    parts.push_back(text.substr(start, end - start));
    if (end == std::string::npos) return parts;
    start = end + 1;
  }
}

// Qt's own dialog, not the desktop's: its masks ignore case like Windows'.
// "*.*" matches every name on Windows, also names without a dot.
QStringList QtNameFilters(const std::string& filter) {
  QStringList filters;
  for (const TFilterEntry& entry : ParseDialogFilter(filter)) {
    QStringList masks;
    for (const std::string& mask : entry.masks) masks << (mask == "*.*" ? QString("*") : Q(mask));
    QString description = Q(entry.description);
    // "Text (*.txt)" becomes "Text [*.txt] (*.txt)", so only the masks are read as masks.
    description.replace('(', '[').replace(')', ']');  // Qt reads the masks from the last parentheses
    filters << description + " (" + masks.join(' ') + ")";
  }
  return filters;
}

// The installed answerer's answer to a colour or font dialog, if any.
std::optional<TModalAnswer> Answer(TModalKind kind) {
  const auto& answerer = ModalAnswerer();
  // Without an answerer, the caller shows a real dialog.
  if (!answerer) return std::nullopt;
  TModalRequest request;
  request.kind = kind;
  return answerer(request);
}

TModalRequest FileRequest(const TOpenDialog& dialog, bool saving) {
  TModalRequest request;
  request.kind = saving ? TModalKind::mkSaveDialog : TModalKind::mkOpenDialog;
  request.caption = dialog.Title;
  request.filter = dialog.Filter;
  request.file_name = dialog.FileName;
  request.multi_select = dialog.Options & ofAllowMultiSelect;
  return request;
}

// A save dialog that turns the chosen name into the one the program will
// write before accepting it, so the overwrite question (asked by the dialog
// on accepting) is about that file, and the dialog stays open on "No".
class TSaveFileDialog : public QFileDialog {
 public:
  TSaveFileDialog(QWidget* owner, const QString& title, const QString& folder,
                  std::function<std::string(const std::string&)> name_to_write)
      : QFileDialog(owner, title, folder), name_to_write_(std::move(name_to_write)) {}

  void accept() override {
    const QStringList files = selectedFiles();
    // Only a single chosen file is renamed; a chosen folder goes straight to the base accept,
    // which opens it.
    if (name_to_write_ && files.size() == 1 && !QFileInfo(files.front()).isDir()) {
      const std::string chosen = QFile::encodeName(files.front()).toStdString();
      const std::string written = name_to_write_(chosen);
      // Selecting the new name before accepting makes the overwrite question and the result both
      // use it.
      if (written != chosen) selectFile(QFile::decodeName(QByteArray::fromStdString(written)));
    }
    QFileDialog::accept();
  }

 private:
  std::function<std::string(const std::string&)> name_to_write_;
};

}  // namespace

std::vector<TFilterEntry> ParseDialogFilter(const std::string& filter) {
  std::vector<TFilterEntry> entries;
  if (filter.empty()) return entries;
  const std::vector<std::string> parts = Split(filter, '|');
  // Parts are taken in pairs; a trailing unpaired part is dropped. "Text|*.txt;*.log|All|*.*"
  // gives two entries with masks {*.txt, *.log} and {*.*}.
  for (size_t i = 0; i + 1 < parts.size(); i += 2) entries.push_back({parts[i], Split(parts[i + 1], ';')});
  return entries;
}

bool TOpenDialog::Execute() { return Run(false); }

bool TSaveDialog::Execute() { return Run(true, NameToWrite); }

bool TOpenDialog::Run(bool saving, const std::function<std::string(const std::string&)>& name_to_write) {
  std::vector<std::string> chosen;
  if (const auto& answerer = ModalAnswerer()) {
    const TModalAnswer answer = answerer(FileRequest(*this, saving));
    // A cancelled answer and an accepted one with no files both count as no choice.
    if (answer.modal_result != mrOk || answer.files.empty()) return false;
    chosen = answer.files;
  } else if (!saving) {
    EnsureWidgetApplication();
    TOpenDialogForm form(*this);
    // Like the other dialogs it belongs to the window on top, shown above it.
    QWidget* owner = DialogOwner();
    if (owner) {
      QWidget* window = form.Widget();
      // The Dialog flag keeps the form a window of its own above the owner rather than a child
      // widget inside it.
      window->setParent(owner, window->windowFlags() | Qt::Dialog);
      if (owner->windowFlags() & Qt::WindowStaysOnTopHint) window->setWindowFlag(Qt::WindowStaysOnTopHint);
    }
    const TModalResult result = form.ShowModal();
    if (result != mrOk) return false;
    chosen = form.Chosen();
    FilterIndex = form.FilterIndex();
  } else {
    EnsureWidgetApplication();
    TSaveFileDialog dialog(DialogOwner(), Q(Title), Q(InitialDir), name_to_write);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The dialog confirms overwriting only when ofOverwritePrompt is set.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !(Options & ofOverwritePrompt));
    const QStringList filters = QtNameFilters(Filter);
    if (!filters.isEmpty()) {
      dialog.setNameFilters(filters);
      // FilterIndex counts from 1; a value outside the list leaves Qt's first filter selected.
      if (FilterIndex >= 1 && FilterIndex <= filters.size()) dialog.selectNameFilter(filters[FilterIndex - 1]);
    }
    if (!DefaultExt.empty()) dialog.setDefaultSuffix(Q(DefaultExt));
    if (!FileName.empty()) dialog.selectFile(Q(FileName));
    if (ExecAboveOwner(dialog) != QDialog::Accepted) return false;
    // A file name is bytes; a typed name goes back in the file system's
    // encoding.
    for (const QString& file : dialog.selectedFiles()) chosen.push_back(QFile::encodeName(file).toStdString());
    if (chosen.empty()) return false;
    // With two filters and the second selected this gives 2; a filter not in the list gives 0.
    FilterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
  }
  Files = chosen;
  // Files keeps every choice; FileName is the first of them.
  FileName = chosen.front();
  return true;
}

bool TColorDialog::Execute() {
  if (const auto answer = Answer(TModalKind::mkColorDialog)) {
    if (answer->modal_result != mrOk) return false;
    Color = answer->color;
    return true;
  }
  EnsureWidgetApplication();
  QColorDialog dialog(QtColor(Color), DialogOwner());
  if (ExecAboveOwner(dialog) != QDialog::Accepted) return false;
  Color = ColorFromQt(dialog.selectedColor());
  return true;
}

bool TFontDialog::Execute() {
  if (const auto answer = Answer(TModalKind::mkFontDialog)) {
    if (answer->modal_result != mrOk) return false;
    Font = answer->font;
    return true;
  }
  EnsureWidgetApplication();
  QFontDialog dialog(QtFont(Font, QApplication::font()), DialogOwner());
  if (ExecAboveOwner(dialog) != QDialog::Accepted) return false;
  // Qt's font has no colour, so the font keeps the colour it had before.
  Font = FontFromQt(dialog.selectedFont(), Font.Color());
  return true;
}
