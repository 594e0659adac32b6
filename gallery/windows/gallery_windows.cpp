/*
 * Creates, links and frees every gallery window through one list of globals, and resets the state
 * the windows share. ForEachWindow passes each global by reference, so creation fills it and
 * destruction sets it back to null.
 */
#include "gallery/windows/gallery_windows.h"

#include <functional>
#include <initializer_list>
#include <type_traits>
#include <vector>

#include "gallery/common/build_state.h"
#include "gallery/common/language.h"
#include "gallery/windows/background_dialog.h"
#include "gallery/windows/build_progress.h"
#include "gallery/windows/busy_notice.h"
#include "gallery/windows/compress_progress.h"
#include "gallery/windows/copyright_dialog.h"
#include "gallery/windows/folder_picker.h"
#include "gallery/windows/font_dialog.h"
#include "gallery/windows/gallery_ready_notice.h"
#include "gallery/windows/head_editor.h"
#include "gallery/windows/limits_dialog.h"
#include "gallery/windows/main_window.h"
#include "gallery/windows/new_folder_dialog.h"
#include "gallery/windows/overwrite_question.h"
#include "gallery/windows/pdf_ready_notice.h"
#include "gallery/windows/picture_editor.h"
#include "gallery/windows/save_question.h"
#include "gallery/windows/start_screen.h"
#include "gallery/windows/version_window.h"

namespace {

// Calls `visit` with every window's global, in start-up order.
template <class Visit>
void ForEachWindow(Visit visit) {
  // Both functions depend on this order: creation follows it, and destruction runs it backwards.
  visit(VM);  // the first, so it is the main window
  visit(Form1);
  visit(Form2);
  visit(Form3);
  visit(Form4);
  visit(Form6);
  visit(Form7);
  visit(Form8);
  visit(Form9);
  visit(Form10);
  visit(Form11);
  visit(Form12);
  visit(Form13);
  visit(Form14);
  visit(SchreibeDaten);
  visit(Form17);
  visit(Form18);
  visit(Form20);
}

}  // namespace

void CreateGalleryWindows() {
  // The global's declared type picks the class CreateForm makes; for example, Form7, declared as
  // TForm7*, gets a TForm7.
  ForEachWindow([](auto*& form) { form = CreateForm<std::remove_reference_t<decltype(*form)>>(); });
  // The main window's tool windows stay above it, the new-folder dialog
  // above the folder picker.
  for (TForm* tool : std::initializer_list<TForm*>{Form2, Form6, Form7, Form9, Form10, Form11, Form12, Form14, Form17})
    tool->SetPopupParent(Form1);
  // Popup parents are set only after every window exists, so each parent is already made.
  Form3->SetPopupParent(Form2);
  // ApplyLanguage runs after creation and the popup links, so every window whose texts it sets
  // already exists.
  Form1->ApplyLanguage();  // before the first window shows
}

void DestroyGalleryWindows() {
  std::vector<std::function<void()>> frees;
  ForEachWindow([&frees](auto*& form) {
    // The global is captured by reference, so the pointer that other code reads is the one set to
    // null. Wrapping each free in a closure lets the loop below run them in reverse.
    frees.push_back([&form] {
      delete form;
      form = nullptr;
    });
  });
  // Running in reverse frees Form20 first and VM last.
  for (auto free = frees.rbegin(); free != frees.rend(); ++free) (*free)();
}

void ResetGalleryState() {
  ResetLanguage();
  ResetBuildState();
  StartBuild = false;
}
