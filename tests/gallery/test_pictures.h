#pragma once

#include <QImage>
#include <string>

class TImage;

// Small generated pictures for the gallery tests.
// A JPEG of `width` x `height`; with `noise` it hardly compresses.
void WriteTestJpeg(const std::string& path, int width, int height, bool noise = false);
void WriteTestBmp(const std::string& path, int width, int height);

struct JpegFacts {
  int width = 0, height = 0, quality = 0;
};
// Size from djpeg's output and quality from ImageMagick's identify.
JpegFacts ReadJpegFacts(const std::string& path);

// What a picture control shows, as its widget holds it.
QImage Shown(TImage& image);
