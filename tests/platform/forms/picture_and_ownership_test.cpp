#include <gtest/gtest.h>

#include "platform/forms/buttons.h"
#include "platform/forms/edits.h"
#include "platform/forms/form.h"
#include "platform/forms/screen.h"
#include "platform/forms/static_controls.h"
#include "platform/graphics/bitmap.h"
#include "tests/support/temp_dir.h"

using testing_support::TempDir;

TEST(ImageControl, ShowsAPictureLoadedFromAFile) {
  TempDir dir;
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf24bit);
  bitmap.SetSize(30, 20);
  bitmap.SaveToFile(dir.File("p.bmp"));
  TForm form;
  auto* image = new TImage(&form);
  image->SetStretch(true);
  image->Picture().LoadFromFile(dir.File("p.bmp"));
  EXPECT_EQ(image->Picture().Width(), 30);
  image->Picture().SetGraphic(nullptr);  // cleared: shows nothing
  EXPECT_EQ(image->Picture().Graphic(), nullptr);

  auto* button = new TBitBtn(&form);
  button->Glyph().LoadFromFile(dir.File("p.bmp"));
  EXPECT_EQ(button->Glyph().Width(), 30);
}

TEST(Ownership, ControlsGoWithTheirOwnerWhateverTheOrderOfMaking) {
  // The edit is made before the panel it is put on, so the panel's widget
  // takes the edit's widget with it before the edit itself is freed.
  auto* form = new TForm;
  auto* edit = new TEdit(form);
  auto* panel = new TPanel(form);
  edit->SetParent(panel);
  auto* button = new TButton(form);
  delete button;  // freed early: leaves its owner
  EXPECT_EQ(form->ComponentCount(), 2);
  delete form;  // checked by the sanitizer build
}

TEST(ScreenCursor, StandsInForEveryControlsCursorUntilDefault) {
  Screen().SetCursor(crHourGlass);
  EXPECT_EQ(Screen().Cursor(), crHourGlass);
  Screen().SetCursor(crDefault);
  EXPECT_EQ(Screen().Cursor(), crDefault);
}
