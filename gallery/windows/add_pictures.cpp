// Adding pictures to the list, each with a blank comment.
#include "gallery/windows/main_window.h"

void TForm1::BitBtn1Click(TObject*) {
  if (!OpenPictureDialog1->Execute()) return;
  for (const std::string& path : OpenPictureDialog1->Files) {
    ListBox1->Items().Add(path);
    ListBox2->Items().Add(" ");  // comments stay aligned with pictures
  }
  ListBox1->SetItemIndex(ListBox1->Items().Count() - 1);
}
