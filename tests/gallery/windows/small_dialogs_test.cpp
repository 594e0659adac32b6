/*
 * Drives the program's small windows through the GalleryWindows fixture: the limits dialog, the
 * colour and font preview, the head editor, the background picture dialog, the questions and
 * notices, and the cancel button of a run. Each test sets texts on the global forms, clicks
 * buttons or sends keys, then checks visibility, captions and the shared globals. Modal requests
 * go to a replaceable answerer, which either records them in asked or acts on the dialog itself
 * while it is modal. Several tests put back the globals and texts they changed, such as TextColor,
 * BackgroundColor and the size edit, so later tests start from the same state.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "gallery/common/build_state.h"
#include "gallery/common/html_color.h"
#include "gallery/common/language.h"
#include "gallery/windows/background_dialog.h"
#include "gallery/windows/build_progress.h"
#include "gallery/windows/copyright_dialog.h"
#include "gallery/windows/folder_picker.h"
#include "gallery/windows/gallery_ready_notice.h"
#include "gallery/windows/font_dialog.h"
#include "gallery/windows/head_editor.h"
#include "gallery/windows/limits_dialog.h"
#include "gallery/windows/main_window.h"
#include "gallery/windows/new_folder_dialog.h"
#include "gallery/windows/overwrite_question.h"
#include "gallery/windows/pdf_ready_notice.h"
#include "gallery/windows/save_question.h"
#include "platform/core/exceptions.h"
#include "platform/core/files.h"
#include "tests/gallery/gallery_window_fixture.h"
#include "tests/gallery/test_pictures.h"
#include "tests/platform/forms/user_input.h"

namespace fs = std::filesystem;

namespace {

using SmallDialogs = GalleryWindows;

// The checks run height, then width, then size, and only the first bad field is reported: in the
// second case both height and width are bad, yet only height is named; 1.5 is refused as a size,
// so a whole number is needed.
TEST_F(SmallDialogs, LimitsAreCheckedInOrderAndCopiedOnlyWhenAllAreNumbers) {
  TForm1& f = *Form1;
  const struct {
    const char *height, *width, *size;
    const char* message;  // empty: accepted
  } cases[] = {{"400", "abc", "150", "kein gültiger Wert in Weite"},
               {"", "x", "y", "kein gültiger Wert in Höhe"},
               {"400", "600", "1.5", "kein gültiger Wert in Dateigröße"},
               {"480", "640", "200", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    // Every copy edit starts as old, so a refused case can show that nothing at all was copied.
    for (TEdit* copy : {f.Edit19, f.Edit20, f.Edit21, f.Edit22, f.Edit23, f.Edit24}) copy->SetText("old");
    Form11->Show();
    Form11->Edit1->SetText(c.height);
    Form11->Edit2->SetText(c.width);
    Form11->Edit3->SetText(c.size);
    // Only the messages from this click are counted.
    asked.clear();
    Form11->BitBtn1->Click();
    if (*c.message) {
      ASSERT_EQ(asked.size(), 1u);
      EXPECT_EQ(asked[0].text, c.message);
      EXPECT_TRUE(Form11->Visible());
      // One edit of each copied triple is enough to see that a refusal copies nothing.
      EXPECT_EQ(f.Edit22->Text(), "old");
      EXPECT_EQ(f.Edit19->Text(), "old");
    } else {
      EXPECT_TRUE(asked.empty());
      EXPECT_FALSE(Form11->Visible());
      const std::vector<std::string> copied = {f.Edit19->Text(), f.Edit20->Text(), f.Edit21->Text(),
                                               f.Edit22->Text(), f.Edit23->Text(), f.Edit24->Text()};
      // The accepted values land twice, in Edit19 to Edit21 and again in Edit22 to Edit24, each
      // triple as height, width, size.
      EXPECT_EQ(copied, (std::vector<std::string>{"480", "640", "200", "480", "640", "200"}));
    }
  }
  // Leaves the dialog closed for the tests that follow.
  Form11->Hide();
}

// A typed hex value with BitBtn4 or BitBtn5 only tries a colour on Memo1; TextColor and
// BackgroundColor change only through BitBtn1 and BitBtn2, which also write the chosen colour back
// as hex.
TEST_F(SmallDialogs, ColourButtonsSetThePageColoursAndHexOnlyThePreview) {
  TForm7& d = *Form7;
  d.Edit4->SetText(ColorToHtml(clRed));
  d.BitBtn4->Click();
  EXPECT_EQ(d.Memo1->Font().Color(), clRed);
  EXPECT_EQ(d.TextColor, clBlack);
  d.Edit5->SetText("#0000FF");
  d.BitBtn5->Click();
  EXPECT_EQ(d.Memo1->Color(), RGB(0, 0, 255));
  EXPECT_EQ(d.BackgroundColor, clWhite);

  const TColor green = RGB(0, 128, 0);
  // Answers the colour request with OK and green, so RGB(0, 128, 0) comes back as #008000 in the
  // hex edits.
  SetModalAnswerer([&](const TModalRequest& request) {
    asked.push_back(request);
    TModalAnswer reply;
    reply.modal_result = mrOk;
    reply.color = green;
    return reply;
  });
  d.BitBtn1->Click();
  EXPECT_EQ(d.TextColor, green);
  EXPECT_EQ(d.Memo1->Font().Color(), green);
  EXPECT_EQ(d.Edit4->Text(), "#008000");
  d.BitBtn2->Click();
  EXPECT_EQ(d.BackgroundColor, green);
  EXPECT_EQ(d.Edit5->Text(), "#008000");

  // With Cancel the chosen colour stays as it was.
  SetModalAnswerer([](const TModalRequest&) {
    TModalAnswer cancel;
    cancel.modal_result = mrCancel;
    return cancel;
  });
  d.BitBtn1->Click();
  EXPECT_EQ(d.TextColor, green);

  // A language switch shows the colours chosen again, over a tried one.
  d.Edit4->SetText(ColorToHtml(clRed));
  d.BitBtn4->Click();
  // Marking the language as not applied makes the main window's timer apply it again, which
  // redraws the preview from TextColor and BackgroundColor and drops the red that was only tried.
  SetLanguageApplied(false);
  Form1->Timer1Timer(nullptr);
  EXPECT_EQ(d.Memo1->Color(), green);
  EXPECT_EQ(d.Memo1->Font().Color(), green);
  EXPECT_EQ(d.Edit4->Text(), "#008000");
  EXPECT_EQ(d.Edit5->Text(), "#008000");
  EXPECT_EQ(d.TextColor, green);
  // Put back the defaults checked at the start, for later tests.
  d.TextColor = clBlack;
  d.BackgroundColor = clWhite;
}

// The preview takes a font only when an item is chosen in ComboBox1; typed text alone leaves it.
TEST_F(SmallDialogs, FontNameAndSizesGoToThePreview) {
  TForm7& d = *Form7;
  d.ComboBox1->SetItemIndex(d.ComboBox1->Items().IndexOf("Courier New"));
  d.ComboBox1->SetText("Courier New");
  EXPECT_EQ(d.Memo1->Font().Name(), "Courier New");
  EXPECT_EQ(d.ComboBox1->Font().Name(), "Courier New");
  // A language switch leaves the chosen font in the box and the preview;
  // with none chosen the box shows its caption, the preview the pages' font.
  d.ComboBox1->SetText("Arial");  // typed, not chosen
  EXPECT_EQ(d.Memo1->Font().Name(), "Courier New");
  Form1->Deutsch1->Click();
  Form1->Timer1Timer(nullptr);
  EXPECT_EQ(d.ComboBox1->Text(), "Courier New");
  EXPECT_EQ(d.Memo1->Font().Name(), "Courier New");
  // With no item chosen, the English switch shows the box's caption and Verdana in the preview.
  d.ComboBox1->SetItemIndex(-1);
  Form1->English1->Click();
  Form1->Timer1Timer(nullptr);
  EXPECT_EQ(d.ComboBox1->Text(), "Fonts");
  EXPECT_EQ(d.Memo1->Font().Name(), "Verdana");
  d.Edit2->SetText("20");
  // The up-down steps the size in Edit2 by one, 20 to 21, and the preview follows.
  d.UpDown2->ClickButton(btNext);
  EXPECT_EQ(d.Memo1->Font().Size(), 21);
  d.Edit3->SetText("abc");
  // A size that is not a number reaches the caller as EConvertError; Edit3 is then set back to 12.
  EXPECT_THROW(d.SizeClick(d.Edit3), EConvertError);
  d.Edit3->SetText("12");
}

// Image51 opens Form14 with HtmlHead; Button2 closes it and drops the edit, Button1 saves the
// text, CR LF line breaks included, and closes it too.
TEST_F(SmallDialogs, HeadEditorKeepsTheTextOnlyOnSave) {
  const std::string before = HtmlHead;
  Form1->Image51->Click();
  EXPECT_TRUE(Form14->Visible());
  EXPECT_EQ(Form14->Memo1->Text(), before);
  Form14->Memo1->SetText("<head><title>x</title></head>");
  Form14->Button2->Click();
  EXPECT_FALSE(Form14->Visible());
  EXPECT_EQ(HtmlHead, before);
  Form1->Image51->Click();
  Form14->Memo1->SetText("<head>\r\n<title>x</title>\r\n</head>");
  Form14->Button1->Click();
  EXPECT_EQ(HtmlHead, "<head>\r\n<title>x</title>\r\n</head>");
  EXPECT_FALSE(Form14->Visible());
}

// BitBtn1 asks for a JPG file and shows its path in Label1 and the picture in Image1; a file that
// does not load, or a cancelled request, leaves both as they were, and BitBtn2 clears them.
TEST_F(SmallDialogs, BackgroundPictureIsLoadedClearedOrLeftAsItWas) {
  TForm6& d = *Form6;
  WriteTestJpeg(dir.File("sky.jpg"), 30, 20);
  WriteFileBytes(dir.File("bad.jpg"), "nothing");
  std::vector<std::string> files = {dir.File("sky.jpg")};
  // Hands back whatever files holds; an empty list answers Cancel.
  SetModalAnswerer([&](const TModalRequest& request) {
    asked.push_back(request);
    TModalAnswer reply;
    reply.modal_result = files.empty() ? mrCancel : mrOk;
    reply.files = files;
    return reply;
  });
  d.BitBtn1->Click();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].filter, "JPG-Dateien|*.jpg");
  EXPECT_EQ(d.Label1->Caption(), dir.File("sky.jpg"));
  EXPECT_EQ(d.Image1->Picture().Width(), 30);
  files = {dir.File("bad.jpg")};
  // The handler is called directly so its exception lands in this catch; what matters is that the
  // caption keeps the last good file.
  try {
    d.BitBtn1Click(nullptr);
  } catch (const Exception&) {
  }
  EXPECT_EQ(d.Label1->Caption(), dir.File("sky.jpg"));
  files.clear();
  d.BitBtn1->Click();
  EXPECT_EQ(d.Label1->Caption(), dir.File("sky.jpg"));
  d.BitBtn2->Click();
  EXPECT_EQ(d.Label1->Caption(), "");
  EXPECT_EQ(d.Image1->Picture().Graphic(), nullptr);
  d.Show();
  d.BitBtn3->Click();
  EXPECT_FALSE(d.Visible());
}

// Yes and No of Form8 carry mrYes and mrNo, and the OK buttons of Form9 and Form7 close their
// dialogs.
TEST_F(SmallDialogs, QuestionsAndOkButtonsGiveTheirResults) {
  EXPECT_EQ(Form8->Button1->ModalResult(), mrYes);
  EXPECT_EQ(Form8->Button2->ModalResult(), mrNo);
  EXPECT_EQ(Form8->Label1->Caption(), "Save Gallery Settings?");  // the English table's, applied at start
  // While Form8 is modal the answerer presses Yes itself, so ShowModal returns what that button
  // set.
  answer = [](const TModalRequest&) {
    Form8->Button1->Click();
    return mrNone;  // the button's result stands
  };
  EXPECT_EQ(Form8->ShowModal(), mrYes);
  EXPECT_EQ(Form2->BitBtn2->ModalResult(), mrOk);
  for (auto [dialog, ok] : {std::pair<TForm*, TBitBtn*>{Form9, Form9->BitBtn2}, {Form7, Form7->BitBtn3}}) {
    dialog->Show();
    ok->Click();
    EXPECT_FALSE(dialog->Visible()) << dialog->Name();
  }
}

// In the questions and notices Enter presses the button that confirms, with
// the focus on no button, and Escape closes them as their close box does.
TEST_F(SmallDialogs, EnterConfirmsAndEscapeClosesTheQuestionsAndNotices) {
  // Return and the keypad's Enter both give the confirming result; Escape gives mrCancel.
  const struct {
    TForm* dialog;
    TModalResult confirmed;
  } cases[] = {{Form20, mrOk}, {Form4, mrOk}, {Form13, mrYes}, {Form8, mrYes}};
  for (const auto& c : cases) {
    for (const auto& [pressed, expected] : {std::pair{Qt::Key_Return, c.confirmed}, {Qt::Key_Enter, c.confirmed},
                                            {Qt::Key_Escape, mrCancel}}) {
      SCOPED_TRACE(c.dialog->Caption() + " " + std::to_string(pressed));
      // The lambda captures a plain copy, since a structured binding cannot be captured before
      // C++20.
      const Qt::Key key = pressed;
      answer = [&c, key](const TModalRequest&) {
        UserKeyIn(*c.dialog, key);
        return mrNone;  // what the key did stands
      };
      EXPECT_EQ(c.dialog->ShowModal(), expected);
      // Each ShowModal starts from a hidden dialog.
      c.dialog->Hide();
    }
  }
}

// Escape closes the limits dialog and the folder picker without their
// action; Enter presses the limits dialog's OK.
TEST_F(SmallDialogs, EnterAndEscapeInTheLimitsDialogAndTheFolderPicker) {
  TForm1& f = *Form1;
  f.Edit22->SetText("old");
  Form11->Show();
  Form11->Edit1->SetText("480");
  // With the focus in an edit, the keys reach the form rather than a button.
  Form11->Edit1->SetFocus();
  UserKeyIn(*Form11, Qt::Key_Escape);
  EXPECT_FALSE(Form11->Visible());
  EXPECT_EQ(f.Edit22->Text(), "old");
  EXPECT_EQ(Form11->Edit1->Text(), "400") << "put back as it opened";
  Form11->Show();
  Form11->Edit1->SetText("480");
  // Return runs OK's check and copy, so 480 reaches Edit22.
  UserKeyIn(*Form11, Qt::Key_Return);
  EXPECT_FALSE(Form11->Visible());
  EXPECT_EQ(f.Edit22->Text(), "480");

  SetStartBuild(false);  // Ok! would start the run
  UserKeyIn(*Form2, Qt::Key_Escape);
  EXPECT_FALSE(Form2->Visible());
}

// BitBtn1 clears ContinueBuild, hides Form12 and sets the main bar from 2 of 3 back to 0.
TEST_F(SmallDialogs, CancelDuringARunStopsAfterThePictureAndResetsTheBar) {
  ListPictures(3, 64, 48);
  Form1->ProgressBar1->SetMax(3);
  Form1->ProgressBar1->SetPosition(2);
  SetContinueBuild(true);
  Form12->Show();
  Form12->BitBtn1->Click();
  EXPECT_FALSE(ContinueBuild);
  EXPECT_FALSE(Form12->Visible());
  EXPECT_EQ(Form1->ProgressBar1->Position(), 0);
}

}  // namespace
