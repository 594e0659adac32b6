// libjpeg reports errors through a callback that must not return. It jumps
// back (longjmp) into the small stage functions below, which hold nothing
// with a destructor; the C++ callers then raise the exception. No jump ever
// crosses a frame that owns C++ objects, and no C++ exception crosses libjpeg.
#include "platform/graphics/jpeg_codec.h"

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

// Warnings that mean the picture data itself is damaged end the decode, so
// that no half-decoded picture is handed back; the others are harmless.
void OnMessage(j_common_ptr info, int level) {
  if (level >= 0) return;
  switch (info->err->msg_code) {
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_ARITH_BAD_CODE:
    case JWRN_MUST_RESYNC:
    case JWRN_JPEG_EOF:
      FailJump(info);
    default:
      break;
  }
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
  if (d.info.jpeg_color_space == JCS_GRAYSCALE) {
    d.info.out_color_space = JCS_GRAYSCALE;
    d.info.quantize_colors = TRUE;
    d.info.desired_number_of_colors = 236;
  } else {
    d.info.out_color_space = JCS_EXT_BGR;
  }
  jpeg_calc_output_dimensions(&d.info);
  return true;
}

// Decodes into the given rows; for a quantised picture the grey levels go
// into `palette` and their number into `colours`.
bool ReadPixels(Decoder& d, JSAMPROW* rows, TRGBQuad* palette, int* colours) {
  if (setjmp(d.err.jump)) return false;
  jpeg_start_decompress(&d.info);
  if (d.info.quantize_colors) {
    *colours = d.info.actual_number_of_colors;
    for (int i = 0; i < *colours; ++i) {
      const uint8_t v = d.info.colormap[0][i];
      palette[i] = {v, v, v, 0};
    }
  }
  while (d.info.output_scanline < d.info.output_height)
    jpeg_read_scanlines(&d.info, rows + d.info.output_scanline,
                        d.info.output_height - d.info.output_scanline);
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

bool WritePixels(Encoder& e, int width, int height, int quality, JSAMPROW* rows) {
  if (setjmp(e.err.jump)) return false;
  jpeg_create_compress(&e.info);
  e.created = true;
  e.dest.pub.init_destination = DestInit;
  e.dest.pub.empty_output_buffer = DestGrow;
  e.dest.pub.term_destination = DestTerm;
  e.info.dest = &e.dest.pub;
  e.info.image_width = static_cast<JDIMENSION>(width);
  e.info.image_height = static_cast<JDIMENSION>(height);
  e.info.input_components = 3;
  e.info.in_color_space = JCS_EXT_BGR;
  jpeg_set_defaults(&e.info);
  jpeg_set_quality(&e.info, quality, TRUE);
  jpeg_start_compress(&e.info, TRUE);
  while (e.info.next_scanline < e.info.image_height)
    jpeg_write_scanlines(&e.info, rows + e.info.next_scanline,
                         e.info.image_height - e.info.next_scanline);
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
  const TPixelFormat format = grey ? pf8bit : pf24bit;
  const size_t row_bytes = static_cast<size_t>(BitmapRowBytes(width, BitsOf(format)));
  // libjpeg writes every pixel; only the padding at the row ends is cleared.
  PixelBuffer pixels(row_bytes * height, PixelBuffer::kUninitialised);
  const size_t used = size_t(width) * (grey ? 1 : 3);
  std::vector<JSAMPROW> rows(static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    rows[y] = pixels.data() + row_bytes * y;
    std::memset(rows[y] + used, 0, row_bytes - used);
  }
  std::vector<TRGBQuad> palette(256);
  int colours = 0;
  if (!ReadPixels(d, rows.data(), palette.data(), &colours)) throw EInvalidGraphic(d.err.message);
  palette.resize(static_cast<size_t>(colours));
  out.Replace(width, height, format, std::move(pixels), std::move(palette));
}

std::string EncodeJpeg(const TBitmap& bitmap, int quality) {
  if (bitmap.Empty()) throw EInvalidGraphic("An empty picture cannot be saved as JPEG");
  const int width = bitmap.Width(), height = bitmap.Height();
  // 24-bit rows go in as they are; other depths are widened first.
  std::vector<uint8_t> widened;
  std::vector<JSAMPROW> rows(static_cast<size_t>(height));
  if (bitmap.BitsPerPixel() == 24) {
    for (int y = 0; y < height; ++y) rows[y] = const_cast<JSAMPROW>(bitmap.ScanLine(y));
  } else {
    widened.resize(size_t(width) * 3 * height);
    for (int y = 0; y < height; ++y) {
      rows[y] = widened.data() + size_t(width) * 3 * y;
      bitmap.ReadRowBGR(y, rows[y]);
    }
  }
  Encoder e;
  std::memset(&e.dest, 0, sizeof e.dest);
  InitErrors(e.err);
  e.info.err = &e.err.pub;
  if (!WritePixels(e, width, height, quality, rows.data())) throw EInvalidGraphic(e.err.message);
  return std::string(reinterpret_cast<const char*>(e.dest.buffer),
                     e.dest.size - e.dest.pub.free_in_buffer);
}
