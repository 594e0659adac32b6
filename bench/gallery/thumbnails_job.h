#pragma once

#include <string>

// What the benchmark asks of our build run.
struct TGalleryJob {
  int workers = 0;      // picture workers; 0: one per core
  bool shrink = false;  // web gallery with full-size pictures shrunk to the limits below
};

// The limits of the shrinking run: 1600 x 1200 and 300 KB.
constexpr int kShrinkWidth = 1600;
constexpr int kShrinkHeight = 1200;
constexpr int kShrinkKb = 300;

// Our side of the benchmark: the run over every picture in `list_file` (one
// path a line) with thumbnails at 15 %, written into `out_folder` as
// th_<i>.jpg (and th_<i>_big.jpg with its pages when shrinking); the
// resident memory grown during the job goes into `report_file` in KB.
int RunGalleryJob(const std::string& list_file, const std::string& out_folder,
                  const std::string& report_file, const TGalleryJob& job);

// The same run made ready, not started: Form1->BitBtn2Click starts it.
void PrepareGalleryJob(const std::string& list_file, const std::string& out_folder, const TGalleryJob& job);

// "WxH" of the thumbnail bitmap that 15 % of such a picture gives.
std::string ThumbnailGeometry(int width, int height);
// "WxH" of the full-size bitmap that shrinking such a picture gives.
std::string ShrunkGeometry(int width, int height);
