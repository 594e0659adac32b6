#pragma once

#include "platform/forms/buttons.h"
#include "platform/forms/folder_lists.h"
#include "platform/forms/form.h"
#include "platform/forms/static_controls.h"

// The destination-folder picker of the web gallery and thumbnails modes.
class TForm2 : public TForm {
 public:
  explicit TForm2(TComponent* owner = nullptr);

  TLabel* Label1;
  TDriveComboBox* DriveComboBox1;
  TDirectoryListBox* DirectoryListBox1;
  TStaticText* StaticText1;  // the current folder
  TBitBtn* BitBtn1;          // "Create New Folder"
  TBitBtn* BitBtn2;          // "Ok!"

  void BitBtn1Click(TObject* Sender);
  void BitBtn2Click(TObject* Sender);
  void DriveComboBox1Change(TObject* Sender);
  void DirectoryListBox1Change(TObject* Sender);
};

extern TForm2* Form2;
