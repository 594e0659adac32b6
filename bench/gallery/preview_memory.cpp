// Selects one picture file in the gallery builder's picture list, so the
// list's preview loads, checks and shows it as it does for the user, and
// prints how far the peak resident memory rose above what the program held
// before, the time taken, the peak of the metafile helper and the outcome
// (the message shown for a picture that cannot be shown). scripts/picture-memory.sh runs it on tiny files
// that claim huge pictures and on a photo.
#include <malloc.h>

#include <cstdio>
#include <string>

#include "bench/support/peak_memory.h"
#include "bench/support/stopwatch.h"
#include "gallery/windows/gallery_windows.h"
#include "gallery/windows/main_window.h"
#include "platform/forms/modal_answerer.h"
#include "platform/forms/widget_application.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s PICTURE\n", argv[0]);
    return 2;
  }
  EnsureWidgetApplication();
  CreateGalleryWindows();
  std::string outcome = "shown";
  SetModalAnswerer([&](const TModalRequest& request) {
    outcome = "refused: " + request.text;
    return TModalAnswer{mrOk, {}, clBlack, {}};
  });
  TForm1& form = *Form1;
  form.ListBox1->Items().Add(argv[1]);
  form.ListBox2->Items().Add(" ");
  form.ListBox1->SetItemIndex(0);
  malloc_trim(0);
  bench::ResetPeak();
  const long before = bench::StatusKilobytes("VmRSS");
  const double seconds = bench::SecondsOf([&] { form.ListBox1Click(form.ListBox1); });
  std::printf("%8.1f MB above %6.1f MB %7.2f s  helper %6.1f MB  %s\n",
              (bench::StatusKilobytes("VmHWM") - before) / 1024.0, before / 1024.0, seconds,
              bench::HelperPeakKilobytes() / 1024.0, outcome.c_str());
  DestroyGalleryWindows();
  return 0;
}
