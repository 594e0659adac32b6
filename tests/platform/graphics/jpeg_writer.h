#pragma once

#include <cstdint>
#include <cstdio>  // jpeglib.h needs FILE
#include <string>
#include <vector>

#include <jpeglib.h>

// Makes JPEG files through libjpeg's own encoder for the shapes no outside
// tool writes: CMYK with or without an Adobe marker, YCCK, odd component
// counts, hundreds of scans.
struct TestJpeg {
  int width = 0;
  int height = 0;
  int components = 3;
  J_COLOR_SPACE input = JCS_RGB;   // what `samples` hold
  J_COLOR_SPACE stored = JCS_YCbCr;  // what the file holds
  bool adobe_marker = true;          // only asked for with CMYK and YCCK
  std::vector<uint8_t> samples;      // rows top-down, `components` per pixel
  std::vector<jpeg_scan_info> scans;  // empty: one sequential scan
  bool arithmetic = false;            // arithmetic coding instead of Huffman's
};

std::string EncodeTestJpeg(const TestJpeg& wanted);

// A scan script for a one-component picture with exactly `count` scans
// (2 to 568): the DC coefficients in one scan, then coefficient after
// coefficient in successive approximation, each by up to nine scans.
std::vector<jpeg_scan_info> ManyScans(int count);
