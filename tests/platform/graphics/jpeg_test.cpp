#include "platform/graphics/jpeg_image.h"

#include <functional>

#include <gtest/gtest.h>

#include "platform/core/exceptions.h"
#include "platform/core/files.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/picture.h"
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
      {"truncated data", good.substr(0, data_middle), kAtDecode},
      {"garbled data", garbled, kAtDecode},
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
    jpeg.LoadFromFile(path);
    EXPECT_EQ(jpeg.Width(), 64);
    EXPECT_EQ(jpeg.Height(), 48);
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

}  // namespace
