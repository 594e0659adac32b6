// The build run's own layer, driven without any window: what it has to say
// and the program it starts reach a recording reporter, and no message box
// is ever asked for.

#include <gtest/gtest.h>

#include <stop_token>

#include "gallery/run/mail_body.h"
#include "gallery/run/mail_handoff.h"
#include "gallery/run/output_names.h"
#include "gallery/run/pdf_document_step.h"
#include "gallery/run/pdf_page_template.h"
#include "gallery/run/picture_job.h"
#include "handoff/mail_handoff_contract.h"
#include "pdf/report.h"
#include "platform/core/app_path.h"
#include "platform/core/files.h"
#include "tests/gallery/gallery_window_fixture.h"
#include "tests/gallery/recording_reporter.h"
#include "tests/gallery/test_pictures.h"
#include "tests/platform/forms/answerer_scope.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tools.h"

namespace {

class WindowlessRun : public GalleryState {
 protected:
  void SetUp() override {
    GalleryState::SetUp();
    SetAppPathOverride(dir.Folder());
  }
  void TearDown() override {
    EXPECT_TRUE(boxes.requests.empty()) << boxes.requests[0].text;
    SetAppPathOverride("");
    GalleryState::TearDown();
  }

  // Prepared as the run prepares it for its mode, else the test ends.
  TPreparedPicture Prepared(int index, bool full_size) {
    TPictureJob job;
    job.path = dir.File("pic" + std::to_string(index) + ".jpg");
    WriteTestJpeg(job.path, 64, 48);
    job.full_size_steps = job.keeps_full_size = full_size;
    job.thumbnail_percent = 50;
    job.writes_thumbnail = !full_size;
    TPreparedPicture picture = PreparePicture(job, std::stop_token{});
    EXPECT_FALSE(picture.failure) << index;
    return picture;
  }

  testing_support::TempDir dir;
  TRecordingReporter reporter;
  AnswererScope boxes{[](const TModalRequest&) { return Result(IDOK); }};
};

// An e-mail gallery of two pictures, step by step as the run takes them:
// the folder cleared, each picture prepared and its thumbnail handed off,
// the body written, the mail sender started; then a start that fails.
TEST_F(WindowlessRun, EmailGalleryHandedOffAndTheSenderStarted) {
  ForceDirectories(MailFolder());
  WriteFileBytes(MailThumbnailFileName(AppPath(), 5, false), "old");
  ClearMailFolder();
  TMailBody body({}, 3);
  for (int i = 0; i < 2; ++i) {
    const TPreparedPicture picture = Prepared(i, false);
    WriteFileBytes(MailThumbnailFileName(AppPath(), i, picture.is_gif), picture.thumbnail);
    body.AddPicture(i, picture.is_gif, std::nullopt);
  }
  WriteMailBody(body.Text());
  StartMailSender(body.Pictures(), reporter, reporter);

  EXPECT_FALSE(FileExists(MailThumbnailFileName(AppPath(), 5, false)));
  EXPECT_EQ(handoff::ThumbnailPaths(MailFolder(), 2),
            std::vector<std::string>({MailFolder() + "th_0.jpg", MailFolder() + "th_1.jpg"}));
  EXPECT_EQ(ReadJpegFacts(MailFolder() + "th_1.jpg").width, 31);
  EXPECT_NE(ReadFileBytes(MailFolder() + "index.html").find("<img src=cid:th_1.jpg>"), std::string::npos);
  EXPECT_EQ(reporter.started,
            (std::vector<TShellAction>{{TShellAction::StartProgram, MailFolder() + "mailorix", {"2"}, MailFolder()}}));
  EXPECT_TRUE(reporter.messages.empty());

  reporter.starts = false;
  StartMailSender(2, reporter, reporter);
  ASSERT_EQ(reporter.messages.size(), 1u);
  EXPECT_NE(reporter.messages[0].find(MailFolder() + "mailorix"), std::string::npos) << reporter.messages[0];
}

// A PDF document of two prepared pictures; then one that cannot be written,
// which the report says through the reporter.
TEST_F(WindowlessRun, PdfDocumentWrittenAndAFailedWriteReported) {
  REQUIRE_TOOL("pdfinfo");
  TPdfDocumentWindow window;
  ForceDirectories(dir.File("PDFIMAGES"));
  for (int i = 0; i < 2; ++i) {
    const TPreparedPicture picture = Prepared(i, true);
    window.Pictures.push_back(PdfPictureFileName(AppPath(), i, picture.is_gif));
    WriteFileBytes(window.Pictures.back(), picture.full_size);
  }
  std::string target = dir.File("galerie");
  window.RunSaveDialog = [&target](std::string& name) {
    name = target;
    return true;
  };
  TPReport report;
  TPdfPageTemplate page_template;
  EXPECT_TRUE(WriteGalleryDocument(report, page_template, window, reporter));
  const auto info = testing_support::RunTool({"pdfinfo", dir.File("galerie.pdf")});
  EXPECT_NE(info.output.find("Pages:           2\n"), std::string::npos) << info.output;
  EXPECT_TRUE(reporter.messages.empty());

  target = dir.File("no such folder/galerie");
  EXPECT_FALSE(WriteGalleryDocument(report, page_template, window, reporter));
  ASSERT_EQ(reporter.messages.size(), 1u);
  EXPECT_EQ(reporter.messages[0].rfind("Die Datei kann nicht erstellt werden.", 0), 0u) << reporter.messages[0];
  EXPECT_TRUE(reporter.started.empty());
}

}  // namespace
