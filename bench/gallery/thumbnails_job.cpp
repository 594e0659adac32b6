#include "bench/gallery/thumbnails_job.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <sstream>

#include "gallery/output_names.h"
#include "gallery/picture_preparation.h"
#include "gallery/working_picture.h"
#include "platform/core/convert.h"
#include "platform/core/files.h"
#include "platform/graphics/bitmap.h"

namespace {

constexpr int kPercent = 15;

long ResidentKb() {
  long pages_total = 0, pages_resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages_total, &pages_resident) != 2) pages_resident = 0;
    std::fclose(f);
  }
  return pages_resident * (sysconf(_SC_PAGESIZE) / 1024);
}

}  // namespace

int RunThumbnailsJob(const std::string& list_file, const std::string& out_folder,
                     const std::string& report_file) {
  const long before_kb = ResidentKb();
  std::istringstream list(ReadFileBytes(list_file));
  std::string path;
  for (int i = 0; std::getline(list, path); ++i) {
    TWorkingPicture picture(path);
    auto thumbnail =
        MakeThumbnail(picture, RelativeThumbnailSize({picture.Width(), picture.Height()}, kPercent));
    SaveThumbnail(picture, std::move(thumbnail), ThumbnailFileName(out_folder, i, picture.IsGif()));
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  WriteFileBytes(report_file, IntToStr(usage.ru_maxrss - before_kb));
  return 0;
}

std::string ThumbnailGeometry(int width, int height) {
  const TPictureSize bitmap = SampledBitmapSize(RelativeThumbnailSize({width, height}, kPercent));
  return IntToStr(bitmap.width) + "x" + IntToStr(bitmap.height);
}
