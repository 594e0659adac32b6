/*
 * Drives the gallery builder's main window as a benchmark job. PrepareGalleryJob creates the
 * windows, sets the worker count, answers every modal dialog "No", and fills the form's options
 * and both lists. RunGalleryJob then starts the run and writes the peak resident growth to a
 * report file. The geometry helpers give the bitmap sizes the run picks, so other tools can make
 * pictures of the same size.
 */
#include "bench/gallery/thumbnails_job.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <sstream>

#include "gallery/windows/gallery_windows.h"
#include "gallery/windows/main_window.h"
#include "gallery/run/picture_sizes.h"
#include "gallery/run/picture_workers.h"
#include "gallery/windows/limits_dialog.h"
#include "platform/core/convert.h"
#include "platform/core/files.h"
#include "platform/forms/modal_answerer.h"
#include "platform/forms/widget_application.h"

namespace {

constexpr int kPercent = 15;

long ResidentKb() {
  long pages_total = 0, pages_resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    // The second field of statm is the resident page count. It is left at 0 when unreadable. With
    // 4096-byte pages, each page counts as 4 KB.
    if (std::fscanf(f, "%ld %ld", &pages_total, &pages_resident) != 2) pages_resident = 0;
    std::fclose(f);
  }
  return pages_resident * (sysconf(_SC_PAGESIZE) / 1024);
}

}  // namespace

void PrepareGalleryJob(const std::string& list_file, const std::string& out_folder, const TGalleryJob& job) {
  EnsureWidgetApplication();
  CreateGalleryWindows();
  SetPictureWorkers(job.workers);
  // The run as the user starts it: thumbnails mode (or a web gallery of
  // shrunk pictures), relative size, the pictures in the list; the end
  // notice is answered "No".
  SetModalAnswerer([](const TModalRequest&) { return TModalAnswer{mrNo, {}, clBlack, {}}; });
  TForm1& form = *Form1;
  if (job.shrink) {
    form.RadioButton3->SetChecked(true);
    form.ComboBox1->SetItemIndex(0);
    form.CheckBox9->SetChecked(true);
    Form11->Edit1->SetText(IntToStr(kShrinkHeight));
    Form11->Edit2->SetText(IntToStr(kShrinkWidth));
    Form11->Edit3->SetText(IntToStr(kShrinkKb));
  } else {
    form.RadioButton5->SetChecked(true);
  }
  form.RadioButton1->SetChecked(true);
  form.Edit1->SetText(IntToStr(kPercent));
  form.Label2->SetCaption(out_folder);
  std::istringstream list(ReadFileBytes(list_file));
  // Each path is paired with a blank entry in ListBox2, one per line of the list.
  for (std::string path; std::getline(list, path);) {
    form.ListBox1->Items().Add(path);
    form.ListBox2->Items().Add(" ");
  }
}

int RunGalleryJob(const std::string& list_file, const std::string& out_folder,
                  const std::string& report_file, const TGalleryJob& job) {
  PrepareGalleryJob(list_file, out_folder, job);
  // Taken after preparation, so the windows' own memory is left out. ru_maxrss is in kilobytes on
  // Linux, so the difference is the peak growth during the click.
  const long before_kb = ResidentKb();
  Form1->BitBtn2Click(nullptr);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // The report holds only that number, which is read back by the benchmark.
  WriteFileBytes(report_file, IntToStr(usage.ru_maxrss - before_kb));
  return 0;
}

std::string ShrunkGeometry(int width, int height) {
  const TPictureSize bitmap = SampledBitmapSize(ShrinkToLimits({width, height}, kShrinkHeight, kShrinkWidth).size);
  return IntToStr(bitmap.width) + "x" + IntToStr(bitmap.height);
}

std::string ThumbnailGeometry(int width, int height) {
  const TPictureSize bitmap = SampledBitmapSize(RelativeThumbnailSize({width, height}, kPercent));
  return IntToStr(bitmap.width) + "x" + IntToStr(bitmap.height);
}
