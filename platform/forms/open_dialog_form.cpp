#include "platform/forms/open_dialog_form.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QShortcut>
#include <cstdlib>
#include <filesystem>

#include "platform/core/exceptions.h"
#include "platform/core/files.h"

namespace {

QListWidget* ListOf(TFileListBox* box) { return static_cast<QListWidget*>(box->Widget()); }
QLineEdit* LineOf(TEdit* edit) { return static_cast<QLineEdit*>(edit->Widget()); }

// Qt's own words for the file dialog, so they follow its language.
std::string QtText(const char* context, const char* text) {
  return QCoreApplication::translate(context, text).toUtf8().toStdString();
}

// The names in the file-name field: several as "a" "b", else the whole
// text as one name.
std::vector<std::string> TypedNames(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  if (text[first] != '"') return {text};
  std::vector<std::string> names;
  for (size_t open = text.find('"'); open != std::string::npos; open = text.find('"', open)) {
    const size_t close = text.find('"', open + 1);
    if (close == std::string::npos) break;
    if (close > open + 1) names.push_back(text.substr(open + 1, close - open - 1));
    open = close + 1;
  }
  return names;
}

// A typed name as a path: absolute, from the home folder after "~", else
// within the folder shown.
std::string TypedPath(const std::string& name, const std::string& folder) {
  std::filesystem::path path;
  const char* home = std::getenv("HOME");
  if (home && (name == "~" || name.rfind("~/", 0) == 0))
    path = std::filesystem::path(home) / name.substr(name.size() > 1 ? 2 : 1);
  else
    path = std::filesystem::path(folder) / name;  // an absolute name replaces the folder
  std::string clean = path.lexically_normal().string();
  if (clean.size() > 1 && clean.back() == '/') clean.pop_back();
  return clean;
}

// Where the dialog opens: its starting folder, else its file name's folder,
// else the working folder.
std::string StartFolder(const TOpenDialog& dialog) {
  if (!dialog.InitialDir.empty()) return dialog.InitialDir;
  if (!ExtractFilePath(dialog.FileName).empty()) return ExtractFilePath(dialog.FileName);
  std::error_code error;
  const std::string here = std::filesystem::current_path(error).string();
  return error ? "/" : here;
}

}  // namespace

TOpenDialogForm::TOpenDialogForm(const TOpenDialog& dialog)
    : filters_(ParseDialogFilter(dialog.Filter)), multi_select_(dialog.Options & ofAllowMultiSelect) {
  SetCaption(dialog.Title.empty() ? QtText("QFileDialog", "Open") : dialog.Title);
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientWidth(560);
  SetClientHeight(400);
  Drives = new TDriveComboBox(this);
  Drives->SetBounds(10, 10, 220, 26);
  Folders = new TDirectoryListBox(this);
  Folders->SetBounds(10, 44, 220, 270);
  FileList = new TFileListBox(this);
  FileList->SetBounds(240, 10, 310, 304);
  NameLabel = new TLabel(this);
  NameLabel->SetCaption(QtText("QFileDialog", "File &name:"));
  NameLabel->SetBounds(10, 328, 110, 20);
  NameEdit = new TEdit(this);
  NameEdit->SetBounds(120, 324, 320, 26);
  OpenButton = new TButton(this);
  OpenButton->SetCaption(QtText("QFileDialog", "&Open"));
  OpenButton->SetBounds(450, 322, 100, 30);
  TypesLabel = new TLabel(this);
  TypesLabel->SetCaption(QtText("QFileDialog", "Files of type:"));
  TypesLabel->SetBounds(10, 366, 110, 20);
  Types = new TComboBox(this);
  Types->SetStyle(csDropDownList);
  Types->SetBounds(120, 362, 320, 26);
  CancelButton = new TButton(this);
  CancelButton->SetCaption(QtText("QPlatformTheme", "Cancel"));
  CancelButton->SetModalResult(mrCancel);
  CancelButton->SetBounds(450, 360, 100, 30);
  static_cast<QLabel*>(NameLabel->Widget())->setBuddy(NameEdit->Widget());

  ListOf(FileList)->setSelectionMode(multi_select_ ? QAbstractItemView::ExtendedSelection
                                                   : QAbstractItemView::SingleSelection);
  for (const TFilterEntry& entry : filters_) Types->Items().Add(entry.description);
  if (!filters_.empty())
    Types->SetItemIndex(dialog.FilterIndex >= 1 && dialog.FilterIndex <= static_cast<int>(filters_.size())
                            ? dialog.FilterIndex - 1
                            : 0);
  ShowFilter();
  OpenFolder(StartFolder(dialog));
  FolderShown();
  QObject::connect(ListOf(FileList), &QListWidget::itemSelectionChanged, [this] { ShowPicked(); });
  if (!dialog.FileName.empty()) PickFiles({ExtractFileName(dialog.FileName)});
  // Typing goes to the file name and replaces the one offered, as in every
  // file dialog.
  NameEdit->Widget()->setFocus();
  NameEdit->SelectAll();

  Drives->OnChange = [this](TObject*) { OpenFolder(Drives->Drive()); };
  Folders->OnChange = [this](TObject*) { FolderShown(); };
  Types->OnChange = [this](TObject*) { ShowFilter(); };
  OpenButton->OnClick = [this](TObject*) { ChooseTyped(); };
  QObject::connect(LineOf(NameEdit), &QLineEdit::returnPressed, [this] { ChooseTyped(); });
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), Widget());
  QObject::connect(escape, &QShortcut::activated, [this] { CancelButton->Click(); });
  // A double click or Enter on a file opens it with the others picked.
  QObject::connect(ListOf(FileList), &QListWidget::itemActivated, [this](QListWidgetItem* item) {
    item->setSelected(true);
    ChoosePicked();
  });
}

void TOpenDialogForm::OpenFolder(const std::string& folder) {
  try {
    Folders->SetDirectory(folder);
  } catch (const EInOutError&) {
    Drives->SetDrive(Folders->Directory());  // a folder that cannot be read changes nothing
  }
}

void TOpenDialogForm::FolderShown() {
  Drives->SetDrive(Folders->Directory());
  FileList->SetDirectory(Folders->Directory());
}

void TOpenDialogForm::ShowFilter() {
  std::string masks;
  if (const int index = Types->ItemIndex(); index >= 0 && index < static_cast<int>(filters_.size()))
    for (const std::string& mask : filters_[static_cast<size_t>(index)].masks)
      masks += (masks.empty() ? "" : ";") + mask;
  FileList->SetMask(masks.empty() ? "*" : masks);
}

void TOpenDialogForm::PickFiles(const std::vector<std::string>& names) {
  QListWidget* list = ListOf(FileList);
  list->clearSelection();
  for (int i = 0; i < FileList->Items().Count(); ++i)
    for (const std::string& name : names)
      if (FileList->Items()[i] == name) list->item(i)->setSelected(true);
}

void TOpenDialogForm::ChoosePicked() {
  const std::string& folder = FileList->Directory();
  const std::string prefix = folder.back() == '/' ? folder : folder + "/";
  std::vector<std::string> picked;
  QListWidget* list = ListOf(FileList);
  for (int i = 0; i < FileList->Items().Count(); ++i)
    if (list->item(i)->isSelected()) picked.push_back(prefix + FileList->Items()[i]);
  if (picked.empty()) return;  // nothing to open yet: the dialog stays
  chosen_ = std::move(picked);
  SetModalResult(mrOk);
}

void TOpenDialogForm::ShowPicked() {
  // The field shows the picked names as the list does ("a" "b" for several);
  // choosing them then takes the picked files' own bytes.
  QListWidget* list = ListOf(FileList);
  std::vector<std::string> names;
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->isSelected()) names.push_back(list->item(i)->text().toUtf8().toStdString());
  if (names.empty()) return;
  std::string text = names.size() == 1 ? names.front() : "";
  if (names.size() > 1)
    for (const std::string& name : names) text += (text.empty() ? "\"" : " \"") + name + "\"";
  NameEdit->SetText(text);
  // As the field holds it: a field of limited length keeps only the first
  // names of a long pick, which still stands for all the picked files.
  shown_picked_ = NameEdit->Text();
}

void TOpenDialogForm::ChooseTyped() {
  const std::string text = NameEdit->Text();
  if (text.empty() || text == shown_picked_) {
    ChoosePicked();
    return;
  }
  const std::vector<std::string> names = TypedNames(text);
  if (names.empty() || (names.size() > 1 && !multi_select_)) return;
  std::vector<std::string> paths;
  for (const std::string& name : names) paths.push_back(TypedPath(name, FileList->Directory()));
  if (paths.size() == 1 && DirectoryExists(paths.front())) {
    OpenFolder(paths.front());
    NameEdit->SetText("");
    return;
  }
  for (const std::string& path : paths)
    if (!FileExists(path)) {
      LineOf(NameEdit)->selectAll();  // no such file: the dialog stays for a new name
      return;
    }
  chosen_ = std::move(paths);
  SetModalResult(mrOk);
}
