// The File menu's project entries: save and load a gallery project.
#include "gallery/windows/main_window.h"
#include "gallery/windows/project_file.h"
#include "platform/core/app_path.h"

void TForm1::Save1Click(TObject*) {
  SaveDialog1->Filter = "Tessera Thumbnails Files|*.tt2";
  SaveDialog1->InitialDir = AppPath();
  if (!SaveDialog1->Execute()) return;
  SaveProject(ProjectSaveName(SaveDialog1->FileName));
}

void TForm1::Load1Click(TObject*) {
  OpenDialog2->Filter = "Tessera Thumbnails Files|*.tt2;*.ttn";
  if (!OpenDialog2->Execute()) return;
  LoadChosenProject(OpenDialog2->FileName);
}
