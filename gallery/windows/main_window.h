#pragma once

#include <string>

#include "platform/forms/buttons.h"
#include "platform/forms/dialogs.h"
#include "platform/forms/edits.h"
#include "platform/forms/form.h"
#include "platform/forms/list_controls.h"
#include "platform/forms/menus.h"
#include "platform/forms/page_control.h"
#include "platform/forms/range_controls.h"
#include "platform/forms/static_controls.h"
#include "pdf/report.h"

// The main wizard window: its option controls, the picture list and the
// build run. The controls' names are the interface that the build run, the
// project file and the dialogs read and write.
class TForm1 : public TForm {
 public:
  explicit TForm1(TComponent* owner = nullptr);

  TPageControl* PageControl1;
  TTabSheet* TabSheet1;  // "Select Pictures"
  TTabSheet* TabSheet4;  // "Text / HTML-Extendet Code"
  TTabSheet* TabSheet2;  // "Create Gallery"
  TTabSheet* TabSheet5;  // "Create E-Mail Gallery"
  TTabSheet* TabSheet6;  // "Create Thumbnails"
  TTabSheet* TabSheet8;  // "Mosaikum"

  // Output mode: exactly one of the four is checked.
  TPanel* Panel1;
  TRadioButton* RadioButton3;   // web gallery
  TRadioButton* RadioButton4;   // e-mail gallery
  TRadioButton* RadioButton5;   // thumbnails only
  TRadioButton* RadioButton10;  // gallery document in PDF

  // Picture list and comments.
  TListBox* ListBox1;
  TListBox* ListBox2;
  TCheckBox* CheckBox11;
  TCheckBox* CheckBox12;
  TCheckBox* CheckBox2;
  TOpenPictureDialog* OpenPictureDialog1;

  // Thumbnail size, HTML and full-picture options.
  TRadioButton* RadioButton1;
  TRadioButton* RadioButton2;
  TEdit* Edit1;
  TUpDown* UpDown1;
  TEdit* Edit2;
  TUpDown* UpDown2;
  TEdit* Edit3;
  TUpDown* UpDown3;
  TEdit* Edit4;
  TEdit* Edit5;
  TUpDown* UpDown4;
  TEdit* Edit6;
  TUpDown* UpDown5;
  TComboBox* ComboBox1;
  TCheckBox* CheckBox3;
  TCheckBox* CheckBox7;
  TLabel* Label24;
  TEdit* Edit8;
  TUpDown* UpDown6;
  TCheckBox* CheckBox8;
  TCheckBox* CheckBox9;
  TCheckBox* CheckBox10;
  TEdit* Edit9;
  TCheckBox* CheckBox1;
  TLabel* Label2;  // destination folder, ending in "/"
  TProgressBar* ProgressBar1;
  TImage* Image31;  // Start

  // Extra texts.
  TMemo* Memo3;
  TMemo* Memo4;
  TMemo* Memo5;
  TCheckBox* CheckBox4;
  TCheckBox* CheckBox5;
  TCheckBox* CheckBox6;

  // Mirrors on the e-mail and thumbnails pages.
  TRadioButton* RadioButton6;
  TRadioButton* RadioButton7;
  TEdit* Edit11;
  TUpDown* UpDown7;
  TEdit* Edit12;
  TUpDown* UpDown8;
  TEdit* Edit13;
  TUpDown* UpDown9;
  TEdit* Edit14;
  TEdit* Edit15;
  TUpDown* UpDown10;
  TProgressBar* ProgressBar2;
  TRadioButton* RadioButton8;
  TRadioButton* RadioButton9;
  TEdit* Edit16;
  TUpDown* UpDown11;
  TEdit* Edit17;
  TUpDown* UpDown12;
  TEdit* Edit18;
  TUpDown* UpDown13;
  TProgressBar* ProgressBar3;

  // The gallery document page.
  TEdit* Edit22;
  TEdit* Edit23;
  TEdit* Edit24;
  TRadioButton* RadioButton13;
  TRadioButton* RadioButton14;
  TEdit* Edit25;
  TEdit* Edit26;
  TEdit* Edit27;
  TProgressBar* ProgressBar5;
  TSaveDialog* SaveDialog5;
  TPReport PReport1;

  TMainMenu* MainMenu1;
  TMenuItem* Animation1;
  TMenuItem* AnAus1;  // "Sound Effects"
  TMenuItem* Color1;  // "Color Effects"

  // The build run: turns the picture list into the gallery of the output mode.
  void BitBtn2Click(TObject* Sender);
  // Adds pictures chosen in the picture dialog, each with a blank comment.
  void BitBtn1Click(TObject* Sender);
  // Writes the web gallery's start.html into `Folder`: links to the gallery
  // pages of `Count` pictures at `PerRow` x `Rows` to a page.
  void indexprint(int PerRow, int Rows, const std::string& Folder, int Count);
};

extern TForm1* Form1;
