// Entries whose work belongs to windows and files still to come: the
// project file. Until it
// exists these entries do nothing.
#include "gallery/windows/main_window.h"

void TForm1::Save1Click(TObject*) {}

void TForm1::Load1Click(TObject*) {}
