#include "gallery/windows/main_window.h"

#include "gallery/run/destination_folder.h"
#include "gallery/windows/named_control.h"

TForm1* Form1 = nullptr;

namespace {

TTabSheet* Page(TPageControl* pages, const char* name, const char* caption) {
  TTabSheet* page = MakeControl<TTabSheet>(pages, name, caption);
  page->SetPageControl(pages);
  return page;
}

}  // namespace

TForm1::TForm1(TComponent* owner) : TForm(owner) {
  SetName("Form1");
  SetCaption("Mosaikum - www.mosaikum.example");
  SetClientWidth(625);
  SetClientHeight(425);
  SetBorderStyle(bsToolWindow);
  SetBorderIcons(biMinimize);
  SetFormStyle(fsStayOnTop);
  SetPosition(poScreenCenter);

  PageControl1 = MakeControl<TPageControl>(this, "PageControl1");
  TabSheet1 = Page(PageControl1, "TabSheet1", "Select Pictures");
  TabSheet4 = Page(PageControl1, "TabSheet4", "Text / HTML-Extendet Code");
  TabSheet2 = Page(PageControl1, "TabSheet2", "Create Gallery");
  TabSheet5 = Page(PageControl1, "TabSheet5", "Create E-Mail Gallery");
  TabSheet6 = Page(PageControl1, "TabSheet6", "Create Thumbnails");
  TabSheet8 = Page(PageControl1, "TabSheet8", "Mosaikum");
  TabSheet2->SetTabVisible(false);
  TabSheet6->SetTabVisible(false);

  Panel1 = MakeControl<TPanel>(TabSheet2, "Panel1");
  Panel1->SetVisible(false);
  RadioButton3 = MakeControl<TRadioButton>(Panel1, "RadioButton3", "Web");
  RadioButton4 = MakeControl<TRadioButton>(Panel1, "RadioButton4", "E-Mail");
  RadioButton5 = MakeControl<TRadioButton>(Panel1, "RadioButton5", "Thumbs");
  RadioButton10 = MakeControl<TRadioButton>(Panel1, "RadioButton10", "app");
  RadioButton3->SetChecked(true);

  ListBox1 = MakeControl<TListBox>(TabSheet1, "ListBox1");
  ListBox2 = MakeControl<TListBox>(TabSheet1, "ListBox2");
  ListBox2->SetVisible(false);
  CheckBox11 = MakeControl<TCheckBox>(TabSheet1, "CheckBox11", "Gallery");
  CheckBox12 = MakeControl<TCheckBox>(TabSheet1, "CheckBox12");
  CheckBox12->SetVisible(false);
  CheckBox2 = MakeControl<TCheckBox>(TabSheet1, "CheckBox2", "E-Mail");
  for (TCheckBox* box : {CheckBox11, CheckBox12, CheckBox2}) box->SetChecked(true);
  OpenPictureDialog1 = MakeControl<TOpenPictureDialog>(this, "OpenPictureDialog1");
  OpenPictureDialog1->Filter =
      "Alle gültigen Formate|*.jpg;*.jpeg;*.bmp;*.wmf;*.emf;*.gif|JPG|*.jpg|JPEG|*.jpeg|BMP|*.bmp|"
      "WMF|*.wmf|EMF|*.emf|GIF|*.gif";
  OpenPictureDialog1->Options |= ofAllowMultiSelect;

  RadioButton1 = MakeControl<TRadioButton>(TabSheet2, "RadioButton1", "% Relative to Orginal-Size");
  RadioButton2 = MakeControl<TRadioButton>(TabSheet2, "RadioButton2", "Fixed Size (Pix)");
  UpDown1 = MakeNumberField(TabSheet2, Edit1, "Edit1", "UpDown1", 1, 100, 20);
  UpDown2 = MakeNumberField(TabSheet2, Edit2, "Edit2", "UpDown2", 1, 1000, 100);
  UpDown3 = MakeNumberField(TabSheet2, Edit3, "Edit3", "UpDown3", 1, 1000, 100);
  Edit4 = MakeControl<TEdit>(TabSheet2, "Edit4", "My Gallery");
  UpDown4 = MakeNumberField(TabSheet2, Edit5, "Edit5", "UpDown4", 1, 10, 3);
  UpDown5 = MakeNumberField(TabSheet2, Edit6, "Edit6", "UpDown5", 1, 20, 3);
  ComboBox1 = MakeControl<TComboBox>(TabSheet2, "ComboBox1");
  ComboBox1->Items().Add("Link To Orginal Picture");
  ComboBox1->Items().Add("No Link - Only Gallery");
  ComboBox1->SetItemIndex(0);
  CheckBox3 = MakeControl<TCheckBox>(TabSheet2, "CheckBox3", "Show Picture Infos");
  CheckBox3->SetChecked(true);
  CheckBox7 = MakeControl<TCheckBox>(TabSheet2, "CheckBox7");
  Label24 = MakeControl<TLabel>(TabSheet2, "Label24", "Slide Show    in Sec:");
  UpDown6 = MakeNumberField(TabSheet2, Edit8, "Edit8", "UpDown6", 0, 100, 10);
  CheckBox8 = MakeControl<TCheckBox>(TabSheet2, "CheckBox8", "In Specially Window");
  CheckBox9 = MakeControl<TCheckBox>(TabSheet2, "CheckBox9", "Internet Optimizes");
  CheckBox10 = MakeControl<TCheckBox>(TabSheet2, "CheckBox10", "Http-Link To Page:");
  Edit9 = MakeControl<TEdit>(TabSheet2, "Edit9", "http://");
  CheckBox1 = MakeControl<TCheckBox>(TabSheet2, "CheckBox1");
  CheckBox1->SetChecked(true);
  CheckBox1->SetVisible(false);
  Label2 = MakeControl<TLabel>(TabSheet2, "Label2", DefaultDestinationFolder());
  Label2->SetVisible(false);
  ProgressBar1 = MakeControl<TProgressBar>(TabSheet2, "ProgressBar1");
  Image31 = MakeControl<TImage>(TabSheet2, "Image31");

  Memo3 = MakeControl<TMemo>(TabSheet4, "Memo3");
  Memo4 = MakeControl<TMemo>(TabSheet4, "Memo4");
  Memo5 = MakeControl<TMemo>(TabSheet4, "Memo5");
  CheckBox4 = MakeControl<TCheckBox>(TabSheet4, "CheckBox4", "Into Index");
  CheckBox5 = MakeControl<TCheckBox>(TabSheet4, "CheckBox5", "Into Gallery");
  CheckBox6 = MakeControl<TCheckBox>(TabSheet4, "CheckBox6", "Insert Full Picture");
  for (TCheckBox* box : {CheckBox4, CheckBox5, CheckBox6}) box->SetChecked(true);

  RadioButton6 = MakeControl<TRadioButton>(TabSheet5, "RadioButton6", "% Relative to Orginal-Size");
  RadioButton7 = MakeControl<TRadioButton>(TabSheet5, "RadioButton7", "Fixed Size (Pix)");
  UpDown7 = MakeNumberField(TabSheet5, Edit11, "Edit11", "UpDown7", 1, 100, 20);
  UpDown8 = MakeNumberField(TabSheet5, Edit12, "Edit12", "UpDown8", 1, 1000, 100);
  UpDown9 = MakeNumberField(TabSheet5, Edit13, "Edit13", "UpDown9", 1, 1000, 100);
  Edit14 = MakeControl<TEdit>(TabSheet5, "Edit14", "My Gallery");
  UpDown10 = MakeNumberField(TabSheet5, Edit15, "Edit15", "UpDown10", 1, 10, 3);
  ProgressBar2 = MakeControl<TProgressBar>(TabSheet5, "ProgressBar2");
  RadioButton8 = MakeControl<TRadioButton>(TabSheet6, "RadioButton8", "% Relative to Orginal-Size");
  RadioButton9 = MakeControl<TRadioButton>(TabSheet6, "RadioButton9", "Fixed Size (Pix)");
  UpDown11 = MakeNumberField(TabSheet6, Edit16, "Edit16", "UpDown11", 1, 100, 20);
  UpDown12 = MakeNumberField(TabSheet6, Edit17, "Edit17", "UpDown12", 1, 1000, 100);
  UpDown13 = MakeNumberField(TabSheet6, Edit18, "Edit18", "UpDown13", 1, 1000, 100);
  ProgressBar3 = MakeControl<TProgressBar>(TabSheet6, "ProgressBar3");
  for (TEdit* mirror : {Edit11, Edit12, Edit13, Edit16, Edit17, Edit18}) mirror->SetReadOnly(true);
  // Fixed thumbnail size on every page.
  for (TRadioButton* fixed : {RadioButton2, RadioButton7, RadioButton9}) fixed->SetChecked(true);

  Edit22 = MakeControl<TEdit>(TabSheet8, "Edit22");
  Edit23 = MakeControl<TEdit>(TabSheet8, "Edit23");
  Edit24 = MakeControl<TEdit>(TabSheet8, "Edit24");
  RadioButton13 = MakeControl<TRadioButton>(TabSheet8, "RadioButton13",
                        "Pictures Automatic Compressed With Following Rules:");
  RadioButton14 = MakeControl<TRadioButton>(TabSheet8, "RadioButton14", "Do Not Compress");
  RadioButton13->SetChecked(true);
  Edit25 = MakeControl<TEdit>(TabSheet8, "Edit25");
  Edit26 = MakeControl<TEdit>(TabSheet8, "Edit26");
  Edit27 = MakeControl<TEdit>(TabSheet8, "Edit27");
  ProgressBar5 = MakeControl<TProgressBar>(TabSheet8, "ProgressBar5");
  SaveDialog5 = MakeControl<TSaveDialog>(this, "SaveDialog5");
  SaveDialog5->Filter = "PDF Dateien|*.pdf";
  PReport1.SetFileName("default.pdf");
  PReport1.SetUseOutlines(false);

  MainMenu1 = MakeControl<TMainMenu>(this, "MainMenu1");
  Animation1 = MakeControl<TMenuItem>(this, "Animation1", "Animation");
  AnAus1 = MakeControl<TMenuItem>(this, "AnAus1", "Sound Effects");
  Color1 = MakeControl<TMenuItem>(this, "Color1", "Color Effects");
  for (TMenuItem* effect : {AnAus1, Color1}) {
    effect->SetChecked(true);
    Animation1->Add(effect);
  }
  MainMenu1->Items()->Add(Animation1);
  SetMenu(MainMenu1);
  PageControl1->SetActivePage(TabSheet1);
}
