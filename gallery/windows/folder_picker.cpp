/*
 * Builds the destination-folder picker: a drive box and a directory list kept in step, a static
 * text that echoes the current folder, a button that opens the new-folder dialog, and Ok!, which
 * starts the build. The picker first opens on the program's folder. Ok! hides the picker, writes
 * the chosen folder with a trailing slash into the main window's Label2 and calls RunBuild, but
 * only while StartBuild is set.
 */
#include "gallery/windows/folder_picker.h"

#include "gallery/common/language.h"
#include "gallery/windows/caption_tables.h"
#include "gallery/windows/main_window.h"
#include "gallery/windows/new_folder_dialog.h"
#include "platform/core/app_path.h"
#include "platform/core/exceptions.h"
#include "platform/forms/message_box.h"
#include "platform/forms/named_control.h"

TForm2* Form2 = nullptr;

TForm2::TForm2(TComponent* owner) : TForm(owner) {
  SetName("Form2");
  SetCaption("Select Directory / Zielorder auswählen..");
  SetBorderStyle(bsDialog);
  SetFormStyle(fsStayOnTop);
  SetPosition(poScreenCenter);
  SetClientWidth(420);
  SetClientHeight(392);
  Label1 = Placed(MakeControl<TLabel>(this, "Label1"), 10, 8, 400, 36);
  Label1->SetAutoSize(false);
  Label1->SetWordWrap(true);
  Label1->SetCaption("Select Gallary Destination / Wohin soll die Galerie gespeichert werden?:");
  DriveComboBox1 = Placed(MakeControl<TDriveComboBox>(this, "DriveComboBox1"), 10, 50, 400, 26);
  DirectoryListBox1 = Placed(MakeControl<TDirectoryListBox>(this, "DirectoryListBox1"), 10, 82, 400, 232);
  StaticText1 = Placed(MakeControl<TStaticText>(this, "StaticText1"), 10, 320, 400, 24);
  StaticText1->SetBorderStyle(sbsSunken);
  BitBtn1 = Placed(MakeControl<TBitBtn>(this, "BitBtn1", English(kFolderPickerCaptions, "BitBtn1")), 10, 352, 190, 30);
  BitBtn2 = Placed(MakeControl<TBitBtn>(this, "BitBtn2", "Ok!"), 310, 352, 100, 30);
  BitBtn2->SetModalResult(mrOk);
  BitBtn2->SetDefault(true);
  SetCloseOnEscape(true);

  // The picker opens where the program keeps its galleries.
  try {
    // If AppPath raises EInOutError, the list keeps its starting directory, and the drive box and
    // the text below follow whatever folder it holds.
    DirectoryListBox1->SetDirectory(AppPath());
  } catch (const EInOutError&) {
    // stays where it started
  }
  // The drive box is set from the list's folder, so both show the same drive from the start.
  DriveComboBox1->SetDrive(DirectoryListBox1->Directory());
  StaticText1->SetCaption(DirectoryListBox1->Directory());

  BitBtn1->OnClick = [this](TObject* s) { BitBtn1Click(s); };
  BitBtn2->OnClick = [this](TObject* s) { BitBtn2Click(s); };
  DriveComboBox1->OnChange = [this](TObject* s) { DriveComboBox1Change(s); };
  // A click and a change both refresh StaticText1 with the folder now selected.
  DirectoryListBox1->OnClick = DirectoryListBox1->OnChange = [this](TObject* s) { DirectoryListBox1Change(s); };
}

void TForm2::BitBtn1Click(TObject*) {
  // Back from the new folder, Return confirms the picker rather than asking
  // for another new folder.
  BitBtn2->SetFocus();
  // Show does not wait for the new-folder dialog, so this handler returns at once.
  Form3->Show();
}

void TForm2::BitBtn2Click(TObject*) {
  // Unless StartBuild is set, this handler neither hides the picker nor starts a run.
  if (!StartBuild) return;
  Hide();
  const std::string& folder = DirectoryListBox1->Directory();
  // The root already ends in a slash: "/home/pics" becomes "/home/pics/", while "/" stays "/".
  Form1->Label2->SetCaption(folder == "/" ? folder : folder + "/");
  Form1->RunBuild();
}

void TForm2::DriveComboBox1Change(TObject*) {
  // The index is remembered so that a drive that is not ready can be undone: the list goes back to
  // its old entry, and the drive box goes back to the list's folder.
  const int remembered = DirectoryListBox1->ItemIndex();
  try {
    DirectoryListBox1->SetDrive(DriveComboBox1->Drive());
  } catch (const Exception&) {
    ShowMessage(InLanguage("Das Laufwerk ist nicht bereit!", "The drive is not ready!"));
    DirectoryListBox1->SetItemIndex(remembered);
    DriveComboBox1->SetDrive(DirectoryListBox1->Directory());
  }
  // The list is redrawn in both outcomes.
  DirectoryListBox1->Update();
}

void TForm2::DirectoryListBox1Change(TObject*) { StaticText1->SetCaption(DirectoryListBox1->Directory()); }
