// The build run's own layer, driven without any window: what it has to say
// and the program it starts reach a recording reporter, and no message box
// is ever asked for.

#include <gtest/gtest.h>

#include <stop_token>

#include "gallery/run/mail_body.h"
#include "gallery/run/mail_handoff.h"
#include "gallery/run/output_names.h"
#include "gallery/run/picture_job.h"
#include "handoff/mail_handoff_contract.h"
#include "platform/core/app_path.h"
#include "platform/core/files.h"
#include "tests/gallery/gallery_window_fixture.h"
#include "tests/gallery/recording_reporter.h"
#include "tests/gallery/test_pictures.h"
#include "tests/platform/forms/answerer_scope.h"
#include "tests/support/temp_dir.h"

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
    TPictureJob job;
    job.path = dir.File("pic" + std::to_string(i) + ".jpg");
    WriteTestJpeg(job.path, 64, 48);
    job.thumbnail_percent = 50;
    job.writes_thumbnail = true;
    const TPreparedPicture picture = PreparePicture(job, std::stop_token{});
    ASSERT_FALSE(picture.failure);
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

}  // namespace
