/*
 * Builds JPEG bytes in memory through libjpeg's encoder at quality 100, and scan scripts for
 * progressive pictures.
 */
#include "tests/platform/graphics/jpeg_writer.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

std::string EncodeTestJpeg(const TestJpeg& wanted) {
  jpeg_compress_struct info;
  jpeg_error_mgr err;
  info.err = jpeg_std_error(&err);  // a failure here ends the test program
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // libjpeg allocates and grows the buffer; it is released with free only after the bytes are
  // copied out.
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(wanted.width);
  info.image_height = static_cast<JDIMENSION>(wanted.height);
  info.input_components = wanted.components;
  info.in_color_space = wanted.input;
  jpeg_set_defaults(&info);
  // jpeg_set_defaults must follow in_color_space, which it reads. jpeg_set_colorspace then picks
  // the stored space and resets the Adobe marker flag, so the next line has to come after it.
  jpeg_set_colorspace(&info, wanted.stored);
  if (wanted.stored == JCS_CMYK || wanted.stored == JCS_YCCK) info.write_Adobe_marker = wanted.adobe_marker;
  // Forcing baseline clamps the quantisation tables to 8 bits.
  jpeg_set_quality(&info, 100, TRUE);
  info.arith_code = wanted.arithmetic;
  if (!wanted.scans.empty()) {
    info.scan_info = wanted.scans.data();
    info.num_scans = static_cast<int>(wanted.scans.size());
  }
  jpeg_start_compress(&info, TRUE);
  const size_t row = size_t(wanted.width) * wanted.components;
  while (info.next_scanline < info.image_height) {
    // Rows are addressed by next_scanline. libjpeg takes a non-const row pointer even though it
    // only reads the input.
    JSAMPROW line = const_cast<JSAMPROW>(wanted.samples.data() + row * info.next_scanline);
    jpeg_write_scanlines(&info, &line, 1);
  }
  jpeg_finish_compress(&info);
  std::string bytes(reinterpret_cast<const char*>(buffer), size);
  jpeg_destroy_compress(&info);
  std::free(buffer);
  return bytes;
}

std::vector<jpeg_scan_info> ManyScans(int count) {
  // 568 is the DC scan plus 63 coefficients with up to nine scans each.
  if (count < 2 || count > 1 + 63 * 9) throw std::invalid_argument("scan count out of range");
  std::vector<jpeg_scan_info> scans;
  auto add = [&](int ss, int se, int ah, int al) {
    jpeg_scan_info s{};
    s.comps_in_scan = 1;
    s.component_index[0] = 0;
    s.Ss = ss, s.Se = se, s.Ah = ah, s.Al = al;
    scans.push_back(s);
  };
  add(0, 0, 0, 0);
  // For count 12: the DC scan, then coefficient 1 gets nine scans (Al 8, then refinements down to
  // Al 0) for 10 in all, then coefficient 2 gets min(9, 2) = 2 scans (Al 1, then Ah 1 Al 0),
  // making 12.
  for (int k = 1; static_cast<int>(scans.size()) < count; ++k) {
    const int here = std::min(9, count - static_cast<int>(scans.size()));
    add(k, k, 0, here - 1);
    for (int al = here - 2; al >= 0; --al) add(k, k, al + 1, al);
  }
  return scans;
}
