// Writes the gallery document in PDF the way a build run does (save name,
// page template, one TPRJpegImage and caption per page, FinishReport) from
// 50 prepared 2-megapixel JPEGs, against img2pdf, a real peer that also
// passes JPEG data through unchanged, making a PDF of the same files. Both
// run as child processes, so peak memory is each one's own; img2pdf's
// start-up counts. Prints milliseconds, peak memory and the ratios, and how
// our peak grows from 10 to 50 pages against the pictures' own bytes.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench/support/printed_reporter.h"
#include "bench/support/temp_folder.h"
#include "gallery/run/pdf_document_step.h"
#include "gallery/run/pdf_page_template.h"
#include "pdf/report.h"
#include "platform/core/files.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/jpeg_image.h"

namespace {

constexpr int kPages = 50;
constexpr int kFewPages = 10;
constexpr int kWidth = 1632, kHeight = 1224;  // 2 megapixels
constexpr int kRuns = 3;

struct Measure {
  double milliseconds = 1e30;
  long peak_kb = 0;
};

// Runs the work in a child process; its wall time and peak resident size.
Measure InChild(const std::function<bool()>& work) {
  std::fflush(stdout);  // else the child would print our buffered lines again
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid == 0) _exit(work() ? 0 : 1);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
  return {took.count(), usage.ru_maxrss};
}

Measure Best(const std::function<bool()>& work) {
  Measure best;
  for (int run = 0; run < kRuns; ++run) {
    Measure m = InChild(work);
    if (m.peak_kb == 0) return {};
    best.milliseconds = std::min(best.milliseconds, m.milliseconds);
    best.peak_kb = std::max(best.peak_kb, m.peak_kb);
  }
  return best;
}

std::string MakeJpeg() {
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf24bit);
  bitmap.SetSize(kWidth, kHeight);
  unsigned noise = 1;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      noise = noise * 1103515245 + 12345;
      const int n = static_cast<int>(noise >> 28);
      bitmap.SetPixel(x, y, RGB(static_cast<uint8_t>(x / 8 + n), static_cast<uint8_t>(y / 6 + n),
                                static_cast<uint8_t>((x ^ y) / 16 + n)));
    }
  TJPEGImage jpeg;
  jpeg.Assign(bitmap);
  TMemoryStream out;
  jpeg.SaveToStream(out);
  return out.Bytes();
}

bool WriteOurs(const std::vector<std::string>& pictures, const std::string& path) {
  TPReport report;
  TPdfPageTemplate page_template;
  bench::PrintedReporter printed;
  TPdfDocumentWindow window;
  window.Pictures = pictures;
  window.Captions = true;
  window.Title = "Benchmark";
  window.Date = "12.12.2026";
  for (size_t i = 0; i < pictures.size(); ++i) window.Comments.push_back("Bild " + std::to_string(i + 1));
  window.RunSaveDialog = [&](std::string& name) {
    name = path;
    return true;
  };
  return WriteGalleryDocument(report, page_template, window, printed);
}

bool RunImg2pdf(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  freopen("/dev/null", "w", stdout);
  freopen("/dev/null", "w", stderr);
  execvp(args[0], args.data());
  return false;
}

}  // namespace

int main() {
  const bench::TempFolder temp("pdf_report_bench");
  const std::filesystem::path dir = temp.Path();
  const std::string jpeg = MakeJpeg();
  std::vector<std::string> pictures;
  for (int i = 0; i < kPages; ++i) {
    pictures.push_back((dir / (std::to_string(i) + ".jpg")).string());
    WriteFileBytes(pictures.back(), jpeg);
  }
  const std::vector<std::string> few(pictures.begin(), pictures.begin() + kFewPages);
  const std::string ours_pdf = (dir / "ours.pdf").string();

  const Measure ours = Best([&] { return WriteOurs(pictures, ours_pdf); });
  const Measure ours_few = Best([&] { return WriteOurs(few, ours_pdf); });
  if (ours.peak_kb == 0 || ours_few.peak_kb == 0) {
    std::printf("the PDF step failed\n");
    return 1;
  }
  std::printf("%d pages of %d x %d JPEG (%zu bytes each): PDF step %.1f ms, peak %ld kB\n", kPages, kWidth, kHeight,
              jpeg.size(), ours.milliseconds, ours.peak_kb);
  const long growth_kb = ours.peak_kb - ours_few.peak_kb;
  const long pictures_kb = static_cast<long>(jpeg.size() * (kPages - kFewPages) / 1024);
  std::printf("peak growth from %d to %d pages: %ld kB, the %d added pictures' bytes: %ld kB\n", kFewPages, kPages,
              growth_kb, kPages - kFewPages, pictures_kb);

  // The share of the step that loading the pictures takes: the JPEG picture
  // class reads only each file's header, the PDF step never needs the pixels.
  const Measure loading = Best([&] {
    for (const std::string& picture : pictures) TJPEGImage().LoadFromFile(picture);
    return true;
  });
  std::printf("of which loading the %d JPEG pictures (header only, no decode): %.1f ms\n", kPages,
              loading.milliseconds);

  std::vector<std::string> img2pdf = {"img2pdf", "-o", (dir / "peer.pdf").string()};
  img2pdf.insert(img2pdf.end(), pictures.begin(), pictures.end());
  const Measure version = InChild([] { return RunImg2pdf({"img2pdf", "--version"}); });
  if (version.peak_kb != 0) {
    const Measure peer = Best([&] { return RunImg2pdf(img2pdf); });
    std::printf("img2pdf %.1f ms, peak %ld kB\n", peer.milliseconds, peer.peak_kb);
    std::printf("ratio PDF step/img2pdf: time %.2f (target at most 1.2), peak memory %.2f\n",
                ours.milliseconds / peer.milliseconds, static_cast<double>(ours.peak_kb) / peer.peak_kb);
  } else {
    std::printf("img2pdf is not installed; peer comparison skipped\n");
  }
}
