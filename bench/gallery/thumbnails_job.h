#pragma once

#include <string>

// Our side of the benchmark: the thumbnails of every picture in `list_file`
// (one path a line) at 15 %, written into `out_folder` as th_<i>.jpg; the
// resident memory grown during the job goes into `report_file` in KB.
int RunThumbnailsJob(const std::string& list_file, const std::string& out_folder,
                     const std::string& report_file);

// "WxH" of the thumbnail bitmap that 15 % of such a picture gives.
std::string ThumbnailGeometry(int width, int height);
