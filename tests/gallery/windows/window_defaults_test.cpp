/*
 * Checks what freshly made windows hold where the build run reads them. This covers the default
 * texts, the link choices, which check boxes start on or off, each up-down's range and associated
 * edit, the font list, and captions and modal results of several dialogs. It changes nothing and
 * relies only on the GalleryWindows fixture's setup.
 */
#include <gtest/gtest.h>

#include "gallery/windows/compress_progress.h"
#include "gallery/windows/font_dialog.h"
#include "gallery/windows/limits_dialog.h"
#include "gallery/windows/main_window.h"
#include "gallery/windows/overwrite_question.h"
#include "gallery/windows/pdf_ready_notice.h"
#include "tests/gallery/gallery_window_fixture.h"

namespace {

using WindowDefaults = GalleryWindows;

// What a fresh window holds where the build run reads it.
TEST_F(WindowDefaults, OptionsTheRunReads) {
  TForm1& f = *Form1;
  EXPECT_EQ(f.Edit4->Text(), "My Gallery");
  EXPECT_EQ(f.Edit9->Text(), "http://");
  EXPECT_EQ(f.ComboBox1->ItemIndex(), 0);
  // The two link options are expected with exactly these texts, spelling included.
  EXPECT_EQ(f.ComboBox1->Items().Lines(),
            (std::vector<std::string>{"Link To Orginal Picture", "No Link - Only Gallery"}));
  for (TCheckBox* on : {f.CheckBox3, f.CheckBox11, f.CheckBox12, f.CheckBox2, f.CheckBox4,
                        f.CheckBox5, f.CheckBox6, f.CheckBox1})
    EXPECT_TRUE(on->Checked()) << on->Name();
  for (TCheckBox* off : {f.CheckBox7, f.CheckBox8, f.CheckBox9, f.CheckBox10})
    EXPECT_FALSE(off->Checked()) << off->Name();
  // Each up-down with its lowest and highest value and the edit it drives. Edit8's range starts at
  // 0, Form11's at 10, the rest at 1.
  const struct {
    TUpDown* updown;
    int low, high;
    TEdit* edit;
  } bounds[] = {{f.UpDown1, 1, 100, f.Edit1},  {f.UpDown2, 1, 1000, f.Edit2},
                {f.UpDown3, 1, 1000, f.Edit3}, {f.UpDown4, 1, 10, f.Edit5},
                {f.UpDown5, 1, 20, f.Edit6},   {f.UpDown6, 0, 100, f.Edit8},
                {Form11->UpDown1, 10, 1000, Form11->Edit3}};
  for (const auto& b : bounds) {
    EXPECT_EQ(b.updown->Min(), b.low) << b.updown->Name();
    EXPECT_EQ(b.updown->Max(), b.high) << b.updown->Name();
    EXPECT_EQ(b.updown->Associate(), b.edit) << b.updown->Name();
  }
  EXPECT_EQ(Form7->ComboBox1->Items().Count(), 14);
  // No font is selected in a fresh window.
  EXPECT_EQ(Form7->ComboBox1->ItemIndex(), -1);
  EXPECT_EQ(Form13->Caption(), "Check Path");
  EXPECT_EQ(Form13->BitBtn1->ModalResult(), mrYes);
  EXPECT_EQ(Form20->BitBtn2->ModalResult(), mrCancel);
  EXPECT_EQ(Form10->Caption(), "Progress");
}

}  // namespace
