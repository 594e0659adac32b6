/*
 * Implements the gallery test fixtures. GalleryState calls ResetGalleryState around each test and
 * sets single fields it keeps. GalleryWindows builds on it: it creates the gallery windows in
 * English, fills the main window's inputs with fixed values, and routes modal dialogs and shell
 * actions to the test's answer function and recorders. OnceWritten polls through a hidden window
 * until a file exists while Form12 is visible, then runs an action. TearDown releases that window
 * before destroying the windows and restoring the metafile settings.
 */
#include "tests/gallery/gallery_window_fixture.h"

#include "gallery/common/build_state.h"
#include "gallery/common/language.h"
#include "gallery/windows/build_progress.h"
#include "gallery/windows/gallery_windows.h"
#include "gallery/windows/limits_dialog.h"
#include "gallery/windows/main_window.h"
#include "platform/core/app_path.h"
#include "platform/core/files.h"
#include "platform/forms/widget_application.h"
#include "platform/graphics/metafile_helper.h"
#include "tests/gallery/test_pictures.h"

namespace {

// The windows and the program's state as the program starts, in English.
void MakeWindows() {
  ResetGalleryState();
  GalleryState::SetLanguage("eng");
  CreateGalleryWindows();
  // The main window ticks only where a test calls its tick: a timer's tick
  // could come anywhere in a longer test, apply the captions there and so
  // reset the link choice.
  for (TTimer* timer : {Form1->Timer1, Form1->Timer2}) timer->SetEnabled(false);
}

}  // namespace

void GalleryState::SetLanguage(const std::string& code) { LanguageCode = code; }

void GalleryState::SetLanguageApplied(bool applied) { LanguageApplied = applied; }

void GalleryState::SetLinkWords(const std::string& index, const std::string& gallery, const std::string& next,
                                const std::string& back, const std::string& pictures) {
  IndexWord = index;
  GalleryWord = gallery;
  NextWord = next;
  BackWord = back;
  PicturesWord = pictures;
}

void GalleryState::SetHtmlHead(const std::string& head) { HtmlHead = head; }

void GalleryState::SetContinueBuild(bool go_on) { ContinueBuild = go_on; }

void GalleryState::SetStartBuild(bool start) { StartBuild = start; }

namespace {

// The build's metafile helper, which the tests run unless one sets another.
const std::string& BuiltMetafileDrawer() {
  // The path is read once, on the first call, so it keeps the build's path after a test sets
  // another.
  static const std::string path = MetafileDrawerPath();
  return path;
}

}  // namespace

void GalleryState::SetMetafileTimeLimit(std::chrono::milliseconds limit) { SetMetafileDrawingTimeLimit(limit); }

void GalleryState::SetMetafileDrawer(const std::string& path) {
  // Called before the change so the built path is captured first and TearDown can restore it.
  BuiltMetafileDrawer();
  SetMetafileDrawerPath(path);
}

void GalleryState::SetUp() { ResetGalleryState(); }

void GalleryState::TearDown() {
  ResetGalleryState();
  // A changed time limit or drawer does not carry into the next test.
  SetMetafileDrawingTimeLimit(kMetafileDrawingTimeLimit);
  SetMetafileDrawerPath(BuiltMetafileDrawer());
}

void GalleryWindows::SetUp() {
  GalleryState::SetUp();
  EnsureWidgetApplication();
  // The program's own path points at the fixture's folder for the test.
  SetAppPathOverride(dir.Folder());
  MakeWindows();
  TForm1& f = *Form1;
  f.ListBox1->Items().Clear();
  f.ListBox2->Items().Clear();
  f.RadioButton5->SetChecked(true);
  f.RadioButton1->SetChecked(true);
  for (auto [edit, text] : {std::pair{f.Edit1, "20"}, {f.Edit2, "100"}, {f.Edit3, "100"},
                            {f.Edit5, "3"}, {f.Edit6, "3"}, {f.Edit8, "10"},
                            {Form11->Edit1, "400"}, {Form11->Edit2, "600"}, {Form11->Edit3, "150"}})
    edit->SetText(text);
  f.Label2->SetCaption(dir.Folder() + "out/");
  f.AnAus1->SetChecked(true);
  SetModalAnswerer([this](const TModalRequest& request) {
    asked.push_back(request);
    TModalAnswer reply;
    // answer decides the result; for open and save dialogs, a set chosen_file overrides it with
    // mrOk and that one file.
    reply.modal_result = answer(request);
    const bool file_dialog = request.kind == TModalKind::mkOpenDialog || request.kind == TModalKind::mkSaveDialog;
    if (file_dialog && !chosen_file.empty()) {
      reply.modal_result = mrOk;
      reply.files = {chosen_file};
    }
    return reply;
  });
  SetShellRecorder([this](const TShellAction& action) { shell.push_back(action); });
}

void GalleryWindows::TearDown() {
  if (canceller_) ReleaseHiddenWindow(canceller_);
  canceller_ = 0;
  DestroyGalleryWindows();
  SetModalAnswerer(nullptr);
  SetShellRecorder(nullptr);
  SetAppPathOverride("");
  GalleryState::TearDown();
}

void GalleryWindows::FreshWindows() {
  // The new windows keep the program's starting values; the lists, radio buttons and edits set in
  // SetUp are not applied again.
  DestroyGalleryWindows();
  MakeWindows();
}

void GalleryWindows::CancelOnceWritten(const std::string& path) {
  OnceWritten(path, [] { Form12->BitBtn1->Click(); });
}

void GalleryWindows::OnceWritten(const std::string& path, std::function<void()> what) {
  if (canceller_) ReleaseHiddenWindow(canceller_);
  canceller_ = AllocateHiddenWindow([this, path, what = std::move(what)](TMessage&) {
    // Runs the action once the file exists and Form12 shows; otherwise it reposts itself, so the
    // check repeats each time messages are processed.
    if (FileExists(path) && Form12->Visible())
      what();
    else
      PostMessage(canceller_, WM_USER, 0, 0);
  });
  PostMessage(canceller_, WM_USER, 0, 0);
}

void GalleryWindows::ListPictures(int count, int width, int height) {
  for (int i = 0; i < count; ++i) {
    // Names restart at pic0.jpg on each call, so a second call overwrites the first call's files.
    const std::string path = dir.File("pic" + std::to_string(i) + ".jpg");
    WriteTestJpeg(path, width, height);
    AddEntry(path);
  }
}

void GalleryWindows::AddEntry(const std::string& path) {
  // The two lists stay the same length: the path goes in ListBox1 and a single-space line in
  // ListBox2.
  Form1->ListBox1->Items().Add(path);
  Form1->ListBox2->Items().Add(" ");
}
