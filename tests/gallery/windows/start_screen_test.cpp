/*
 * Tests the version check started by VM's Label5Click against real local HTTP servers (a file
 * server, a scripted flooding server, one-shot peers and a closed port), looking at the message
 * boxes, Form18's memo and DownloadLink, the client state and the cursor. Further tests cover
 * which download links Form18 hands to the shell, the home-page link, hover sounds and texts, the
 * buttons that open the main window in a mode, the language button and the pixels of the drawn
 * screen. Shell actions and modal requests are read back from the fixture's shell and asked logs.
 */
#include "gallery/windows/start_screen.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <chrono>
#include <cstdlib>

#include "gallery/common/language.h"
#include "gallery/common/web_addresses.h"
#include "gallery/windows/main_window.h"
#include "gallery/windows/version_window.h"
#include "platform/core/files.h"
#include "platform/forms/message_box.h"
#include "platform/forms/screen.h"
#include "platform/messages/application.h"
#include "tests/gallery/gallery_window_fixture.h"
#include "tests/http/http_peers.h"
#include "tests/platform/forms/user_input.h"

namespace {

// Each test starts with Form18 hidden and empty and with every modal request answered at once with
// 1, so message boxes never wait; TearDown points the web host back, since several tests move it
// to a local server.
class StartScreen : public GalleryWindows {
 protected:
  void SetUp() override {
    GalleryWindows::SetUp();
    Form18->Hide();
    Form18->Memo1->Lines().Clear();
    Form18->DownloadLink.clear();
    answer = [](const TModalRequest&) { return 1; };
  }
  void TearDown() override {
    SetMakerWebHost("www.mosaikum.example");
    GalleryWindows::TearDown();
  }

  // Only message boxes count, so other modal requests in asked do not disturb the comparisons.
  std::vector<std::string> Messages() const {
    std::vector<std::string> texts;
    for (const auto& r : asked)
      if (r.kind == TModalKind::mkMessageBox) texts.push_back(r.text);
    return texts;
  }
};

// Each reply is written to ENG/version_mk.html in the served folder. A reply naming 1.5 anywhere
// counts as the latest; a newer one fills the memo with version, link and the lines after the
// markers and sets DownloadLink; an empty file, a 404 and a reply past 70000 bytes are all not
// available; a reply without markers still opens the memo with empty fields; Windows-1252 bytes
// come out in the memo as UTF-8 text.
TEST_F(StartScreen, VersionRepliesFromARealServer) {
  http_test::FileServer server;
  ASSERT_TRUE(server.Started()) << "python3 -m http.server did not start";
  ForceDirectories(server.Folder() + "ENG");
  const std::string file = server.Folder() + "ENG/version_mk.html";
  const std::string latest = "You have the latest version!";
  const std::string unavailable = kVersionServiceNotAvailable;
  const struct {
    std::string name;
    std::string reply;  // the file; "-" for none (the server answers 404)
    std::string message;
    std::vector<std::string> memo;  // of a newer version
    std::string link;
  } cases[] = {
      {"own version on any line", "news\r\nthis is <version>1.5</version> today\r\n", latest, {}, ""},
      {"newer version",
       "<version>1.6</version>\r\n<link>http://www.mosaikum.example/get</link>\r\nFaster pictures.\r\nNew layouts.\r\n", "",
       {"New Version: 1.6", "Download from:: http://www.mosaikum.example/get", "Description: ", "",
        "Faster pictures.", "New layouts."},
       "http://www.mosaikum.example/get"},
      {"empty reply", "", unavailable, {}, ""},
      {"no such file", "-", unavailable, {}, ""},
      {"longer than a version file", std::string(70000, 'x') + "<version>1.5</version>", unavailable, {}, ""},
      {"no markers at all", "hello", "", {"New Version: ", "Download from:: ", "Description: ", "hello"}, ""},
      {"Windows-1252, not UTF-8", "<version>1.6</version><link>http://a.example/</link>Gr\xF6\xDF" "enangabe f\xFCr",
       "", {"New Version: 1.6", "Download from:: http://a.example/", "Description: ", "Größenangabe für"},
       "http://a.example/"},
  };
  SetMakerWebHost("127.0.0.1:" + std::to_string(server.Port()));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    asked.clear();
    Form18->Hide();
    // Removing the file first lets the case without a reply get a 404.
    DeleteFile(file);
    if (c.reply != "-") WriteFileBytes(file, c.reply);
    VM->Label5Click(VM->Label5);
    EXPECT_EQ(Messages(), c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
    // Form18 opens exactly when a newer-version memo is expected.
    EXPECT_EQ(Form18->Visible(), !c.memo.empty());
    if (!c.memo.empty()) {
      EXPECT_EQ(Form18->Memo1->Lines().Lines(), c.memo);
      EXPECT_EQ(Form18->DownloadLink, c.link);
    }
  }
}

// A closed port gives the same not-available message and no memo.
TEST_F(StartScreen, UnreachableHostIsNotAvailable) {
  SetMakerWebHost("127.0.0.1:" + std::to_string(socket_test::ClosedPort()));
  VM->Label5Click(VM->Label5);
  EXPECT_EQ(Messages(), std::vector<std::string>{kVersionServiceNotAvailable});
  EXPECT_FALSE(Form18->Visible());
}

// A host that floods the header or the body: the check ends, at the header's
// bound or at its time-out, and the user hears that no version came.
TEST_F(StartScreen, FloodingHostEndsTheCheck) {
  http_test::ScriptServer server;
  ASSERT_TRUE(server.Started()) << "the scripted HTTP server did not start";
  const int timeout = VM->HttpCli1->Timeout();
  // A short client time-out makes the body flood end well inside the 10-second bound checked
  // below.
  VM->HttpCli1->SetTimeout(2);
  const struct {
    std::string flood;
    std::string reason;
  } cases[] = {{"/flood-header", "HTTP header too long"}, {"/flood-body", "Timeout"}};
  for (const auto& [flood, reason] : cases) {
    SCOPED_TRACE(flood);
    asked.clear();
    // The server floods every path below this one.
    SetMakerWebHost("127.0.0.1:" + std::to_string(server.Port()) + flood);
    const auto start = std::chrono::steady_clock::now();
    VM->Label5Click(VM->Label5);
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 10);
    EXPECT_EQ(Messages(), std::vector<std::string>{kVersionServiceNotAvailable});
    // After either flood the client is ready again, its reason phrase tells which bound ended the
    // check, and the cursor is back to default.
    EXPECT_EQ(VM->HttpCli1->State(), httpReady);
    EXPECT_EQ(VM->HttpCli1->ReasonPhrase(), reason);
    EXPECT_EQ(Screen().Cursor(), crDefault);
    EXPECT_FALSE(Form18->Visible());
  }
  // Put back the time-out for later tests.
  VM->HttpCli1->SetTimeout(timeout);
}

TEST_F(StartScreen, SecondClickWhileACheckRunsIsRefusedAndLeavesTheFirstAlone) {
  // The peer answers once with version 1.5 and closes.
  socket_test::TestPeer host(socket_test::TestPeer::kSendAndClose,
                             "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n<version>1.5</version>\r\n");
  SetMakerWebHost("127.0.0.1:" + host.PortText());
  int refused = 0;
  // A second click from inside the running check throws EHttpException with code 1; the refusal is
  // counted, and the messages show it as not available before the first check reports the latest
  // version.
  VM->HttpCli1->OnSessionConnected = [&](TObject*) {
    try {
      VM->Label5Click(VM->Label5);
    } catch (const EHttpException& e) {
      refused += e.ErrorCode() == 1;
    }
  };
  VM->Label5Click(VM->Label5);
  // Clear the handler so no later check reenters Label5Click.
  VM->HttpCli1->OnSessionConnected = nullptr;
  EXPECT_EQ(refused, 1);
  EXPECT_EQ(Messages(), (std::vector<std::string>{kVersionServiceNotAvailable, "You have the latest version!"}));
}

TEST_F(StartScreen, TheHourglassShowsWhileACheckRuns) {
  socket_test::TestPeer host(socket_test::TestPeer::kSendAndClose,
                             "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n<version>1.5</version>\r\n");
  SetMakerWebHost("127.0.0.1:" + host.PortText());
  TCursor during = crDefault;
  // The cursor is read while the session is connected, then checked back to default once the check
  // ends.
  VM->HttpCli1->OnSessionConnected = [&](TObject*) { during = Screen().Cursor(); };
  VM->Label5Click(VM->Label5);
  VM->HttpCli1->OnSessionConnected = nullptr;
  EXPECT_EQ(during, crHourGlass);
  EXPECT_EQ(Screen().Cursor(), crDefault);
  EXPECT_EQ(Messages(), (std::vector<std::string>{"You have the latest version!"}));
}

// Only http and https links, in either letter case, go to the shell; file URLs, paths, script
// links and an empty link open nothing.
TEST_F(StartScreen, OnlyWebAddressesAreOpenedAsDownloadLinks) {
  const struct {
    std::string link;
    bool opened;
  } cases[] = {{"http://www.mosaikum.example/get", true}, {"HTTPS://secure.example/x", true},
               {"file:///etc/passwd", false},          {"/bin/sh", false},
               {"javascript:alert(1)", false},         {"", false}};
  for (const auto& c : cases) {
    shell.clear();
    Form18->DownloadLink = c.link;
    Form18->BitBtn1Click(Form18->BitBtn1);
    if (c.opened)
      EXPECT_EQ(shell, (std::vector<TShellAction>{{TShellAction::OpenDocument, c.link, {}, ""}})) << c.link;
    else
      EXPECT_TRUE(shell.empty()) << c.link;
  }
}

TEST_F(StartScreen, HomePageLinkOpensTheSetting) {
  SetHomePageAddress("http://home.example/start");
  VM->Label2Click(VM->Label2);
  EXPECT_EQ(shell, (std::vector<TShellAction>{{TShellAction::OpenDocument, "http://home.example/start", {}, ""}}));
  // Put back the address used by the other tests.
  SetHomePageAddress("http://www.mosaikum.example/");
}

TEST_F(StartScreen, HoverPlaysOncePerEntryAndShowsTheTexts) {
  // Counts the PLAY1 hover sounds in the shell log.
  const auto hovers = [&] {
    int n = 0;
    for (const auto& a : shell) n += a.kind == TShellAction::PlaySound && a.target == "PLAY1";
    return n;
  };
  // Starts over the background so the first button entry counts as new.
  VM->Image1MouseMove(VM->Image1, 0, 1, 1);
  UserMouseMove(*VM->MTranBtn8, 40, 40);
  // A second move inside the same button plays nothing more.
  UserMouseMove(*VM->MTranBtn8, 41, 40);
  EXPECT_EQ(hovers(), 1);
  EXPECT_EQ(VM->Label1->Caption(), "Build PDF-Application");
  // The hovered button's text comes from Memo12's lines, and only that button's caption turns red.
  EXPECT_EQ(VM->Memo1->Lines().Lines(), VM->Memo12->Lines().Lines());
  EXPECT_EQ(VM->MTranBtn8->Font().Color(), clRed);
  EXPECT_EQ(VM->MTranBtn1->Font().Color(), clBlack);
  // Over another button: its own entry sounds.
  UserMouseMove(*VM->MTranBtn1, 40, 40);
  EXPECT_EQ(hovers(), 2);
  // Back over the background and in again.
  UserMouseMove(*VM->Image1, 5, 5);
  EXPECT_EQ(VM->Label1->Caption(), "");
  EXPECT_TRUE(VM->Memo1->Lines().Lines().empty());
  // After the language switch the hover texts come in German, and MTranBtn3 has a caption but no
  // text.
  SetLanguage("ger");
  UserMouseMove(*VM->MTranBtn1, 40, 40);
  EXPECT_EQ(hovers(), 3);
  EXPECT_EQ(VM->Label1->Caption(), "Versenden Sie Internet-Galerien via E-Mail!");
  EXPECT_EQ(VM->Memo1->Lines().Lines(), VM->Memo3->Lines().Lines());
  UserMouseMove(*VM->MTranBtn3, 40, 40);
  EXPECT_EQ(VM->Label1->Caption(), "Programm beenden");
  EXPECT_TRUE(VM->Memo1->Lines().Lines().empty());
}

// MTranBtn8 opens the main window with RadioButton10 checked, TabSheet8 shown and TabSheet5 hidden
// on the first page; MTranBtn1 checks RadioButton4 and swaps which sheets show. VM stays visible,
// and each click plays PLAY2.
TEST_F(StartScreen, GalleryButtonsOpenTheMainWindowInTheirModes) {
  TForm1& f = *Form1;
  VM->Show();
  VM->MTranBtn8->Click();
  EXPECT_TRUE(f.Visible());
  EXPECT_TRUE(f.RadioButton10->Checked());
  EXPECT_TRUE(f.TabSheet8->TabVisible());
  EXPECT_FALSE(f.TabSheet5->TabVisible());
  EXPECT_EQ(f.PageControl1->ActivePage(), f.TabSheet1);
  EXPECT_TRUE(VM->Visible());
  f.Hide();
  VM->MTranBtn1->Click();
  EXPECT_TRUE(f.Visible());
  EXPECT_TRUE(f.RadioButton4->Checked());
  EXPECT_FALSE(f.TabSheet8->TabVisible());
  EXPECT_TRUE(f.TabSheet4->TabVisible());
  EXPECT_TRUE(f.TabSheet5->TabVisible());
  EXPECT_EQ(shell, (std::vector<TShellAction>{{TShellAction::PlaySound, "PLAY2", {}, ""},
                                               {TShellAction::PlaySound, "PLAY2", {}, ""}}));
  f.Hide();
  VM->Hide();
}

TEST_F(StartScreen, LanguageButtonTwiceReturnsToTheFirstLanguage) {
  TForm1& f = *Form1;
  // Start from German, checked and applied, so the first click goes to English.
  f.English1->SetChecked(false);
  f.Deutsch1->SetChecked(true);
  SetLanguage("ger");
  SetLanguageApplied(true);
  VM->MTranBtn5->Click();
  EXPECT_TRUE(f.English1->Checked());
  EXPECT_FALSE(f.Deutsch1->Checked());
  EXPECT_EQ(LanguageCode, "eng");
  // Applied at once: the start screen never shows one language's picture
  // with the other's captions.
  EXPECT_TRUE(LanguageApplied);
  EXPECT_EQ(f.Exit1->Caption(), "Exit");
  VM->MTranBtn5->Click();
  EXPECT_FALSE(f.English1->Checked());
  EXPECT_TRUE(f.Deutsch1->Checked());
  EXPECT_EQ(LanguageCode, "ger");
  EXPECT_TRUE(LanguageApplied);
  EXPECT_EQ(f.Exit1->Caption(), "Beenden");
}

TEST_F(StartScreen, PicturesAndCaptionsAreDrawn) {
  VM->Show();
  UserMouseMove(*VM->MTranBtn8, 40, 40);
  // Lets the hover redraw before the window is grabbed.
  Application().ProcessMessages();
  const QImage shot = VM->Widget()->grab().toImage();
  // Set MOSAIKUM_SCREENSHOTS to a folder to keep the picture.
  if (const char* dir = std::getenv("MOSAIKUM_SCREENSHOTS")) shot.save(QString(dir) + "/start_screen.png");
  EXPECT_EQ(VM->ClientWidth(), 620);
  EXPECT_EQ(VM->ClientHeight(), 418);
  // The background: the dark header and footer, the light middle band.
  const QPoint client = VM->ClientWidget()->mapTo(VM->Widget(), QPoint(0, 0));
  const auto at = [&](int x, int y) { return shot.pixelColor(client + QPoint(x, y)); };
  EXPECT_LT(at(10, 90).lightness(), 80);
  EXPECT_LT(at(600, 410).lightness(), 80);
  EXPECT_GT(at(10, 300).lightness(), 200);
  // Each button shows its picture above its caption, on the background.
  for (TMTranBtn* b : {VM->MTranBtn8, VM->MTranBtn1, VM->MTranBtn5, VM->MTranBtn3}) {
    const TRect r = b->BitmapRect();
    int picture_pixels = 0;
    for (int y = r.Top; y < r.Bottom; ++y)
      for (int x = r.Left; x < r.Right; ++x) picture_pixels += at(b->Left() + x, b->Top() + y) != QColor(238, 242, 247);
    EXPECT_GT(picture_pixels, 400) << b->Name();
    // At least 16 pixels under the picture stay free for the caption.
    EXPECT_LE(r.Bottom + 16, b->Height()) << b->Name() << ": no room for the caption";
  }
  VM->Hide();
}

}  // namespace
