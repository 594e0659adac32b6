#pragma once

#include <string>
#include <vector>

#include "platform/forms/buttons.h"
#include "platform/forms/dialogs.h"
#include "platform/forms/edits.h"
#include "platform/forms/folder_lists.h"
#include "platform/forms/form.h"
#include "platform/forms/list_controls.h"
#include "platform/forms/static_controls.h"

// The open dialog's window, built on the layer's own folder and file lists,
// which hold names as bytes: a file whose name is not valid UTF-8 is listed
// (shown with replacement characters) and chosen with its exact bytes. Qt's
// file dialog holds names as text and never lists such a file. A name typed
// into the file-name field (or several as "a" "b") is taken within the folder
// shown unless absolute; a typed folder is opened, a missing file refused.
class TOpenDialogForm : public TForm {
 public:
  // Shows the dialog's starting folder (or the one of its file name, else the
  // working folder) with the files of its chosen filter.
  explicit TOpenDialogForm(const TOpenDialog& dialog);

  // The picked files as full paths, in list order, once Open was pressed.
  const std::vector<std::string>& Chosen() const { return chosen_; }
  // The chosen filter, from 1.
  int FilterIndex() const { return Types->ItemIndex() + 1; }
  // Picks the files of the list with these names (nothing else).
  void PickFiles(const std::vector<std::string>& names);

  TDriveComboBox* Drives;
  TDirectoryListBox* Folders;
  TFileListBox* FileList;
  TLabel* NameLabel;
  TEdit* NameEdit;
  TLabel* TypesLabel;
  TComboBox* Types;
  TButton* OpenButton;
  TButton* CancelButton;

 private:
  void OpenFolder(const std::string& folder);
  void FolderShown();
  void ShowFilter();
  void ShowPicked();
  void ChoosePicked();
  void ChooseTyped();

  std::vector<TFilterEntry> filters_;
  bool multi_select_;
  std::vector<std::string> chosen_;
  std::string shown_picked_;  // the field's text as the picked files left it
};
