/*
 * Tests the PDF build started by the main window's BitBtn2 in PDF mode. The fixture lists two
 * pictures with captions, fills the title, author and date fields, and installs a modal answerer
 * that records every request in `asked`. Each test then checks the order of dialogs through
 * `Kinds()`, and inspects the written document with the poppler tools. A final test saves limits
 * into a project, reloads it in fresh windows and checks that the build uses them.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "gallery/windows/limits_dialog.h"
#include "gallery/windows/main_window.h"
#include "gallery/windows/project_file.h"
#include "gallery/windows/pdf_ready_notice.h"
#include "gallery/common/language.h"
#include "platform/core/files.h"
#include "tests/support/desktop_opener.h"
#include "tests/gallery/gallery_window_fixture.h"
#include "tests/support/tools.h"

using testing_support::RunTool;

namespace {

// PDF mode with two pictures and their comments; the save dialog answers
// with `save_as` (none: cancelled) and the end notice with `notice`.
class PdfBuildRun : public GalleryWindows {
 protected:
  void SetUp() override {
    GalleryWindows::SetUp();
    ListPictures(2, 64, 48);
    Form1->ListBox2->Items().Assign({"Dom", "Rhein"});
    Form1->RadioButton10->SetChecked(true);
    Form1->CheckBox11->SetChecked(true);
    Form1->Edit26->SetText("K\xC3\xB6ln");
    Form1->Edit25->SetText("Anna");
    Form1->Edit27->SetText("12.12.2026");
    // Requests are appended in the order they arrive, so `asked[i]` and `Kinds()` follow the run's
    // dialog sequence. With `save_as` empty, the save dialog falls through to the last branch and
    // gets mrOk with no file, which the cancel test shows counts as cancelled.
    SetModalAnswerer([this](const TModalRequest& request) {
      asked.push_back(request);
      TModalAnswer reply;
      if (request.kind == TModalKind::mkSaveDialog && !save_as.empty()) {
        reply.modal_result = mrOk;
        reply.files = {save_as};
      } else if (request.form == Form20) {
        reply.modal_result = notice;
      } else {
        reply.modal_result = mrOk;
      }
      return reply;
    });
  }

  std::vector<TModalKind> Kinds() const {
    std::vector<TModalKind> kinds;
    for (const TModalRequest& r : asked) kinds.push_back(r.kind);
    return kinds;
  }

  // The name has no extension; the first test finds the document at "galerie.pdf", so the build
  // appends it.
  std::string save_as = dir.File("galerie");
  // NoticeAnsweredNoOpensNothing sets this to 2 and expects no shell call, so only the other
  // answer leads to opening the document.
  int notice = 1;
};

TEST_F(PdfBuildRun, DocumentTakesTheWindowsTextsAndCaptions) {
  REQUIRE_TOOL("pdfinfo");
  REQUIRE_TOOL("pdftotext");
  Form1->BitBtn2Click(nullptr);
  ASSERT_EQ(Kinds(), (std::vector<TModalKind>{TModalKind::mkSaveDialog, TModalKind::mkForm}));
  EXPECT_EQ(asked[0].filter, "PDF Dateien|*.pdf");
  EXPECT_EQ(asked[1].form, Form20);
  auto text = RunTool({"pdftotext", dir.File("galerie.pdf"), "-"});
  EXPECT_NE(text.output.find("Dom"), std::string::npos) << text.output;
  EXPECT_NE(text.output.find("Rhein"), std::string::npos) << text.output;
  auto info = RunTool({"pdfinfo", "-enc", "UTF-8", dir.File("galerie.pdf")});
  // pdfinfo pads each label to a fixed column, so whole lines are matched. The title comes from
  // Edit26, the keywords from Edit27 with a "Datum: " prefix, and the two pages match the two
  // listed pictures.
  for (const char* line : {"Pages:           2\n", "Title:           K\xC3\xB6ln\n", "Keywords:        Datum: 12.12.2026\n",
                           "Page size:       74 x 98 pts\n"})
    EXPECT_NE(info.output.find(line), std::string::npos) << line << info.output;
  // After a finished build the progress bar is back at 0 and the page control is enabled again.
  EXPECT_EQ(Form1->ProgressBar5->Position(), 0);
  EXPECT_TRUE(Form1->PageControl1->Enabled());
}

TEST_F(PdfBuildRun, NoticeAnsweredNoOpensNothing) {
  notice = 2;
  Form1->BitBtn2Click(nullptr);
  EXPECT_TRUE(FileExists(dir.File("galerie.pdf")));
  EXPECT_TRUE(shell.empty());
}

TEST_F(PdfBuildRun, CancelledSaveDialogWritesNoDocumentAndShowsNoNotice) {
  save_as.clear();
  Form1->BitBtn2Click(nullptr);
  EXPECT_EQ(Kinds(), std::vector<TModalKind>{TModalKind::mkSaveDialog});
  EXPECT_TRUE(FileExists(dir.File("PDFIMAGES/1.jpg")));  // the prepared pictures stay
  EXPECT_TRUE(FindFiles(dir.Folder(), "*.pdf").empty());
  EXPECT_TRUE(shell.empty());
}

TEST_F(PdfBuildRun, DocumentThatCannotBeWrittenGetsTheMessageAndNoNotice) {
  // The folder "fehlt" is never created, so writing the document fails.
  save_as = dir.File("fehlt/galerie.pdf");
  Form1->BitBtn2Click(nullptr);
  ASSERT_EQ(Kinds(), (std::vector<TModalKind>{TModalKind::mkSaveDialog, TModalKind::mkMessageBox}));
  // `rfind` with position 0 checks only that the message starts with this text.
  EXPECT_EQ(asked[1].text.rfind("Die Datei kann nicht erstellt werden.", 0), 0u);
  EXPECT_TRUE(shell.empty());
  EXPECT_FALSE(Form1->PReport1.IsOpen());
}

// "Anzeigen" on a desktop with no PDF viewer: the opener finds no program,
// and the user learns that the document could not be opened, and where it is.
TEST_F(PdfBuildRun, AnzeigenWithoutAViewerSaysWhereTheDocumentIs) {
  // Recording is switched off so the open request reaches the DesktopOpener set up in "bin".
  SetShellRecorder(nullptr);
  ForceDirectories(dir.File("bin"));
  testing_support::DesktopOpener opener(dir.File("bin"), 3);
  for (const char* language : {"eng", "ger"}) {
    SCOPED_TRACE(language);
    SetLanguage(language);
    // Cleared for each language so that indices 0 to 2 refer to this pass only.
    asked.clear();
    Form1->BitBtn2Click(nullptr);
    ASSERT_EQ(Kinds(), (std::vector<TModalKind>{TModalKind::mkSaveDialog, TModalKind::mkForm, TModalKind::mkMessageBox}));
    EXPECT_EQ(opener.Asked(), "file://" + dir.File("galerie.pdf"));
    const std::string& text = asked[2].text;
    EXPECT_NE(text.find(dir.File("galerie.pdf")), std::string::npos) << text;
    // The German text is split into two literals because the hex escape would otherwise swallow
    // the hex digits "ff" that follow it.
    EXPECT_NE(text.find(*language == 'e' ? "could not be opened" : "konnte nicht ge\xC3\xB6" "ffnet werden"), std::string::npos)
        << text;
  }
}

// Limits set with OK and saved, the program started again in PDF mode,
// the project loaded: the PDF page shows the loaded limits and Start builds
// with them, not with the ones the page showed before the load.
TEST_F(PdfBuildRun, ALoadedProjectsLimitsAreShownAndUsed) {
  REQUIRE_TOOL("pdfimages");
  Form1->ListBox1->Items().Clear();
  Form1->ListBox2->Items().Clear();
  ListPictures(2, 400, 300);
  Form1->CheckBox9->SetChecked(true);
  Form11->Edit1->SetText("100");
  Form11->Edit2->SetText("120");
  Form11->Edit3->SetText("300");
  Form11->BitBtn1Click(nullptr);
  SaveProject(dir.File("limits.tt2"));

  FreshWindows();
  ShowMainWindowInPdfMode();
  // Before the load the field still shows its earlier value, so the later check proves the load
  // replaced it.
  ASSERT_EQ(Form1->Edit22->Text(), "400");
  LoadProject(dir.File("limits.tt2"));
  const std::vector<std::string> shown = {Form1->Edit22->Text(), Form1->Edit23->Text(), Form1->Edit24->Text()};
  EXPECT_EQ(shown, (std::vector<std::string>{"100", "120", "300"}));

  // Unlike BitBtn2, this start is expected to write galerie.pdf with no save dialog answered here.
  Form1->Image31Click(nullptr);
  ASSERT_TRUE(FileExists(dir.File("galerie.pdf")));
  const auto images = RunTool({"pdfimages", "-list", dir.File("galerie.pdf")});
  int pictures = 0;
  std::istringstream lines(images.output);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::string page, number, type;
    int width = 0, height = 0;
    // `pdfimages -list` rows run page, number, type, width, height; header and rule lines fail to
    // parse or are not "image" and are skipped. The 400 x 300 pictures must fit within 120 x 100,
    // the values set in Edit2 and Edit1.
    if (!(fields >> page >> number >> type >> width >> height) || type != "image") continue;
    ++pictures;
    EXPECT_LE(width, 120) << line;
    EXPECT_LE(height, 100) << line;
  }
  EXPECT_EQ(pictures, 2) << images.output;
}

}  // namespace
