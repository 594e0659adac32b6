// Writes a gallery document of 200 JPEG pages (one 1024 x 768 picture each,
// passed through unchanged) to a file, against two yardsticks: the floor of
// writing the same JPEG bytes to a file, and img2pdf, a real peer that also
// embeds JPEG data unchanged (run as a program, so its start-up counts).
// Prints milliseconds and ratios.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "pdf/pdf_doc.h"
#include "pdf/pdf_jpeg_image.h"
#include "platform/core/files.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/jpeg_image.h"
#include "bench/support/stopwatch.h"
#include "bench/support/temp_folder.h"

namespace {

// Each count drives the writer's pages, the floor's copies and the number of img2pdf arguments, so
// all three handle the same 200 pictures.
constexpr int kPages = 200;
constexpr int kWidth = 1024, kHeight = 768;
constexpr int kRuns = 5;

// Scales the seconds that bench::BestSecondsOf reports over kRuns runs by 1000; for example,
// 0.0123 s prints as 12.3 ms.
template <typename Work>
double BestMilliseconds(Work work) {
  return 1000 * bench::BestSecondsOf(kRuns, work);
}

std::string MakeJpeg() {
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf24bit);
  bitmap.SetSize(kWidth, kHeight);
  // Channel values wrap through uint8_t, so red repeats every 256 columns (x = 300 gives 44), and
  // blue mixes x and y.
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      bitmap.SetPixel(x, y, RGB(static_cast<uint8_t>(x), static_cast<uint8_t>(y), static_cast<uint8_t>(x ^ y)));
  TJPEGImage jpeg;
  jpeg.Assign(bitmap);
  TMemoryStream out;
  jpeg.SaveToStream(out);
  return out.Bytes();
}

void WriteGallery(const std::string& jpeg, const std::string& path) {
  TPdfDoc doc;
  // Pages are 20 points wider and 40 taller than the picture, so the 1024 x 768 picture drawn at
  // (10, 30) ends at (1034, 798), inside a 1044 x 808 page.
  doc.SetPageWidth(kWidth + 20);
  doc.SetPageHeight(kHeight + 40);
  // The page size is set before InitDocument, and every page is added after it.
  doc.InitDocument();
  for (int i = 0; i < kPages; ++i) {
    doc.AddPage();
    // Each page registers its own image under a distinct name, bild0 to bild199, which the draw
    // call below refers to; the floor writes the JPEG bytes once per page to match.
    const std::string name = "bild" + std::to_string(i);
    doc.AddImage(name, JpegImageObject(jpeg, kWidth, kHeight));
    TPdfCanvas& canvas = doc.GetCanvas();
    // The source and destination rectangles are the same size, so the picture is drawn unscaled.
    canvas.DrawXObjectEx(name, 10, 30, kWidth, kHeight, 10, 30, kWidth, kHeight);
    canvas.TextInRect(MakeRect(10, 25, kWidth + 10, 10), "Bild " + std::to_string(i + 1), 2, false);
  }
  // The file is opened only after all pages are built, so each timed run covers both building the
  // document and saving it.
  TFileStream file(path, TFileStream::fmCreate);
  doc.SaveToStream(file);
}

bool Run(const std::vector<std::string>& argv) {
  std::fflush(stdout);  // else the child would print our buffered lines again
  pid_t pid = fork();
  if (pid == 0) {
    // Only the child's stdout goes to /dev/null, so img2pdf's output does not mix with the printed
    // results.
    freopen("/dev/null", "w", stdout);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    // This line is reached only if execvp fails. _exit skips the parent's exit handlers, and
    // status 127 makes Run return false.
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // The result is true only for a normal exit with status 0; a crash or a failed exec counts as
  // failure.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main() {
  const bench::TempFolder temp("pdf_bench");
  const std::filesystem::path dir = temp.Path();
  const std::string jpeg = MakeJpeg();
  const std::string picture = (dir / "picture.jpg").string();
  WriteFileBytes(picture, jpeg);

  const double ours = BestMilliseconds([&] { WriteGallery(jpeg, (dir / "ours.pdf").string()); });
  // The floor writes the same 200 copies of the JPEG into one file with no PDF structure around
  // them.
  const double floor = BestMilliseconds([&] {
    TFileStream file((dir / "floor.bin").string(), TFileStream::fmCreate);
    for (int i = 0; i < kPages; ++i) file.WriteString(jpeg);
  });
  // A ratio above 1 means the writer is slower than the plain copy; for example, 120 ms against 40
  // ms gives 3.00.
  std::printf("%d pages of %zu-byte JPEG: writer %.1f ms, plain copy %.1f ms, ratio %.2f\n", kPages, jpeg.size(),
              ours, floor, ours / floor);

  std::vector<std::string> img2pdf = {"img2pdf", "-o", (dir / "peer.pdf").string()};
  // The same picture path is passed 200 times, so img2pdf also makes 200 pages from identical JPEG
  // data.
  for (int i = 0; i < kPages; ++i) img2pdf.push_back(picture);
  // The --version probe decides whether img2pdf can be exec'd at all. The timed runs below ignore
  // Run's result.
  if (Run({"img2pdf", "--version"})) {
    const double peer = BestMilliseconds([&] { Run(img2pdf); });
    std::printf("img2pdf %.1f ms, ratio writer/img2pdf %.2f\n", peer, ours / peer);
  } else {
    std::printf("img2pdf is not installed; peer comparison skipped\n");
  }
}
