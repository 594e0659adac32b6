#include "gallery/windows/gallery_windows.h"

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
#include "gallery/windows/page_template_form.h"
#include "gallery/windows/pdf_ready_notice.h"
#include "gallery/windows/picture_editor.h"
#include "gallery/windows/save_question.h"
#include "gallery/windows/start_screen.h"
#include "gallery/windows/version_window.h"

void CreateGalleryWindows() {
  VM = CreateForm<TVM>();  // the first, so it is the main window
  Form1 = CreateForm<TForm1>();
  Form2 = CreateForm<TForm2>();
  Form3 = CreateForm<TForm3>();
  Form4 = CreateForm<TForm4>();
  Form6 = CreateForm<TForm6>();
  Form7 = CreateForm<TForm7>();
  Form8 = CreateForm<TForm8>();
  Form9 = CreateForm<TForm9>();
  Form10 = CreateForm<TForm10>();
  Form11 = CreateForm<TForm11>();
  Form12 = CreateForm<TForm12>();
  Form13 = CreateForm<TForm13>();
  Form14 = CreateForm<TForm14>();
  SchreibeDaten = CreateForm<TSchreibeDaten>();
  Form17 = CreateForm<TForm17>();
  Form18 = CreateForm<TForm18>();
  Form19 = CreateForm<TForm19>();
  Form20 = CreateForm<TForm20>();
  Form1->ApplyLanguage();  // before the first window shows
}
