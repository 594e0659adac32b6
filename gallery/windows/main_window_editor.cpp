// The entries of the "Edit Picture.." menu: each opens the picture editor
// on the selected entry for its effect.
#include "gallery/windows/main_window.h"
#include "gallery/windows/picture_editor.h"

namespace {

void OpenPictureEditor(TForm1& form, TEditorEffect effect) {
  if (form.EditablePicture()) Form17->EditEntry(form.ListBox1->ItemIndex(), effect);
}

}  // namespace

void TForm1::Rotation1Click(TObject*) { OpenPictureEditor(*this, efRotation); }

void TForm1::BrightnessHelligkeit1Click(TObject*) { OpenPictureEditor(*this, efBrightness); }

void TForm1::Kontrast1Click(TObject*) { OpenPictureEditor(*this, efContrast); }

void TForm1::ColorsFarben1Click(TObject*) { OpenPictureEditor(*this, efColors); }
