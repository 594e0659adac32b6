/*
 * Shows a small stay-on-top dialog that asks for one folder name and creates that folder inside
 * the directory shown in Form2's directory list, then moves the list into it. Each showing clears
 * the name. OK checks it, creates the folder and hides the dialog; Cancel only hides it.
 */
#include "gallery/windows/new_folder_dialog.h"

#include <filesystem>
#include <system_error>

#include "gallery/common/language.h"
#include "gallery/windows/folder_picker.h"
#include "platform/forms/message_box.h"
#include "platform/forms/named_control.h"

TForm3* Form3 = nullptr;

namespace {

// One folder name: not empty, not "." or "..", and no way into another folder.
bool IsFolderName(const std::string& name) {
  // "a/b" is refused; "..." passes.
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

}  // namespace

TForm3::TForm3(TComponent* owner) : TForm(owner) {
  SetName("Form3");
  SetCaption("New Folder");
  SetBorderStyle(bsSizeToolWin);
  SetFormStyle(fsStayOnTop);
  SetPosition(poScreenCenter);
  SetClientWidth(300);
  SetClientHeight(108);
  Label1 = LabelAt(this, "Label1", "Name", 10, 12);
  Edit1 = Placed(MakeControl<TEdit>(this, "Edit1"), 10, 32, 280, 24);
  // OK reacts to Enter and Cancel to Escape, as default and cancel buttons.
  Button1 = Placed(MakeControl<TButton>(this, "Button1", "OK!"), 110, 68, 85, 30);
  Button2 = Placed(MakeControl<TButton>(this, "Button2", "Cancel"), 205, 68, 85, 30);
  Button1->SetDefault(true);
  Button2->SetCancel(true);
  Button1->OnClick = [this](TObject* s) { Button1Click(s); };
  Button2->OnClick = [this](TObject* s) { Button2Click(s); };
  OnShow = [this](TObject* s) { FormShow(s); };
}

void TForm3::FormShow(TObject*) {
  // Each opening asks for a new name: the last one would make a folder
  // inside the folder it made.
  Edit1->SetText("");
  Edit1->SelectAll();
  Edit1->SetFocus();
}

void TForm3::Button1Click(TObject*) {
  const std::string name = Edit1->Text();
  if (!IsFolderName(name)) {
    ShowMessage(InLanguage("Ein Ordnername darf nicht leer, \".\" oder \"..\" sein und kein \"/\" enthalten.",
                           "A folder name cannot be empty, \".\" or \"..\", nor hold a \"/\"."));
    return;  // the dialog stays open for a better name
  }
  TDirectoryListBox& folders = *Form2->DirectoryListBox1;
  const std::string parent = folders.Directory();
  // The root needs no extra slash: parent "/" with "x" gives "/x", and "/home" gives "/home/x".
  const std::string folder = parent == "/" ? "/" + name : parent + "/" + name;
  std::error_code error;
  // The error_code overload does not throw. It returns false when the folder already exists, so an
  // existing name also shows the error.
  if (!std::filesystem::create_directory(folder, error) || error)
    ShowMessage("Fehler beim erstellen des Verzeichnises.");
  else
    folders.SetDirectory(folder);
  // The list is refreshed and the dialog hidden whether or not the folder was made.
  folders.Update();
  Hide();
}

void TForm3::Button2Click(TObject*) { Hide(); }
