// libjpeg reports errors through a callback that must not return. It jumps
// back (longjmp) into the small stage functions below, which hold nothing
// with a destructor; the C++ callers then raise the exception. No jump ever
// crosses a frame that owns C++ objects, and no C++ exception crosses libjpeg.
#include "platform/graphics/jpeg_codec.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

#include "platform/core/exceptions.h"
#include "platform/graphics/bitmap.h"

namespace {

struct ErrorManager {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void FailJump(j_common_ptr info) {
  auto* err = reinterpret_cast<ErrorManager*>(info->err);
  info->err->format_message(info, err->message);
  std::longjmp(err->jump, 1);
}

[[noreturn]] void FailWith(j_common_ptr info, const char* text) {
  auto* err = reinterpret_cast<ErrorManager*>(info->err);
  std::snprintf(err->message, sizeof err->message, "%s", text);
  std::longjmp(err->jump, 1);
}

// Warnings that mean the picture data itself is damaged or inconsistent end
// the decode like an error, so that no half-decoded picture is handed back;
// the others are harmless.
void OnMessage(j_common_ptr info, int level) {
  if (level >= 0) return;
  switch (info->err->msg_code) {
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_ARITH_BAD_CODE:
    case JWRN_MUST_RESYNC:
    case JWRN_JPEG_EOF:
    case JWRN_BOGUS_PROGRESSION:
    case JWRN_NOT_SEQUENTIAL:
    case JWRN_EXTRANEOUS_DATA:
      FailJump(info);
    default:
      break;
  }
}

// Every scan of a progressive picture is decoded over the whole picture, so a
// small file of thousands of tiny scans takes minutes; real pictures have a
// dozen or so. A sequential file may repeat its scans as well, and with
// arithmetic coding a scan of all its blocks takes a few bytes. The work is
// bounded by scans times pixels, whatever the coding.
constexpr int kMaxScans = 500;
constexpr int64_t kMaxScanPixels = int64_t{5000} * 1000 * 1000;

// The number of scans in the file, counted from its markers before any is
// decoded; counting stops at the first scan beyond `limit`. The markers are
// found as libjpeg finds them, so that no scan it would decode goes
// uncounted: anything up to the next 0xFF is skipped (a scan's coded data,
// or bytes the decoder refuses), fill bytes 0xFF are skipped, 0xFF 0x00 is
// coded data; a segment length below 2 skips nothing beyond the length
// itself, as libjpeg skips such an APPn or comment and walks on.
int CountScans(const std::string& data, int limit) {
  const auto byte = [&data](size_t at) { return static_cast<uint8_t>(data[at]); };
  int scans = 0;
  size_t at = 2;  // after the start-of-image marker
  while (scans <= limit) {
    while (at + 1 < data.size() && !(byte(at) == 0xFF && byte(at + 1) != 0 && byte(at + 1) != 0xFF)) ++at;
    if (at + 1 >= data.size()) return scans;
    const uint8_t marker = byte(at + 1);
    at += 2;
    if (marker == 0xD9) return scans;                                    // end of image
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
    if (at + 2 > data.size()) return scans;
    at += std::max<size_t>(size_t(byte(at)) << 8 | byte(at + 1), 2);
    if (marker == 0xDA) ++scans;
  }
  return scans;
}

void InitErrors(ErrorManager& err) {
  jpeg_std_error(&err.pub);
  err.pub.error_exit = FailJump;
  err.pub.emit_message = OnMessage;
  err.message[0] = '\0';
}

// Source: the whole file in memory. Running out of data is an error, not a
// reason to invent an end marker.
void SourceInit(j_decompress_ptr) {}
boolean SourceFill(j_decompress_ptr info) {
  ERREXIT(info, JERR_INPUT_EOF);
  return FALSE;
}
void SourceSkip(j_decompress_ptr info, long count) {
  if (count <= 0) return;
  jpeg_source_mgr* src = info->src;
  if (static_cast<size_t>(count) > src->bytes_in_buffer) ERREXIT(info, JERR_INPUT_EOF);
  src->next_input_byte += count;
  src->bytes_in_buffer -= static_cast<size_t>(count);
}
void SourceTerm(j_decompress_ptr) {}

// Destination: a block from malloc that doubles when full.
struct Destination {
  jpeg_destination_mgr pub;
  JOCTET* buffer;
  size_t size;
};

void DestInit(j_compress_ptr info) {
  auto* dest = reinterpret_cast<Destination*>(info->dest);
  dest->size = 65536;
  dest->buffer = static_cast<JOCTET*>(std::malloc(dest->size));
  if (!dest->buffer) ERREXIT1(info, JERR_OUT_OF_MEMORY, 0);
  dest->pub.next_output_byte = dest->buffer;
  dest->pub.free_in_buffer = dest->size;
}

boolean DestGrow(j_compress_ptr info) {
  auto* dest = reinterpret_cast<Destination*>(info->dest);
  auto* bigger = static_cast<JOCTET*>(std::realloc(dest->buffer, dest->size * 2));
  if (!bigger) ERREXIT1(info, JERR_OUT_OF_MEMORY, 0);
  dest->buffer = bigger;
  dest->pub.next_output_byte = bigger + dest->size;
  dest->pub.free_in_buffer = dest->size;
  dest->size *= 2;
  return TRUE;
}

void DestTerm(j_compress_ptr) {}

struct Decoder {
  jpeg_decompress_struct info;
  ErrorManager err;
  jpeg_source_mgr src;
  bool created = false;
  ~Decoder() {
    if (created) jpeg_destroy_decompress(&info);
  }
};

bool ReadHeader(Decoder& d, const std::string& data) {
  if (setjmp(d.err.jump)) return false;
  jpeg_create_decompress(&d.info);
  d.created = true;
  // Progressive pictures keep all their coefficients; bound that memory too.
  d.info.mem->max_memory_to_use = kMaxBitmapBytes;
  d.src.init_source = SourceInit;
  d.src.fill_input_buffer = SourceFill;
  d.src.skip_input_data = SourceSkip;
  d.src.resync_to_restart = jpeg_resync_to_restart;
  d.src.term_source = SourceTerm;
  d.src.next_input_byte = reinterpret_cast<const JOCTET*>(data.data());
  d.src.bytes_in_buffer = data.size();
  d.info.src = &d.src;
  jpeg_read_header(&d.info, TRUE);
  switch (d.info.jpeg_color_space) {
    case JCS_GRAYSCALE:
      d.info.out_color_space = JCS_GRAYSCALE;
      d.info.quantize_colors = TRUE;
      d.info.desired_number_of_colors = 236;
      break;
    case JCS_YCbCr:
    case JCS_RGB:
      d.info.out_color_space = JCS_EXT_BGR;
      break;
    case JCS_CMYK:
    case JCS_YCCK:  // libjpeg turns YCCK into CMYK; the rest is ours
      d.info.out_color_space = JCS_CMYK;
      break;
    default:
      FailWith(reinterpret_cast<j_common_ptr>(&d.info), "the JPEG colour space is not supported");
  }
  jpeg_calc_output_dimensions(&d.info);
  return true;
}

// One row of CMYK samples as blue, green, red. Files with an Adobe marker
// store the four inks inverted (255 is no ink), as the programs that write
// CMYK JPEG files do.
void CmykToBgr(const uint8_t* cmyk, uint8_t* bgr, JDIMENSION width, bool inverted) {
  for (JDIMENSION x = 0; x < width; ++x, cmyk += 4, bgr += 3) {
    const unsigned k = inverted ? cmyk[3] : 255u - cmyk[3];
    for (int i = 0; i < 3; ++i) {
      const unsigned ink = inverted ? cmyk[i] : 255u - cmyk[i];
      bgr[2 - i] = static_cast<uint8_t>((ink * k + 127) / 255);
    }
  }
}

// Decodes into the bitmap's rows (`row_bytes` apart, padding included),
// clearing each row's padding once libjpeg has written it, so that a file
// that ends early touches only the rows it reached. CMYK rows pass through
// `cmyk_rows` (kCmykBatch rows of 4 bytes per pixel). For a quantised
// picture the grey levels go into `palette` and their number into `colours`.
constexpr JDIMENSION kCmykBatch = 16;

bool ReadPixels(Decoder& d, uint8_t* pixels, size_t row_bytes, JSAMPROW* rows,
                JSAMPROW* cmyk_rows, TRGBQuad* palette, int* colours) {
  if (setjmp(d.err.jump)) return false;
  jpeg_start_decompress(&d.info);
  if (d.info.quantize_colors) {
    *colours = d.info.actual_number_of_colors;
    for (int i = 0; i < *colours; ++i) {
      const uint8_t v = d.info.colormap[0][i];
      palette[i] = {v, v, v, 0};
    }
  }
  const bool cmyk = d.info.out_color_space == JCS_CMYK;
  const size_t used = size_t(d.info.output_width) * (d.info.quantize_colors ? 1 : 3);
  while (d.info.output_scanline < d.info.output_height) {
    const JDIMENSION first = d.info.output_scanline;
    const JDIMENSION left = d.info.output_height - first;
    const JDIMENSION got = cmyk ? jpeg_read_scanlines(&d.info, cmyk_rows, std::min(left, kCmykBatch))
                                : jpeg_read_scanlines(&d.info, rows + first, left);
    for (JDIMENSION y = first; y < first + got; ++y) {
      uint8_t* row = pixels + row_bytes * y;
      if (cmyk) CmykToBgr(cmyk_rows[y - first], row, d.info.output_width, d.info.saw_Adobe_marker);
      std::memset(row + used, 0, row_bytes - used);
    }
  }
  jpeg_finish_decompress(&d.info);
  return true;
}

struct Encoder {
  jpeg_compress_struct info;
  ErrorManager err;
  Destination dest;
  bool created = false;
  ~Encoder() {
    if (created) jpeg_destroy_compress(&info);
    std::free(dest.buffer);
  }
};

// Feeds the bitmap's rows one at a time: 24-bit rows as they are, other
// depths widened into `row`, so no widened copy of the picture is made.
bool WritePixels(Encoder& e, const TBitmap& bitmap, int quality, uint8_t* row) {
  if (setjmp(e.err.jump)) return false;
  jpeg_create_compress(&e.info);
  e.created = true;
  e.dest.pub.init_destination = DestInit;
  e.dest.pub.empty_output_buffer = DestGrow;
  e.dest.pub.term_destination = DestTerm;
  e.info.dest = &e.dest.pub;
  e.info.image_width = static_cast<JDIMENSION>(bitmap.Width());
  e.info.image_height = static_cast<JDIMENSION>(bitmap.Height());
  e.info.input_components = 3;
  e.info.in_color_space = JCS_EXT_BGR;
  jpeg_set_defaults(&e.info);
  jpeg_set_quality(&e.info, quality, TRUE);
  jpeg_start_compress(&e.info, TRUE);
  const bool direct = bitmap.BitsPerPixel() == 24;
  while (e.info.next_scanline < e.info.image_height) {
    const int y = static_cast<int>(e.info.next_scanline);
    JSAMPROW rows[1] = {direct ? const_cast<JSAMPROW>(bitmap.ScanLine(y)) : row};
    if (!direct) bitmap.ReadRowBGR(y, row);
    jpeg_write_scanlines(&e.info, rows, 1);
  }
  jpeg_finish_compress(&e.info);
  return true;
}

// Reads the header into `d`; a damaged header or a picture too large to hold
// raises EInvalidGraphic.
TJpegHeader OpenDecoder(Decoder& d, const std::string& data) {
  InitErrors(d.err);
  d.info.err = &d.err.pub;
  if (!ReadHeader(d, data)) throw EInvalidGraphic(d.err.message);
  const TJpegHeader header{static_cast<int>(d.info.output_width), static_cast<int>(d.info.output_height),
                           static_cast<bool>(d.info.quantize_colors)};
  if (!BitmapSizeAllowed(header.Width, header.Height, header.Grey ? 8 : 24))
    throw EInvalidGraphic("the picture is too large (" + std::to_string(header.Width) + " x " +
                          std::to_string(header.Height) + ")");
  return header;
}

}  // namespace

TJpegHeader ReadJpegHeader(const std::string& data) {
  Decoder d;
  return OpenDecoder(d, data);
}

void DecodeJpeg(const std::string& data, TBitmap& out) {
  Decoder d;
  const auto [width, height, grey] = OpenDecoder(d, data);
  const int scans = CountScans(data, kMaxScans);
  if (scans > kMaxScans) throw EInvalidGraphic("the JPEG data has more than 500 scans");
  if (scans * (int64_t{width} * height) > kMaxScanPixels)
    throw EInvalidGraphic("the JPEG data has too many scans for its size (" +
                          std::to_string(scans) + " scans of " + std::to_string(width) + " x " +
                          std::to_string(height) + " pixels)");
  const TPixelFormat format = grey ? pf8bit : pf24bit;
  const size_t row_bytes = static_cast<size_t>(BitmapRowBytes(width, BitsOf(format)));
  // libjpeg writes every pixel and ReadPixels the padding at the row ends.
  PixelBuffer pixels(row_bytes * height, PixelBuffer::kUninitialised);
  std::vector<JSAMPROW> rows(static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) rows[y] = pixels.data() + row_bytes * y;
  std::vector<uint8_t> cmyk;
  std::vector<JSAMPROW> cmyk_rows;
  if (d.info.out_color_space == JCS_CMYK) {
    cmyk.resize(size_t(width) * 4 * kCmykBatch);
    for (JDIMENSION y = 0; y < kCmykBatch; ++y) cmyk_rows.push_back(cmyk.data() + size_t(width) * 4 * y);
  }
  std::vector<TRGBQuad> palette(256);
  int colours = 0;
  if (!ReadPixels(d, pixels.data(), row_bytes, rows.data(), cmyk_rows.data(), palette.data(),
                  &colours))
    throw EInvalidGraphic(d.err.message);
  palette.resize(static_cast<size_t>(colours));
  out.Replace(width, height, format, std::move(pixels), std::move(palette));
}

std::string EncodeJpeg(const TBitmap& bitmap, int quality) {
  if (bitmap.Empty()) throw EInvalidGraphic("An empty picture cannot be saved as JPEG");
  if (!JpegCanHold(bitmap.Width(), bitmap.Height())) throw EInvalidGraphic(kJpegTooLarge);
  std::vector<uint8_t> row(bitmap.BitsPerPixel() == 24 ? 0 : size_t(bitmap.Width()) * 3);
  Encoder e;
  std::memset(&e.dest, 0, sizeof e.dest);
  InitErrors(e.err);
  e.info.err = &e.err.pub;
  if (!WritePixels(e, bitmap, quality, row.data())) throw EInvalidGraphic(e.err.message);
  return std::string(reinterpret_cast<const char*>(e.dest.buffer),
                     e.dest.size - e.dest.pub.free_in_buffer);
}

bool JpegCanHold(int64_t width, int64_t height) {
  return width <= kMaxJpegSide && height <= kMaxJpegSide;
}
