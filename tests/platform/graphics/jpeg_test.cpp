#include "platform/graphics/jpeg_image.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "platform/core/exceptions.h"
#include "platform/core/files.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/jpeg_codec.h"
#include "platform/graphics/picture.h"
#include "tests/platform/graphics/jpeg_writer.h"
#include "tests/platform/graphics/pixmap_files.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tools.h"

using testing_support::RunTool;
using testing_support::TempDir;

namespace {

std::string SaveToBytes(TGraphic& g) {
  TMemoryStream s;
  g.SaveToStream(s);
  return s.Bytes();
}

TEST(Jpeg, SavingGivesTheSameBytesAsCjpeg) {
  REQUIRE_TOOL("cjpeg");
  TempDir dir;
  TBitmap picture;
  MakeTestPicture(picture, 67, 43);  // not a multiple of the block size
  WritePpm(picture, dir.File("in.ppm"));
  for (int q : {10, 50, 90, 100}) {
    SCOPED_TRACE(q);
    std::vector<std::string> argv = {"cjpeg", "-quality", std::to_string(q)};
    // Below 25 the scaled tables exceed 8 bits; baseline JPEG clamps them.
    if (q < 25) argv.push_back("-baseline");
    argv.insert(argv.end(), {"-outfile", dir.File("ref.jpg"), dir.File("in.ppm")});
    ASSERT_EQ(RunTool(argv).exit_code, 0);
    TJPEGImage jpeg;
    jpeg.Assign(picture);
    jpeg.SetCompressionQuality(q);
    EXPECT_EQ(SaveToBytes(jpeg), ReadFileBytes(dir.File("ref.jpg")));
  }
  // Rows of other depths are widened one at a time into the same bytes
  // (the reference left is the one at quality 100).
  TBitmap wide;
  wide.Assign(picture);
  wide.SetPixelFormat(pf32bit);
  TJPEGImage from_wide;
  from_wide.Assign(wide);
  from_wide.SetCompressionQuality(100);
  EXPECT_EQ(SaveToBytes(from_wide), ReadFileBytes(dir.File("ref.jpg")));
  // Beyond 65500 pixels a side the format cannot hold the picture.
  for (auto [width, height] : {std::pair{65501, 1}, std::pair{1, 65501}}) {
    TBitmap too_large;
    too_large.SetPixelFormat(pf8bit);
    too_large.SetSize(width, height);
    TJPEGImage jpeg;
    jpeg.Assign(too_large);
    try {
      SaveToBytes(jpeg);
      ADD_FAILURE() << "no exception";
    } catch (const EInvalidGraphic& e) {
      EXPECT_EQ(e.Message(), "Maximum supported image dimension is 65500 pixels");
    }
  }
  TJPEGImage fresh;  // 90 by default
  EXPECT_EQ(fresh.CompressionQuality(), 90);
  EXPECT_THROW(fresh.SetCompressionQuality(0), EInvalidGraphic);
  EXPECT_THROW(fresh.SetCompressionQuality(101), EInvalidGraphic);
}

TEST(Jpeg, DecodesToTheSamePixelsAsDjpeg) {
  REQUIRE_TOOL("convert");
  REQUIRE_TOOL("djpeg");
  TempDir dir;
  const std::vector<std::string> draw = {"-size", "61x47", "gradient:orange-navy", "-fill",
                                         "white", "-draw", "circle 30,23 40,30"};
  auto make = [&](const std::string& name, std::vector<std::string> options) {
    std::vector<std::string> argv = {"convert"};
    argv.insert(argv.end(), draw.begin(), draw.end());
    argv.insert(argv.end(), options.begin(), options.end());
    argv.push_back(dir.File(name));
    ASSERT_EQ(RunTool(argv).exit_code, 0);
  };
  make("colour.jpg", {"-quality", "85"});
  make("progressive.jpg", {"-interlace", "JPEG", "-sampling-factor", "1x1"});
  for (const char* name : {"colour.jpg", "progressive.jpg"}) {
    SCOPED_TRACE(name);
    ASSERT_EQ(RunTool({"djpeg", "-pnm", "-outfile", dir.File("ref.ppm"), dir.File(name)}).exit_code, 0);
    const Pixmap ref = ReadPnm(dir.File("ref.ppm"));
    TJPEGImage jpeg;
    jpeg.LoadFromFile(dir.File(name));
    TBitmap b;
    b.Assign(jpeg);
    EXPECT_EQ(b.PixelFormat(), pf24bit);
    ASSERT_EQ(b.Width(), ref.width);
    ASSERT_EQ(b.Height(), ref.height);
    EXPECT_EQ(RgbSamples(b), ref.samples);
  }

  // A grey JPEG goes through the quantiser: 236 greys, 8 bits per pixel.
  make("grey.jpg", {"-colorspace", "Gray"});
  ASSERT_EQ(RunTool({"djpeg", "-colors", "236", "-pnm", "-outfile", dir.File("grey.pgm"),
                     dir.File("grey.jpg")}).exit_code, 0);
  const Pixmap ref = ReadPnm(dir.File("grey.pgm"));
  ASSERT_EQ(ref.channels, 1);
  TJPEGImage jpeg;
  jpeg.LoadFromFile(dir.File("grey.jpg"));
  TBitmap b;
  b.Assign(jpeg);
  EXPECT_EQ(b.PixelFormat(), pf8bit);
  EXPECT_EQ(b.Palette().size(), 236u);
  std::vector<uint8_t> greys;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) {
      const TColor c = b.Pixel(x, y);
      EXPECT_TRUE(GetRValue(c) == GetGValue(c) && GetGValue(c) == GetBValue(c));
      greys.push_back(GetRValue(c));
    }
  EXPECT_EQ(greys, ref.samples);
}

TEST(Jpeg, KeepsItsBytesUntilCompressedOrGivenNewPixels) {
  TBitmap picture;
  MakeTestPicture(picture, 40, 30);
  TJPEGImage original;
  original.Assign(picture);
  original.SetCompressionQuality(75);
  const std::string bytes = SaveToBytes(original);

  TMemoryStream in;
  in.WriteString(bytes);
  in.SetPosition(0);
  TJPEGImage jpeg;
  jpeg.LoadFromStream(in);
  EXPECT_EQ(jpeg.Width(), 40);
  EXPECT_EQ(jpeg.Height(), 30);
  TBitmap assigned, drawn;
  assigned.Assign(jpeg);
  drawn.SetSize(40, 30);
  drawn.Canvas().Draw(0, 0, jpeg);
  EXPECT_EQ(RgbSamples(drawn), RgbSamples(assigned));
  jpeg.SetCompressionQuality(20);
  EXPECT_EQ(SaveToBytes(jpeg), bytes);  // unchanged until compressed
  jpeg.Compress();
  const std::string smaller = SaveToBytes(jpeg);
  EXPECT_LT(smaller.size(), bytes.size());

  TJPEGImage copy;
  copy.Assign(jpeg);
  EXPECT_EQ(SaveToBytes(copy), smaller);
  EXPECT_EQ(copy.CompressionQuality(), 20);
  copy.Assign(picture);  // new pixels: compressed afresh at quality 20
  TJPEGImage expected;
  expected.Assign(picture);
  expected.SetCompressionQuality(20);
  EXPECT_EQ(SaveToBytes(copy), SaveToBytes(expected));
  EXPECT_THROW(copy.SetWidth(3), EInvalidGraphic);

  TJPEGImage empty;
  EXPECT_TRUE(empty.Empty());
  TMemoryStream out;
  EXPECT_THROW(empty.SaveToStream(out), EInvalidGraphic);
}

// Loading reads only the header: a damaged header or an absurd size fails
// there and leaves the picture as it was; damaged picture data fails at the
// first use of the pixels, still naming the file, and hands back no pixels.
TEST(Jpeg, BadFilesRaiseNamingTheFileAndLeaveThePictureAlone) {
  TempDir dir;
  TBitmap picture;
  MakeTestPicture(picture, 64, 48);
  TJPEGImage source;
  source.Assign(picture);
  const std::string good = SaveToBytes(source);
  // The frame header (SOF0) holds the height and width after 5 bytes.
  const size_t sof = good.find("\xFF\xC0");
  ASSERT_NE(sof, std::string::npos);
  const size_t scan = good.find("\xFF\xDA");  // the picture data follows
  ASSERT_NE(scan, std::string::npos);
  const size_t data_middle = scan + (good.size() - scan) / 2;
  std::string huge = good;
  huge[sof + 5] = huge[sof + 7] = static_cast<char>(0xFD);
  huge[sof + 6] = huge[sof + 8] = static_cast<char>(0xE8);  // 65000 x 65000
  std::string no_height = good;
  no_height[sof + 5] = no_height[sof + 6] = 0;
  std::string garbled = good;
  for (size_t i = data_middle; i < data_middle + 64; ++i) garbled[i] = static_cast<char>(0xFF);
  std::string extra_bytes = good;  // stray bytes before the scan's marker
  extra_bytes.insert(scan, "\x12\x34\x56");
  // 18001 x 19800 in 4 KB: the data runs out after a few rows.
  std::string huge_cut = good + std::string(4096 - good.size(), '\x55');
  huge_cut.replace(sof + 5, 4, "\x4D\x58\x46\x51");
  TestJpeg two_components;
  two_components.width = two_components.height = 8;
  two_components.components = 2;
  two_components.input = two_components.stored = JCS_UNKNOWN;
  two_components.samples.assign(8 * 8 * 2, 0x80);
  enum When { kAtLoad, kAtDecode };
  const struct {
    const char* name;
    std::string data;
    When fails;
  } cases[] = {
      {"truncated header", good.substr(0, scan), kAtLoad},
      {"only the start", good.substr(0, 2), kAtLoad},
      {"empty", "", kAtLoad},
      {"not a jpeg", "BM this is something else entirely", kAtLoad},
      {"huge", huge, kAtLoad},
      {"no height", no_height, kAtLoad},
      {"unknown colour space", EncodeTestJpeg(two_components), kAtLoad},
      {"extra bytes", extra_bytes, kAtLoad},
      {"truncated data", good.substr(0, data_middle), kAtDecode},
      {"garbled data", garbled, kAtDecode},
      {"huge and truncated", huge_cut, kAtDecode},
  };
  auto expect_naming = [](const std::function<void()>& use, const std::string& path) {
    try {
      use();
      ADD_FAILURE() << "no exception";
    } catch (const EInvalidGraphic& e) {
      EXPECT_NE(e.Message().find(path), std::string::npos) << e.Message();
    }
  };
  for (const auto& [name, data, fails] : cases) {
    SCOPED_TRACE(name);
    const std::string path = dir.File(std::string(name) + ".jpg");
    WriteFileBytes(path, data);
    TJPEGImage jpeg;
    jpeg.Assign(source);
    if (fails == kAtLoad) {
      expect_naming([&] { jpeg.LoadFromFile(path); }, path);
      EXPECT_EQ(jpeg.Width(), 64);
      EXPECT_EQ(SaveToBytes(jpeg), good);
      continue;
    }
    TJpegHeader header = ReadJpegHeader(data);
    jpeg.LoadFromFile(path);
    EXPECT_EQ(jpeg.Width(), header.Width);
    EXPECT_EQ(jpeg.Height(), header.Height);
    EXPECT_EQ(SaveToBytes(jpeg), data);  // passed on without a decode
    TJPEGImage copy;
    copy.Assign(jpeg);
    TBitmap target;
    target.SetSize(5, 7);
    expect_naming([&] { target.Assign(jpeg); }, path);
    EXPECT_EQ(target.Width(), 5);  // no half-filled bitmap
    EXPECT_EQ(target.Height(), 7);
    expect_naming([&] { target.Canvas().Draw(0, 0, copy); }, path);
    TPicture by_extension;
    by_extension.LoadFromFile(path);
    expect_naming([&] { target.Assign(*by_extension.Graphic()); }, path);
    expect_naming([&] { jpeg.Compress(); }, path);
    EXPECT_EQ(SaveToBytes(jpeg), data);
  }
}

// Each scan of a progressive picture is decoded over the whole picture: a
// file of thousands of tiny scans would decode for minutes, so more than 500
// are refused, and so are scans times pixels beyond 5,000 megapixels (19
// scans of 16384 x 16384), before any scan is decoded, however the
// segments before them are shaped. A scan that repeats an earlier one is
// damaged data. A sequential file that repeats a scan is decoded scan by
// scan too (arithmetic coding needs a few bytes for a scan of a picture of
// any size), so the same bound holds for it.
TEST(Jpeg, ScansBeyondFiveHundredAreRefused) {
  REQUIRE_TOOL("djpeg");
  TempDir dir;
  TestJpeg wanted;
  wanted.width = 24;
  wanted.height = 16;
  wanted.components = 1;
  wanted.input = wanted.stored = JCS_GRAYSCALE;
  for (int y = 0; y < wanted.height; ++y)
    for (int x = 0; x < wanted.width; ++x) wanted.samples.push_back(static_cast<uint8_t>(x * 10 + y * 3));
  wanted.scans = ManyScans(500);
  const std::string five_hundred = EncodeTestJpeg(wanted);
  wanted.scans = ManyScans(501);
  const std::string five_hundred_one = EncodeTestJpeg(wanted);
  wanted.scans = ManyScans(19);
  const std::string nineteen = EncodeTestJpeg(wanted);
  // The second scan again, right after itself.
  const size_t second = nineteen.find("\xFF\xDA", nineteen.find("\xFF\xDA") + 2);
  size_t end = second + 2;
  auto byte = [&](size_t at) { return static_cast<uint8_t>(nineteen[at]); };
  while (!(byte(end) == 0xFF && byte(end + 1) != 0 && (byte(end + 1) & 0xF8) != 0xD0)) ++end;
  std::string repeated = nineteen;
  repeated.insert(end, nineteen.substr(second, end - second));
  std::string large = nineteen;
  const size_t sof = large.find("\xFF\xC2");
  ASSERT_NE(sof, std::string::npos);
  large.replace(sof + 5, 4, std::string("\x40\x00\x40\x00", 4));  // 16384 x 16384

  // Colour in three sequential scans, arithmetic coded, the first one 17
  // times in all: 19 scans.
  TestJpeg colour;
  colour.width = 24;
  colour.height = 16;
  for (int i = 0; i < colour.width * colour.height * 3; ++i) colour.samples.push_back(static_cast<uint8_t>(i * 7));
  for (int c = 0; c < 3; ++c) {
    jpeg_scan_info s{};
    s.comps_in_scan = 1;
    s.component_index[0] = c;
    s.Se = 63;
    colour.scans.push_back(s);
  }
  colour.arithmetic = true;
  std::string sequential = EncodeTestJpeg(colour);
  const size_t luma = sequential.find("\xFF\xDA");
  size_t luma_end = luma + 2;
  while (!(static_cast<uint8_t>(sequential[luma_end]) == 0xFF && static_cast<uint8_t>(sequential[luma_end + 1]) != 0 &&
           (static_cast<uint8_t>(sequential[luma_end + 1]) & 0xF8) != 0xD0))
    ++luma_end;
  for (int copy = 0; copy < 16; ++copy) sequential.insert(luma_end, sequential.substr(luma, luma_end - luma));
  const size_t sof9 = sequential.find("\xFF\xC9");
  ASSERT_NE(sof9, std::string::npos);
  sequential.replace(sof9 + 5, 4, std::string("\x40\x00\x40\x00", 4));

  WriteFileBytes(dir.File("500.jpg"), five_hundred);
  ASSERT_EQ(RunTool({"djpeg", "-colors", "236", "-pnm", "-outfile", dir.File("ref.pgm"),
                     dir.File("500.jpg")}).exit_code, 0);
  const auto greys_of = [&](const std::string& data) {
    WriteFileBytes(dir.File("read.jpg"), data);
    TJPEGImage jpeg;
    jpeg.LoadFromFile(dir.File("read.jpg"));
    TBitmap b;
    b.Assign(jpeg);
    std::vector<uint8_t> greys;
    for (int y = 0; y < b.Height(); ++y)
      for (int x = 0; x < b.Width(); ++x) greys.push_back(GetRValue(b.Pixel(x, y)));
    return greys;
  };
  EXPECT_EQ(greys_of(five_hundred), ReadPnm(dir.File("ref.pgm")).samples);

  struct Refused {
    std::string name;
    std::string data;
    const char* reason;
  };
  std::vector<Refused> refused = {
      {"501.jpg", five_hundred_one, "more than 500 scans"},
      {"repeated.jpg", repeated, "Inconsistent progression"},
      {"large.jpg", large, "too many scans for its size (19 scans of 16384 x 16384 pixels)"},
      {"sequential, repeated.jpg", sequential, "too many scans for its size (19 scans of 16384 x 16384 pixels)"},
  };
  // Segments the decoder walks over though their length is below 2 (it
  // skips nothing but the length): the scans after them count too.
  const struct {
    const char* name;
    const char* bytes;
  } short_segments[] = {
      {"APP1 of length 0", "\xFF\xE1\x00\x00"}, {"comment of length 1", "\xFF\xFE\x00\x01"},
      {"APP2 of length 1", "\xFF\xE2\x00\x01"}, {"APP15 of length 0", "\xFF\xEF\x00\x00"},
      {"APP0 of length 1", "\xFF\xE0\x00\x01"}, {"APP14 of length 0", "\xFF\xEE\x00\x00"},
  };
  for (const auto& segment : short_segments) {
    const auto after_start = [&](const std::string& data) {
      return data.substr(0, 2) + std::string(segment.bytes, 4) + data.substr(2);
    };
    const std::string name = std::string(segment.name) + " after the start";
    EXPECT_EQ(greys_of(after_start(five_hundred)), ReadPnm(dir.File("ref.pgm")).samples) << name;
    refused.push_back({name + ".jpg", after_start(five_hundred_one), "more than 500 scans"});
    refused.push_back({name + ", large.jpg", after_start(large),
                       "too many scans for its size (19 scans of 16384 x 16384 pixels)"});
  }
  for (const auto& [name, data, reason] : refused) {
    SCOPED_TRACE(name);
    const std::string path = dir.File(name);
    WriteFileBytes(path, data);
    TJPEGImage bad;
    bad.LoadFromFile(path);
    try {
      TBitmap b;
      b.Assign(bad);
      ADD_FAILURE() << "no exception";
    } catch (const EInvalidGraphic& e) {
      EXPECT_NE(e.Message().find(path), std::string::npos) << e.Message();
      EXPECT_NE(e.Message().find(reason), std::string::npos) << e.Message();
    }
  }
}

// CMYK and YCCK pictures decode to red, green and blue; files with an Adobe
// marker hold their inks inverted.
TEST(Jpeg, CmykAndYcckPicturesDecodeToRgb) {
  TempDir dir;
  auto load = [&](const std::string& bytes) {
    WriteFileBytes(dir.File("cmyk.jpg"), bytes);
    TJPEGImage jpeg;
    jpeg.LoadFromFile(dir.File("cmyk.jpg"));
    auto b = std::make_unique<TBitmap>();
    b->Assign(jpeg);
    EXPECT_EQ(b->PixelFormat(), pf24bit);
    return b;
  };
  // Cyan 0, magenta 128, yellow 255, black 64 of 255 is red 191, green 95, blue 0.
  const uint8_t inks[4] = {0, 128, 255, 64};
  const struct {
    const char* name;
    J_COLOR_SPACE stored;
    bool adobe_marker;
  } cases[] = {
      {"CMYK with an Adobe marker", JCS_CMYK, true},
      {"CMYK without an Adobe marker", JCS_CMYK, false},
      {"YCCK", JCS_YCCK, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestJpeg wanted;
    wanted.width = 16;
    wanted.height = 8;
    wanted.components = 4;
    wanted.input = JCS_CMYK;
    wanted.stored = c.stored;
    wanted.adobe_marker = c.adobe_marker;
    for (int i = 0; i < wanted.width * wanted.height; ++i)
      for (uint8_t ink : inks) wanted.samples.push_back(c.adobe_marker ? 255 - ink : ink);
    const auto b = load(EncodeTestJpeg(wanted));
    ASSERT_EQ(b->Width(), 16);
    ASSERT_EQ(b->Height(), 8);
    const std::vector<uint8_t> samples = RgbSamples(*b);
    for (size_t i = 0; i < samples.size(); i += 3) {
      EXPECT_NEAR(samples[i], 191, 2);
      EXPECT_NEAR(samples[i + 1], 95, 2);
      EXPECT_NEAR(samples[i + 2], 0, 2);
    }
  }

  REQUIRE_TOOL("convert");
  ASSERT_EQ(RunTool({"convert", "-size", "37x29", "gradient:orange-navy", "-fill", "cyan", "-draw",
                     "rectangle 3,3 12,12", "-colorspace", "CMYK", dir.File("magick.jpg")})
                .exit_code, 0);
  ASSERT_EQ(RunTool({"convert", dir.File("magick.jpg"), "-colorspace", "sRGB", "-depth", "8",
                     dir.File("magick.ppm")}).exit_code, 0);
  const Pixmap ref = ReadPnm(dir.File("magick.ppm"));
  const auto b = load(ReadFileBytes(dir.File("magick.jpg")));
  ASSERT_EQ(b->Width(), ref.width);
  ASSERT_EQ(b->Height(), ref.height);
  const std::vector<uint8_t> samples = RgbSamples(*b);
  ASSERT_EQ(samples.size(), ref.samples.size());
  int worst = 0;
  for (size_t i = 0; i < samples.size(); ++i) worst = std::max(worst, std::abs(samples[i] - ref.samples[i]));
  EXPECT_LE(worst, 2);
}

}  // namespace
