#pragma once

#include <string>
#include <vector>

// Photo-like test pictures for the thumbnails benchmark, written as JPEG
// (quality 90) by libjpeg-turbo's cjpeg so that no code of ours shapes them.
std::vector<std::string> MakeBenchPictures(const std::string& folder, int count, int width,
                                           int height);
