// Entries whose work belongs to windows and files still to come: the
// project file, the settings file with the caption tables, and the picture
// editor. Until they exist these entries do nothing.
#include "gallery/windows/main_window.h"

void TForm1::Save1Click(TObject*) {}

void TForm1::Load1Click(TObject*) {}

void TForm1::SetLang(const std::string&) {}

void TForm1::SaveSettings() {}

void TForm1::Rotation1Click(TObject*) {}

void TForm1::BrightnessHelligkeit1Click(TObject*) {}

void TForm1::Kontrast1Click(TObject*) {}

void TForm1::ColorsFarben1Click(TObject*) {}
