// Runs one picture file through the build run's picture step as one output
// mode sets it up at the windows' defaults (thumbnails and e-mail,
// thumbnails of 100 %, web with the full-size picture kept as it is, shrunk
// to the default limits or stamped with a copyright note, PDF with its
// document step, its pictures shrunk as by default or kept as they are) and
// prints how far the peak resident memory rose above what the program held
// before, the time taken, the peak of the metafile helper and the outcome.
// The copyright note is empty, as it is by default, but in "web-noted". One
// mode a process, so no mode reuses memory an earlier one freed.
// scripts/picture-memory.sh runs it on tiny files that claim huge or very
// many pictures.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <stop_token>
#include <string>
#include <vector>

#include "bench/support/peak_memory.h"
#include "bench/support/printed_reporter.h"
#include "bench/support/stopwatch.h"
#include "gallery/run/pdf_document_step.h"
#include "gallery/run/pdf_page_template.h"
#include "gallery/run/picture_job.h"
#include "pdf/report.h"
#include "platform/core/exceptions.h"
#include "platform/core/files.h"
#include "platform/forms/widget_application.h"

namespace {

TPictureJob Thumbnails(const std::string& path) {
  TPictureJob job;
  job.path = path;
  job.fixed_thumbnail = {120, 90};
  job.writes_thumbnail = true;
  return job;
}

TPictureJob FullSize(const std::string& path) {
  TPictureJob job = Thumbnails(path);
  job.full_size_steps = true;
  job.keeps_full_size = true;
  return job;
}

// The picture's failure message, or "" when it went through.
std::string Prepare(const TPictureJob& job, TPreparedPicture& prepared) {
  prepared = PreparePicture(job, std::stop_token{});
  if (!prepared.failure) return "";
  try {
    std::rethrow_exception(prepared.failure);
  } catch (const Exception& e) {
    return e.Message();
  }
}

// The PDF step over the prepared picture, kept where the run keeps it.
std::string WriteDocument(const std::string& path, const TPreparedPicture& prepared) {
  const std::string folder = ExtractFilePath(path);
  const std::string kept = folder + "PDFIMAGES-0" + (prepared.is_gif ? ".gif" : ".jpg");
  WriteFileBytes(kept, prepared.full_size);
  TPReport report;
  TPdfPageTemplate page_template;
  TPdfDocumentWindow window;
  window.Pictures = {kept};
  window.Sources = {path};
  window.Comments = {"Bild"};
  window.Captions = true;
  window.RunSaveDialog = [&](std::string& name) {
    name = folder + "document.pdf";
    return true;
  };
  std::string outcome;
  try {
    bench::PrintedReporter printed;
    WriteGalleryDocument(report, page_template, window, printed);
  } catch (const Exception& e) {
    outcome = e.Message();
  }
  DeleteFile(kept);
  DeleteFile(folder + "document.pdf");
  return outcome;
}

void Measure(const char* mode, const std::function<std::string()>& use) {
  bench::ResetPeak();
  const long before = bench::StatusKilobytes("VmRSS");
  std::string outcome;
  const double seconds = bench::SecondsOf([&] { outcome = use(); });
  std::printf("  %-20s %8.1f MB %7.2f s  helper %6.1f MB  %s\n", mode,
              (bench::StatusKilobytes("VmHWM") - before) / 1024.0, seconds, bench::HelperPeakKilobytes() / 1024.0,
              outcome.empty() ? "made" : ("failed: " + outcome).c_str());
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> modes = {"thumbnails", "thumbnails-100", "web",      "web-shrunk",
                                          "web-noted",  "pdf",            "pdf-shrunk"};
  if (argc != 3 || std::find(modes.begin(), modes.end(), argv[2]) == modes.end()) {
    std::fprintf(stderr, "usage: %s PICTURE thumbnails|thumbnails-100|web|web-shrunk|web-noted|pdf|pdf-shrunk\n",
                 argv[0]);
    return 2;
  }
  const std::string path = argv[1], mode = argv[2];
  EnsureWidgetApplication();  // the stamp's text needs fonts
  TPictureJob job = mode.rfind("thumbnails", 0) == 0 ? Thumbnails(path) : FullSize(path);
  if (mode == "thumbnails-100") job.thumbnail_percent = 100;
  if (mode.rfind("web", 0) == 0) job.measures_file_size = true;  // the picture information is on
  if (mode == "web-shrunk" || mode == "pdf-shrunk") job.limits = TPictureLimits{};
  if (mode == "web-noted") job.copyright = "(c) Mosaikum";
  const bool pdf = mode.rfind("pdf", 0) == 0;
  if (pdf) job.writes_thumbnail = false;
  TPreparedPicture prepared;
  Measure(mode.c_str(), [&] {
    const std::string failure = Prepare(job, prepared);
    return failure.empty() && pdf ? WriteDocument(path, prepared) : failure;
  });
  return 0;
}
