// Every page of the main window and every dialog as a user sees it, in
// English and in German: nothing outside its window, no text cut off, no two
// controls on top of each other. With MOSAIKUM_WINDOW_PICTURES set to a
// folder, each page and dialog is also saved there as a PNG
// (scripts/render-windows.sh).
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPixmap>
#include <QWidget>
#include <cstdlib>
#include <string>
#include <vector>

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
#include "tests/gallery/gallery_window_fixture.h"

namespace {

using WindowLayout = GalleryWindows;

bool Shown(const TControl* control) {
  for (const TControl* c = control; c; c = c->Parent())
    if (!c->Visible()) return false;
  return true;
}

QRect Area(const TControl* control) { return control->Widget()->geometry(); }

// Text that must fit into the control, with the room its widget needs
// around it.
int TextRoom(const TControl* control) {
  const QWidget* widget = control->Widget();
  const QFontMetrics metrics = widget->fontMetrics();
  const QString text = QString::fromStdString(control->Caption());
  if (dynamic_cast<const TButton*>(control)) return metrics.horizontalAdvance(text) + 12;
  if (dynamic_cast<const TCheckBox*>(control) || dynamic_cast<const TRadioButton*>(control))
    return text.isEmpty() ? 0 : widget->sizeHint().width();
  if (dynamic_cast<const TComboBox*>(control)) {
    int widest = 0;
    const auto* box = static_cast<const QComboBox*>(widget);
    for (int i = 0; i < box->count(); ++i) widest = std::max(widest, metrics.horizontalAdvance(box->itemText(i)));
    return widest + 30;
  }
  if (auto* label = dynamic_cast<const TLabel*>(control); label && !label->WordWrap())
    return metrics.horizontalAdvance(text);
  return 0;
}

// The German link option is longer than the box the page has room for: the
// closed box shows it shortened with "…", the open list whole.
bool MayShorten(const TControl* control) { return control == Form1->ComboBox1 && LanguageCode == "ger"; }

// Containers and frames lie under other controls by design.
bool MayLieUnder(const TControl* control) {
  if (dynamic_cast<const TShape*>(control) || dynamic_cast<const TPanel*>(control)) return true;
  auto* image = dynamic_cast<const TImage*>(const_cast<TControl*>(control));
  return image && const_cast<TImage*>(image)->Picture().Graphic() == nullptr;
}

void Collect(TComponent* component, std::vector<TControl*>& controls) {
  for (int i = 0; i < component->ComponentCount(); ++i) {
    TComponent* child = component->Components(i);
    if (auto* control = dynamic_cast<TControl*>(child); control && !dynamic_cast<TForm*>(control))
      controls.push_back(control);
    Collect(child, controls);
  }
}

std::vector<std::string> LayoutFaults(TForm& form) {
  std::vector<std::string> faults;
  std::vector<TControl*> controls;
  Collect(&form, controls);
  for (TControl* control : controls) {
    if (!Shown(control) || dynamic_cast<TTabSheet*>(control)) continue;
    const std::string name = form.Name() + "." + control->Name();
    const QWidget* parent = control->Widget()->parentWidget();
    if (!parent) continue;
    if (!parent->rect().contains(Area(control)))
      faults.push_back(name + " lies outside its parent " + std::to_string(parent->width()) + "x" +
                       std::to_string(parent->height()));
    if (TextRoom(control) > control->Width() && !MayShorten(control))
      faults.push_back(name + " cuts its text \"" + control->Caption() + "\"");
    if (auto* label = dynamic_cast<TLabel*>(control); label && label->WordWrap()) {
      const auto* widget = static_cast<const QLabel*>(label->Widget());
      if (widget->heightForWidth(widget->width()) > widget->height())
        faults.push_back(name + " cuts its wrapped text");
    }
  }
  for (size_t i = 0; i < controls.size(); ++i)
    for (size_t j = i + 1; j < controls.size(); ++j) {
      TControl* a = controls[i];
      TControl* b = controls[j];
      if (a->Parent() != b->Parent() || !Shown(a) || !Shown(b) || MayLieUnder(a) || MayLieUnder(b)) continue;
      if (dynamic_cast<TTabSheet*>(a) || dynamic_cast<TTabSheet*>(b)) continue;
      if (Area(a).intersects(Area(b))) faults.push_back(a->Name() + " and " + b->Name() + " overlap");
    }
  return faults;
}

void SavePicture(TForm& form, const std::string& name) {
  const char* folder = std::getenv("MOSAIKUM_WINDOW_PICTURES");
  if (!folder || !*folder) return;
  form.Widget()->grab().save(QString::fromStdString(std::string(folder) + "/" + name + ".png"));
}

// Shows the form as a user would see it, checks it and takes its picture.
// The start screen is only pictured: it is one picture with its buttons drawn
// over it, and keeps its hover texts out of sight below its client area.
void Look(TForm& form, const std::string& picture_name) {
  form.Show();
  QApplication::processEvents();
  if (&form != VM)
    for (const std::string& fault : LayoutFaults(form)) ADD_FAILURE() << picture_name << ": " << fault;
  SavePicture(form, picture_name);
}

// The languages, each with the end of its pictures' names.
const struct {
  const char* code;
  const char* suffix;
} kLanguages[] = {{"eng", "-en"}, {"ger", "-de"}};

// Switches the windows to `code` as the main window's timer does.
void ApplyLanguage(const char* code) {
  GalleryState::SetLanguage(code);
  GalleryState::SetLanguageApplied(false);
  Form1->Timer1Timer(Form1->Timer1);
}

TEST_F(WindowLayout, EveryPageOfTheMainWindow) {
  ListPictures(3, 400, 300);
  TForm1& f = *Form1;
  f.ListBox1->SetItemIndex(1);
  f.ListBox1Click(nullptr);
  const struct {
    TTabSheet* page;
    const char* name;
  } pages[] = {{f.TabSheet1, "main-1-pictures"}, {f.TabSheet4, "main-2-texts"}, {f.TabSheet2, "main-3-web-gallery"},
               {f.TabSheet5, "main-4-mail-gallery"}, {f.TabSheet6, "main-5-thumbnails"}, {f.TabSheet8, "main-6-pdf"}};
  for (const auto& language : kLanguages) {
    ApplyLanguage(language.code);
    for (const auto& p : pages) {
      const bool tab = p.page->TabVisible();
      p.page->SetTabVisible(true);
      f.PageControl1->SetActivePage(p.page);
      Look(f, p.name + std::string(language.suffix));
      p.page->SetTabVisible(tab);
    }
  }
  f.PageControl1->SetActivePage(f.TabSheet1);
  f.Hide();
}

TEST_F(WindowLayout, EveryDialog) {
  Form4->Label3->SetCaption(dir.Folder() + "out/start.html");
  Form10->Label2->SetCaption("Compress 85%");
  const struct {
    TForm* form;
    const char* name;
  } dialogs[] = {{VM, "start-screen"},                {Form2, "dialog-02-folder-picker"},  {Form3, "dialog-03-new-folder"},
                 {Form4, "dialog-04-gallery-ready"},  {Form6, "dialog-06-background"},
                 {Form7, "dialog-07-fonts"},          {Form8, "dialog-08-save-question"},
                 {Form9, "dialog-09-copyright"},      {Form10, "dialog-10-compressing"},
                 {Form11, "dialog-11-limits"},        {Form12, "dialog-12-cancel"},
                 {Form13, "dialog-13-overwrite"},     {Form14, "dialog-14-meta-tags"},
                 {SchreibeDaten, "dialog-15-please-wait"}, {Form17, "dialog-17-picture-editor"},
                 {Form18, "dialog-18-version"},       {Form20, "dialog-20-pdf-ready"}};
  for (const auto& language : kLanguages) {
    ApplyLanguage(language.code);
    for (const auto& d : dialogs) {
      Look(*d.form, d.name + std::string(language.suffix));
      d.form->Hide();
    }
  }
}

}  // namespace
