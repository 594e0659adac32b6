#include "gallery/windows/background_dialog.h"

#include "gallery/windows/caption_tables.h"
#include "platform/forms/named_control.h"

TForm6* Form6 = nullptr;

TForm6::TForm6(TComponent* owner) : TForm(owner) {
  SetName("Form6");
  SetCaption("Select Background Picture");
  SetBorderStyle(bsToolWindow);
  SetFormStyle(fsStayOnTop);  // over the main window, which stays on top
  SetColor(clWhite);
  SetPosition(poScreenCenter);
  SetClientWidth(360);
  SetClientHeight(316);
  Image1 = Placed(MakeControl<TImage>(this, "Image1"), 10, 10, 340, 220);
  Image1->SetStretch(true);
  Image1->SetColor(RGB(236, 238, 241));
  Label1 = Placed(MakeControl<TLabel>(this, "Label1"), 10, 240, 340, 24);
  Label1->SetAutoSize(false);
  BitBtn1 = Placed(MakeControl<TBitBtn>(this, "BitBtn1", English(kBackgroundCaptions, "BitBtn1")), 10, 274, 130, 32);
  BitBtn2 = Placed(MakeControl<TBitBtn>(this, "BitBtn2", English(kBackgroundCaptions, "BitBtn2")), 148, 274, 90, 32);
  BitBtn3 = Placed(MakeControl<TBitBtn>(this, "BitBtn3", "OK"), 260, 274, 90, 32);
  OpenPictureDialog1 = MakeControl<TOpenPictureDialog>(this, "OpenPictureDialog1");
  OpenPictureDialog1->Filter = "JPG-Dateien|*.jpg";
  BitBtn1->OnClick = [this](TObject* s) { BitBtn1Click(s); };
  BitBtn2->OnClick = [this](TObject* s) { BitBtn2Click(s); };
  BitBtn3->OnClick = [this](TObject* s) { BitBtn3Click(s); };
  BitBtn3->SetDefault(true);
  SetCloseOnEscape(true);  // as the close box: a picture loaded or cleared is put back
  OnShow = [this](TObject*) {
    opening_path_ = Label1->Caption();
    opening_picture_.Assign(Image1->Picture());
  };
  OnClose = [this](TObject*, TCloseAction&) {
    Label1->SetCaption(opening_path_);
    Image1->Picture().Assign(opening_picture_);
  };
}

void TForm6::BitBtn1Click(TObject*) {
  if (!OpenPictureDialog1->Execute()) return;
  const std::string path = OpenPictureDialog1->FileName;
  Image1->Picture().LoadFromFile(path);  // a file that cannot be read changes nothing
  Label1->SetCaption(path);  // a project keeps the path and loads the picture from it
}

void TForm6::BitBtn2Click(TObject*) {
  Label1->SetCaption("");
  Image1->Picture().SetGraphic(nullptr);
}

void TForm6::BitBtn3Click(TObject*) { Hide(); }
