#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QProcess>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "gallery/common/build_state.h"
#include "gallery/run/mail_body.h"
#include "gallery/run/mail_handoff.h"
#include "gallery/windows/build_progress.h"
#include "gallery/windows/mail_sender_watch.h"
#include "gallery/windows/main_window.h"
#include "gallery/windows/run_reporting.h"
#include "handoff/mail_folder_lock.h"
#include "handoff/mail_handoff_contract.h"
#include "platform/core/exceptions.h"
#include "platform/core/files.h"
#include "platform/forms/form.h"
#include "platform/messages/pumped_wait.h"
#include "platform/shell/started_program.h"
#include "tests/gallery/gallery_window_fixture.h"
#include "tests/handoff/sender_elsewhere.h"

namespace {

// E-mail mode with the page options the tests change put back afterwards.
class MailHandoff : public GalleryWindows {
 protected:
  void SetUp() override {
    GalleryWindows::SetUp();
    Form1->RadioButton4->SetChecked(true);
    saved_heading_ = Form1->Edit4->Text();
    saved_comments_ = Form1->CheckBox2->Checked();
    saved_extras_ = Form1->CheckBox5->Checked();
  }
  void TearDown() override {
    Form1->Edit4->SetText(saved_heading_);
    Form1->CheckBox2->SetChecked(saved_comments_);
    Form1->CheckBox5->SetChecked(saved_extras_);
    for (TMemo* memo : {Form1->Memo3, Form1->Memo4, Form1->Memo5}) memo->Lines().Clear();
    GalleryWindows::TearDown();
  }

  std::string Mail(const std::string& name) const { return dir.Folder() + "OutMail/" + name; }
  std::string Thumbnail(int i) const { return Mail("th_" + std::to_string(i) + ".jpg"); }
  // Start in e-mail mode, in both languages.
  void StartSaysToCloseTheSenderFirst() {
    for (const bool german : {false, true}) {
      asked.clear();
      SetLanguage(german ? "deu" : "eng");
      Form1->Image31Click(nullptr);
      ASSERT_EQ(MessageBoxes().size(), 1u);
      EXPECT_NE(MessageBoxes()[0].text.find(german ? "Mail-Programm ist noch geöffnet" : "mail sender is still open"),
                std::string::npos)
          << MessageBoxes()[0].text;
    }
  }
  std::vector<TModalRequest> MessageBoxes() const {
    std::vector<TModalRequest> boxes;
    for (const TModalRequest& r : asked)
      if (r.kind == TModalKind::mkMessageBox) boxes.push_back(r);
    return boxes;
  }

 private:
  std::string saved_heading_;
  bool saved_comments_ = true;
  bool saved_extras_ = true;
};

size_t Occurrences(const std::string& text, const std::string& piece) {
  size_t count = 0;
  for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++count;
  return count;
}

TEST_F(MailHandoff, GalleriesOfThePartsSizes) {
  const struct {
    const char* name;
    int pictures;
    int cancel_after;  // 0: not cancelled
    int handed_off;
    int rows;
    int padding;
  } cases[] = {
      {"5 at 3: two rows, one padding cell", 5, 0, 5, 2, 1},
      {"3 at 3: one full row", 3, 0, 3, 1, 0},
      {"cancelled after 2 of 5", 5, 2, 2, 1, 1},
      {"empty list", 0, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Form1->ListBox1->Items().Clear();
    Form1->ListBox2->Items().Clear();
    asked.clear();
    shell.clear();
    // Leftovers of a larger earlier gallery beside the mail sender's own files.
    ForceDirectories(Mail(""));
    for (const char* old : {"th_0.jpg", "th_6.jpg", "th_7.gif", "TH_8.JPG", "index.html", "kto.dat",
                            "mailorix", "notes.txt"})
      WriteFileBytes(Mail(old), "old");
    // A cancel is seen after a whole picture.
    ListPictures(c.pictures, 64, 48);
    if (c.cancel_after) CancelOnceWritten(Thumbnail(c.cancel_after - 1));
    Form1->BitBtn2Click(nullptr);

    for (const char* old : {"th_6.jpg", "th_7.gif", "TH_8.JPG"}) EXPECT_FALSE(FileExists(Mail(old))) << old;
    for (const char* other : {"kto.dat", "mailorix", "notes.txt"})
      EXPECT_EQ(ReadFileBytes(Mail(other)), "old") << other;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(FileExists(Thumbnail(i)), i < c.handed_off) << i;
    if (c.pictures == 0) {
      ASSERT_EQ(asked.size(), 1u);
      EXPECT_EQ(asked[0].text, "No pictures found in list. You go one step back!");
      // Clearing takes the old body too: it pointed at thumbnails now gone.
      EXPECT_FALSE(FileExists(Mail("index.html")));
      EXPECT_TRUE(shell.empty());
      continue;
    }
    const std::string body = ReadFileBytes(Mail("index.html"));
    EXPECT_EQ(Occurrences(body, "<img src=cid:th_"), static_cast<size_t>(c.handed_off));
    for (int i = 0; i < c.handed_off; ++i)
      EXPECT_NE(body.find("<img src=cid:th_" + std::to_string(i) + ".jpg>"), std::string::npos) << i;
    EXPECT_EQ(Occurrences(body, "</tr><tr>"), static_cast<size_t>(c.rows - 1));
    EXPECT_EQ(Occurrences(body, "<td></td>"), static_cast<size_t>(c.padding));
    EXPECT_TRUE(asked.empty()) << asked[0].text;
    EXPECT_EQ(shell, (std::vector<TShellAction>{{TShellAction::StartProgram, Mail("mailorix"),
                                                 {std::to_string(c.handed_off)}, Mail("")}}));
  }
}

// The whole body of a small gallery, byte for byte: the font window's
// defaults, the extra texts, comments with an umlaut (one byte in the file)
// and with characters outside ISO-8859-1, the euro sign too (character
// references, as the declared charset needs).
TEST_F(MailHandoff, BodyOfASmallGallery) {
  ListPictures(2, 64, 48);
  Form1->ListBox2->Items().SetStrings(0, "K\xC3\xA4hne am See");
  Form1->ListBox2->Items().SetStrings(1, "\xCE\xA9 Omega \xE2\x82\xAC" "5");
  Form1->Edit4->SetText("Ferien");
  Form1->Memo3->Lines().SetText("oben");
  Form1->Memo4->Lines().SetText("unten");
  Form1->Memo5->Lines().SetText("Fu\xC3\x9F");
  Form1->BitBtn2Click(nullptr);

  const std::string expected =
      "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\r\n"
      "<html>\r\n"
      "\r\n<head>\r\n"
      "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">\r\n"
      "<meta name=\"generator\" content=\"TESSERA THUMBNAILS\">\r\n"
      "<meta name=\"keywords\" content=\"TesseraThumbnails\">\r\n"
      "</head>\r\n"
      "\r\n"
      "<style type=\"text/css\">\r\n"
      ".ub {font-family:Verdana;font-size:14}\r\n"
      ".pi {font-family:Verdana;font-size:9}\r\n"
      ".tx {font-family:Verdana;font-size:12}\r\n"
      "</style>\r\n"
      "<body  bgcolor=#FFFFFF text=#000000 alink=#000000 vlink=#000000 link=#000000>\r\n"
      "<center>\r\n"
      "<font class=tx>\r\noben\r\n</font>\r\n"
      "<p>\r\n"
      "<font class=ub>\r\n"
      "<b>Ferien</b>\r\n"
      "<p>\r\n"
      "<font class=tx>\r\nunten\r\n</font>\r\n"
      "</font>\r\n"
      "<p>\r\n"
      "<table><tr>"
      "<td><img src=cid:th_0.jpg><p><center><font class=pi>K\xE4hne am See&#160;</font></center><p></td>\r\n"
      "<td><img src=cid:th_1.jpg><p><center><font class=pi>&#937; Omega &#8364;5&#160;</font></center><p></td>\r\n"
      "<td></td>"
      "</tr></table><p><center><font class=tx>\r\nFu\xDF\r\n</font></center></body></html>";
  EXPECT_EQ(ReadFileBytes(Mail("index.html")), expected);
}

TEST_F(MailHandoff, WithoutCommentsAndExtraTexts) {
  ListPictures(1, 64, 48);
  Form1->CheckBox2->SetChecked(false);
  Form1->CheckBox5->SetChecked(false);
  Form1->Memo3->Lines().SetText("oben");
  Form1->BitBtn2Click(nullptr);
  const std::string body = ReadFileBytes(Mail("index.html"));
  EXPECT_NE(body.find("<center>\r\n<font class=tx></font>\r\n"), std::string::npos);
  EXPECT_NE(body.find("<td><img src=cid:th_0.jpg></td>\r\n<td></td><td></td></tr></table><p><center>"
                      "<font class=tx></font></center></body></html>"),
            std::string::npos);
  EXPECT_EQ(body.find("oben"), std::string::npos);
}

// A gallery larger than the mail sender takes is refused, naming the bound,
// before OutMail is touched; every count up to the bound is one the sender
// reads.
TEST_F(MailHandoff, MoreThanTheSenderTakesIsRefusedBeforeAnythingIsWritten) {
  EXPECT_EQ(TooManyMailPictures(handoff::kMaxPictures), std::nullopt);
  EXPECT_EQ(handoff::ReadPictureCount(handoff::PictureCountArgument(handoff::kMaxPictures)), handoff::kMaxPictures);

  ForceDirectories(Mail(""));
  for (const char* old : {"th_0.jpg", "index.html"}) WriteFileBytes(Mail(old), "old");
  ListPictures(1, 64, 48);
  const std::string picture = Form1->ListBox1->Items()[0];
  for (int i = 1; i <= handoff::kMaxPictures; ++i) {
    Form1->ListBox1->Items().Add(picture);
    Form1->ListBox2->Items().Add(" ");
  }
  for (const bool german : {false, true}) {
    asked.clear();
    SetLanguage(german ? "deu" : "eng");
    Form1->BitBtn2Click(nullptr);
    ASSERT_EQ(MessageBoxes().size(), 1u);
    const std::string text = MessageBoxes()[0].text;
    EXPECT_NE(text.find(german ? "höchstens 9999 Bilder" : "at most 9999 pictures"), std::string::npos) << text;
    EXPECT_NE(text.find("10000"), std::string::npos) << text;
  }
  EXPECT_TRUE(shell.empty());
  for (const char* old : {"th_0.jpg", "index.html"}) EXPECT_EQ(ReadFileBytes(Mail(old)), "old") << old;
  EXPECT_FALSE(FileExists(Mail("th_1.jpg")));
}

// While the mail sender started last still runs, Start in e-mail mode says
// so and touches nothing; meanwhile no window of the builder stays on top,
// and once the sender has ended they stay on top again.
TEST_F(MailHandoff, StartWhileTheMailSenderRunsTouchesNothing) {
  QProcess sender;  // stands in for the started sender
  sender.start("sleep", {"60"});
  ASSERT_TRUE(sender.waitForStarted());
  WatchMailSender(std::make_shared<TStartedProgram>(static_cast<long>(sender.processId())));
  ASSERT_TRUE(MailSenderRunning());
  EXPECT_TRUE(StayOnTopSuspended());
  EXPECT_FALSE(Form1->Widget()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));

  ForceDirectories(Mail(""));
  for (const char* old : {"th_0.jpg", "index.html"}) WriteFileBytes(Mail(old), "old");
  ListPictures(2, 64, 48);
  StartSaysToCloseTheSenderFirst();
  EXPECT_TRUE(shell.empty());
  for (const char* old : {"th_0.jpg", "index.html"}) EXPECT_EQ(ReadFileBytes(Mail(old)), "old") << old;
  EXPECT_FALSE(FileExists(Mail("th_1.jpg")));

  sender.kill();
  ASSERT_EQ(PumpedWait([] { return !StayOnTopSuspended(); }, 10000), TWaitResult::wrDone);
  sender.waitForFinished();
  EXPECT_FALSE(MailSenderRunning());
  EXPECT_TRUE(Form1->Widget()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  asked.clear();
  Form1->Image31Click(nullptr);
  EXPECT_EQ(std::count_if(shell.begin(), shell.end(),
                          [](const TShellAction& action) { return action.kind == TShellAction::StartProgram; }),
            1)
      << "a run once the sender has ended";
}

// A mail sender this builder did not start (left from another builder, or
// started by hand) has OutMail open: Start in e-mail mode says to close it
// first and writes nothing, and meanwhile no window of the builder stays on
// top. A run that gets past Start all the same (the sender took the folder
// a moment later) writes nothing either, nor while another builder's run
// writes the folder.
TEST_F(MailHandoff, AFolderAnotherProgramHasIsNotWritten) {
  ForceDirectories(Mail(""));
  for (const char* old : {"th_0.jpg", "index.html"}) WriteFileBytes(Mail(old), "old");
  ListPictures(2, 64, 48);
  auto sender = std::make_unique<TSenderElsewhere>(Mail(""));
  ASSERT_TRUE(sender->Holding());
  Form1->Timer1Timer(Form1->Timer1);
  EXPECT_TRUE(StayOnTopSuspended());
  EXPECT_FALSE(Form1->Widget()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  StartSaysToCloseTheSenderFirst();

  handoff::TMailFolderLock other_run(Mail(""));
  const struct {
    const char* holder;
    std::function<void()> take;
    const char* said;
  } holders[] = {
      {"a mail sender", [] {}, "mail sender is still open"},
      {"another builder's run",
       [&] {
         sender.reset();
         ASSERT_TRUE(other_run.HoldAlone());
       },
       "Another gallery builder is writing an e-mail gallery"},
  };
  SetLanguage("eng");
  for (const auto& h : holders) {
    SCOPED_TRACE(h.holder);
    h.take();
    try {
      Form1->BitBtn2Click(nullptr);
      ADD_FAILURE() << "the run went on";
    } catch (const Exception& e) {
      EXPECT_NE(e.Message().find(h.said), std::string::npos) << e.Message();
    }
  }
  EXPECT_TRUE(shell.empty());
  for (const char* old : {"th_0.jpg", "index.html"}) EXPECT_EQ(ReadFileBytes(Mail(old)), "old") << old;
  EXPECT_FALSE(FileExists(Mail("th_1.jpg")));

  other_run.Release();
  Form1->Timer1Timer(Form1->Timer1);
  EXPECT_FALSE(StayOnTopSuspended());
  EXPECT_TRUE(Form1->Widget()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  asked.clear();
  Form1->Image31Click(nullptr);
  EXPECT_EQ(std::count_if(shell.begin(), shell.end(),
                          [](const TShellAction& action) { return action.kind == TShellAction::StartProgram; }),
            1)
      << "a run once the folder is free";
  EXPECT_TRUE(handoff::TMailFolderLock(Mail("")).Share()) << "the run has let go of the folder";
}

// A body that cannot be written ends the run before the mail sender starts.
TEST_F(MailHandoff, UnwritableBodyStartsNothing) {
  ListPictures(1, 64, 48);
  ForceDirectories(Mail("index.html/"));
  EXPECT_THROW(Form1->BitBtn2Click(nullptr), EInOutError);
  EXPECT_TRUE(FileExists(Thumbnail(0)));
  EXPECT_TRUE(shell.empty());
  EXPECT_TRUE(Form1->PageControl1->Enabled());
}

TEST(MailBody, GifSourcesAreReferencedAsGif) {
  TMailBody body({}, 2);
  body.AddPicture(0, true, std::nullopt);
  body.AddPicture(1, false, std::nullopt);
  body.AddPicture(2, true, std::string(" "));
  const std::string text = body.Text();
  EXPECT_NE(text.find("<table><tr><td><img src=cid:th_0.gif></td>\r\n<td><img src=cid:th_1.jpg></td>\r\n"
                      "</tr><tr><td><img src=cid:th_2.gif><p><center><font class=pi> &#160;</font>"
                      "</center><p></td>\r\n<td></td></tr></table>"),
            std::string::npos)
      << text;
  EXPECT_EQ(body.Pictures(), 3);
}

// The real start through the windows' shell and message boxes, without the
// recorder: a mail sender that is missing or cannot be run is reported with
// its path; one that runs gets the count and its own folder.
TEST_F(MailHandoff, StartingTheRealMailSender) {
  SetShellRecorder(nullptr);
  TShellStarter real_shell;
  TMessageBoxReporter boxes;
  ForceDirectories(Mail(""));
  StartMailSender(3, real_shell, boxes);
  ASSERT_EQ(MessageBoxes().size(), 1u);
  EXPECT_NE(MessageBoxes()[0].text.find(Mail("mailorix")), std::string::npos) << MessageBoxes()[0].text;

  WriteFileBytes(Mail("mailorix"), "#!/bin/sh\necho \"$#:$1\" > started.tmp\npwd >> started.tmp\n"
                                   "mv started.tmp started.txt\n");
  asked.clear();
  StartMailSender(3, real_shell, boxes);  // not executable
  ASSERT_EQ(MessageBoxes().size(), 1u);
  EXPECT_NE(MessageBoxes()[0].text.find(Mail("mailorix")), std::string::npos);

  ASSERT_EQ(chmod(Mail("mailorix").c_str(), 0755), 0);
  asked.clear();
  StartMailSender(12, real_shell, boxes);
  EXPECT_TRUE(asked.empty());
  for (int tries = 0; tries < 500 && !FileExists(Mail("started.txt")); ++tries)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(FileExists(Mail("started.txt")));
  const std::string folder = std::filesystem::canonical(dir.Path() / "OutMail").string();
  EXPECT_EQ(ReadFileBytes(Mail("started.txt")), "1:12\n" + folder + "\n");
}

}  // namespace
