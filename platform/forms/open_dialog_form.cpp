#include "platform/forms/open_dialog_form.h"

#include <QListWidget>
#include <filesystem>

#include "platform/core/exceptions.h"
#include "platform/core/files.h"

namespace {

QListWidget* ListOf(TFileListBox* box) { return static_cast<QListWidget*>(box->Widget()); }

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
  SetCaption(dialog.Title.empty() ? "Open" : dialog.Title);
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientWidth(560);
  SetClientHeight(400);
  Drives = new TDriveComboBox(this);
  Drives->SetBounds(10, 10, 220, 26);
  Folders = new TDirectoryListBox(this);
  Folders->SetBounds(10, 44, 220, 306);
  FileList = new TFileListBox(this);
  FileList->SetBounds(240, 10, 310, 340);
  Types = new TComboBox(this);
  Types->SetStyle(csDropDownList);
  Types->SetBounds(10, 362, 320, 26);
  OpenButton = new TButton(this);
  OpenButton->SetCaption("Open");
  OpenButton->SetBounds(340, 360, 100, 30);
  CancelButton = new TButton(this);
  CancelButton->SetCaption("Cancel");
  CancelButton->SetModalResult(mrCancel);
  CancelButton->SetBounds(450, 360, 100, 30);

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
  if (!dialog.FileName.empty()) PickFiles({ExtractFileName(dialog.FileName)});

  Drives->OnChange = [this](TObject*) { OpenFolder(Drives->Drive()); };
  Folders->OnChange = [this](TObject*) { FolderShown(); };
  Types->OnChange = [this](TObject*) { ShowFilter(); };
  OpenButton->OnClick = [this](TObject*) { ChoosePicked(); };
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
