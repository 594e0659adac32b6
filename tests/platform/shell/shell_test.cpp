#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <utility>
#include <string>
#include <vector>

#include "platform/core/files.h"
#include "platform/messages/application.h"
#include "platform/messages/pumped_wait.h"
#include "platform/shell/shell.h"
#include "platform/shell/shell_recorder.h"
#include "tests/support/desktop_opener.h"
#include "tests/support/temp_dir.h"

using testing_support::TempDir;

namespace {

// Installs a recorder for one test and keeps what it is handed.
class RecorderScope {
 public:
  RecorderScope() {
    previous_ = SetShellRecorder([this](const TShellAction& action) { actions.push_back(action); });
  }
  ~RecorderScope() { SetShellRecorder(std::move(previous_)); }
  std::vector<TShellAction> actions;

 private:
  TShellRecorder previous_;
};

}  // namespace

TEST(Shell, TheRecorderGetsEveryActionInsteadOfTheDesktop) {
  RecorderScope recorder;
  EXPECT_TRUE(OpenDocument("/galleries/2024-05-01/start.html"));
  const auto recorded = StartProgram("/app/OutMail/mailorix", {"3"}, "/app/OutMail");
  ASSERT_TRUE(recorded);
  EXPECT_FALSE(recorded->Running()) << "a start only recorded runs nothing";
  EXPECT_TRUE(PlayWaveSound("PLAY2"));
  EXPECT_FALSE(PlayWaveSound("NOSUCH")) << "a sound the program does not have";
  EXPECT_EQ(recorder.actions,
            (std::vector<TShellAction>{{TShellAction::OpenDocument, "/galleries/2024-05-01/start.html", {}, {}},
                                       {TShellAction::StartProgram, "/app/OutMail/mailorix", {"3"}, "/app/OutMail"},
                                       {TShellAction::PlaySound, "PLAY2", {}, {}}}));
}

TEST(Shell, AStartedProgramGetsExactlyItsArguments) {
  TempDir dir;
  // The program writes each argument it got on a line of its own, bracketed,
  // into its working folder.
  const std::string program = dir.File("show args");
  WriteFileBytes(program, "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > args.tmp\nmv args.tmp args.txt\n");
  ASSERT_EQ(chmod(program.c_str(), 0755), 0);
  const std::vector<std::string> arguments = {"3", "/pics/my \"best\" 'photos'/a b.jpg", "$HOME", "; rm -rf x", ""};
  ASSERT_TRUE(StartProgram(program, arguments, dir.Path().string()));
  const std::string out = dir.File("args.txt");
  for (int i = 0; i < 500 && !FileExists(out); ++i) PumpedWait([] { return false; }, 20);
  ASSERT_TRUE(FileExists(out)) << "the program did not run";
  EXPECT_EQ(ReadFileBytes(out), "[3]\n[/pics/my \"best\" 'photos'/a b.jpg]\n[$HOME]\n[; rm -rf x]\n[]\n");
  EXPECT_FALSE(StartProgram(dir.File("missing"), {}, dir.Path().string()));
}

// The starter sees a program it started run and end, though it does not
// wait for it.
TEST(Shell, AStartedProgramIsWatchedUntilItEnds) {
  TempDir dir;
  const std::string program = dir.File("waiter");
  WriteFileBytes(program, "#!/bin/sh\nwhile [ ! -e go ]; do sleep 0.05; done\n");
  ASSERT_EQ(chmod(program.c_str(), 0755), 0);
  const auto started = StartProgram(program, {}, dir.Path().string());
  ASSERT_TRUE(started);
  EXPECT_GT(started->ProcessId(), 0);
  int ended = 0;
  started->OnEnded = [&ended] { ++ended; };
  EXPECT_TRUE(started->Running());
  EXPECT_EQ(ended, 0);
  WriteFileBytes(dir.File("go"), "");
  ASSERT_EQ(PumpedWait([&ended] { return ended > 0; }, 10000), TWaitResult::wrDone);
  EXPECT_FALSE(started->Running());
  EXPECT_EQ(ended, 1);
}

TEST(Shell, OnlyWebAddressesAndExistingFilesAreOpened) {
  // Without a recorder: what is refused never reaches the desktop.
  EXPECT_FALSE(OpenDocument("/no/such/file.html"));
  EXPECT_FALSE(OpenDocument("file:///etc/passwd"));
  EXPECT_FALSE(OpenDocument("javascript:alert(1)"));
}

TEST(Shell, PlayingReturnsAtOnceWhateverTheSoundOutput) {
  // With a sound output or without one (as on a server), playing one sound
  // after the other neither blocks nor fails.
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(PlayWaveSound("PLAY1"));
  EXPECT_TRUE(PlayWaveSound("PLAY2"));
  Application().ProcessMessages();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

// The desktop's opener (xdg-open) ends at once with a failure when no
// program for the file is installed; it ends with success, or runs on with
// the viewer, when one opened it.
TEST(Shell, AFileNoProgramCanOpenIsNotReportedAsOpened) {
  TempDir dir;
  const std::string document = dir.File("galerie mit \xC3\x9Cmlaut.pdf");
  WriteFileBytes(document, "%PDF-1.4\n");
  ForceDirectories(dir.File("bin"));
  {
    testing_support::DesktopOpener opener(dir.File("bin"), 0);
    for (auto [exit_code, opened] : {std::pair{3, false}, {4, false}, {0, true}}) {
      SCOPED_TRACE(exit_code);
      opener.SetExitCode(exit_code);
      EXPECT_EQ(OpenDocument(document), opened);
      EXPECT_EQ(opener.Asked(), "file://" + dir.Path().string() + "/galerie%20mit%20%C3%9Cmlaut.pdf");
    }
  }
  const std::string path = std::getenv("PATH");
  setenv("PATH", dir.File("bin").c_str(), 1);
  DeleteFile(dir.File("bin/xdg-open"));
  EXPECT_FALSE(OpenDocument(document)) << "no opener at all";
  setenv("PATH", path.c_str(), 1);
}
