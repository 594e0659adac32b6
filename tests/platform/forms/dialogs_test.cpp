/*
 * Checks the parser for filter strings and the file, colour and font dialogs. Each Execute sends
 * its request to the AnswererScope in force, which keeps the requests in call order and returns
 * the answer that sets the dialog's result and fields.
 */
#include <gtest/gtest.h>

#include "platform/forms/dialogs.h"
#include "tests/platform/forms/answerer_scope.h"

TEST(DialogFilter, ReadsDescriptionsAndMaskLists) {
  EXPECT_EQ(ParseDialogFilter("Text|*.a;*.b|Text2|*.c"),
            (std::vector<TFilterEntry>{{"Text", {"*.a", "*.b"}}, {"Text2", {"*.c"}}}));
  EXPECT_EQ(ParseDialogFilter("TXT|*.txt|Alle|*.*"),
            (std::vector<TFilterEntry>{{"TXT", {"*.txt"}}, {"Alle", {"*.*"}}}));
  EXPECT_EQ(ParseDialogFilter("PDF Dateien|*.pdf"), (std::vector<TFilterEntry>{{"PDF Dateien", {"*.pdf"}}}));
  // An empty filter and a description with no mask part both give no entries.
  EXPECT_TRUE(ParseDialogFilter("").empty());
  EXPECT_TRUE(ParseDialogFilter("no masks").empty());
}

TEST(FileDialogs, GiveTheAnswerersFiles) {
  TOpenDialog open;
  open.Filter = "JPG-Dateien|*.jpg";
  open.Options = ofAllowMultiSelect;
  AnswererScope answerer([](const TModalRequest& request) {
    // The result depends on the kind, so the later save dialog in this test is cancelled and the
    // open dialog is accepted, though both answers carry the files.
    TModalAnswer answer = Result(request.kind == TModalKind::mkOpenDialog ? mrOk : mrCancel);
    answer.files = {"/pics/a b.JPG", "/pics/c.jpg"};
    return answer;
  });
  ASSERT_TRUE(open.Execute());
  EXPECT_EQ(open.Files, (std::vector<std::string>{"/pics/a b.JPG", "/pics/c.jpg"}));
  // FileName takes the first of the chosen files.
  EXPECT_EQ(open.FileName, "/pics/a b.JPG");
  EXPECT_EQ(answerer.requests.at(0).filter, "JPG-Dateien|*.jpg");
  EXPECT_TRUE(answerer.requests.at(0).multi_select);

  TSaveDialog save;
  save.FileName = "default.pdf";
  EXPECT_FALSE(save.Execute()) << "cancelled";
  // On a cancel the preset FileName is kept. It still reached the answerer as the second request,
  // index 1.
  EXPECT_EQ(save.FileName, "default.pdf");
  EXPECT_EQ(answerer.requests.at(1).kind, TModalKind::mkSaveDialog);
  EXPECT_EQ(answerer.requests.at(1).file_name, "default.pdf");
}

TEST(FileDialogs, ColourAndFontDialogsTakeTheAnswer) {
  AnswererScope answerer([](const TModalRequest&) {
    TModalAnswer answer = Result(mrOk);
    answer.color = clRed;
    answer.font.SetName("Verdana");
    return answer;
  });
  TColorDialog colour;
  ASSERT_TRUE(colour.Execute());
  EXPECT_EQ(colour.Color, clRed);
  TFontDialog font;
  ASSERT_TRUE(font.Execute());
  EXPECT_EQ(font.Font.Name(), "Verdana");
}
