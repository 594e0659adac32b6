#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/forms/modal_answerer.h"
#include "platform/messages/hidden_window.h"
#include "platform/shell/shell_recorder.h"
#include "tests/support/temp_dir.h"

// The gallery's program-wide state (language, link words, page head, the
// run's flags) as the program starts, for every test; a test changes it only
// through these setters, and what it set goes with it.
class GalleryState : public ::testing::Test {
 public:
  static void SetLanguage(const std::string& code);
  static void SetLanguageApplied(bool applied);
  static void SetLinkWords(const std::string& index, const std::string& gallery, const std::string& next,
                           const std::string& back, const std::string& pictures);
  static void SetHtmlHead(const std::string& head);
  static void SetContinueBuild(bool go_on);
  static void SetStartBuild(bool start);
  // The longest a metafile's helper may take, and the helper program run.
  static void SetMetafileTimeLimit(std::chrono::milliseconds limit);
  static void SetMetafileDrawer(const std::string& path);

 protected:
  void SetUp() override;
  void TearDown() override;
};

// The gallery builder's windows, made afresh for every test (so each test
// sees their defaults; the main window's timers stopped, so its tick runs
// only where a test calls it) with the program folder in `dir`; modal windows and message boxes
// are answered by `answer` (file dialogs by `chosen_file`) and remembered in `asked`; what would go to the
// shell (documents, sounds) is remembered in `shell`.
class GalleryWindows : public GalleryState {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Frees the windows and makes them anew, as a restarted program has them:
  // without the options set up here.
  void FreshWindows();
  // Thumbnails mode into `dir`, `count` pictures pic<i>.jpg of the size given.
  void ListPictures(int count, int width, int height);
  void AddEntry(const std::string& path);
  std::string Out(const std::string& name) const { return dir.File("out/" + name); }
  // Presses the progress window's cancel button the first time the run lets
  // messages through after `path` is written.
  void CancelOnceWritten(const std::string& path);
  // Does `what` the first time the run lets messages through after `path`
  // is written: a posted message that looks and posts itself again, so it
  // runs once each time messages go through.
  void OnceWritten(const std::string& path, std::function<void()> what);

  testing_support::TempDir dir;
  std::vector<TModalRequest> asked;
  std::vector<TShellAction> shell;
  HWND canceller_ = 0;
  std::function<int(const TModalRequest&)> answer = [](const TModalRequest&) { return 7; };
  std::string chosen_file;  // when set, what open and save dialogs choose
};
