#include "gallery/run/picture_preparation.h"

#include <algorithm>
#include <functional>
#include <random>
#include <stop_token>

#include <gtest/gtest.h>

#include "gallery/run/picture_job.h"
#include "gallery/run/working_picture.h"
#include "gif/gif_image.h"
#include "platform/core/exceptions.h"
#include "platform/core/files.h"
#include "platform/forms/widget_application.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/jpeg_image.h"
#include "tests/gallery/gallery_window_fixture.h"
#include "tests/gallery/test_pictures.h"
#include "tests/gif/giflib_reference.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tools.h"

using testing_support::TempDir;

namespace {

using PicturePreparation = GalleryState;

TEST_F(PicturePreparation, NeverFittingPictureEndsAtQualityTen) {
  REQUIRE_TOOL("djpeg");
  REQUIRE_TOOL("identify");
  TempDir dir;
  WriteTestJpeg(dir.File("big.jpg"), 1200, 1000, /*noise=*/true);
  TWorkingPicture picture(dir.File("big.jpg"));
  std::vector<int> qualities;
  int started = 0, finished = 0;
  TCompressionProgress progress{[&](TWorkingPicture&) { ++started; },
                                [&](int q) { qualities.push_back(q); }, [&] { ++finished; }};
  ASSERT_TRUE(PrepareFullSize(picture, {400, 600, 1000}, progress));
  EXPECT_EQ(started, 1);
  EXPECT_EQ(finished, 1);
  ASSERT_EQ(qualities.size(), 19u);
  EXPECT_EQ(qualities.front(), 100);
  EXPECT_EQ(qualities.back(), 10);
  // 1000 x 1200 in steps of 10 and 12: 60 steps to 400 x 480, sampled 479 x 399.
  EXPECT_EQ(picture.Width(), 479);
  EXPECT_EQ(picture.Height(), 399);
  EXPECT_EQ(picture.Jpeg().CompressionQuality(), 10);

  auto thumbnail = MakeThumbnail(picture, RelativeThumbnailSize({479, 399}, 20));
  WriteFileBytes(dir.File("th_0.jpg"), EncodeThumbnail(picture, std::move(thumbnail)));
  const JpegFacts facts = ReadJpegFacts(dir.File("th_0.jpg"));
  EXPECT_EQ(facts.quality, 10);
  EXPECT_EQ(facts.width, 95);  // 20 % of 479 is 96 (95.8), height 96 / (479 / 399) = 80
  EXPECT_EQ(facts.height, 79);
}

TEST_F(PicturePreparation, WithinLimitsOrFittingAtOnce) {
  TempDir dir;
  WriteTestJpeg(dir.File("exact.jpg"), 600, 400);
  TWorkingPicture exact(dir.File("exact.jpg"));
  int encodes = 0;
  EXPECT_FALSE(PrepareFullSize(exact, {400, 600, 1}, {nullptr, [&](int) { ++encodes; }, nullptr}));
  EXPECT_EQ(encodes, 0);
  EXPECT_EQ(exact.Width(), 600);

  WriteTestJpeg(dir.File("smooth.jpg"), 700, 300);
  TWorkingPicture smooth(dir.File("smooth.jpg"));
  EXPECT_TRUE(PrepareFullSize(smooth, {400, 600, 150000}, {nullptr, [&](int) { ++encodes; }, nullptr}));
  EXPECT_EQ(encodes, 1);  // fits at quality 100
  EXPECT_EQ(smooth.Jpeg().CompressionQuality(), 100);
  EXPECT_EQ(MeasureFileSize(smooth), static_cast<int64_t>(smooth.Encoded().size()));
}

TEST_F(PicturePreparation, LoadsByExtensionAndNamesBadFiles) {
  TempDir dir;
  SetLanguage("eng");
  WriteTestBmp(dir.File("a.bmp"), 40, 30);
  TWorkingPicture bitmap(dir.File("a.bmp"));
  EXPECT_FALSE(bitmap.IsGif());
  EXPECT_EQ(bitmap.Width(), 40);
  WriteFileBytes(dir.File("th_0.jpg"), EncodeThumbnail(bitmap, MakeThumbnail(bitmap, {20, 15})));
  TJPEGImage written;
  written.LoadFromFile(dir.File("th_0.jpg"));
  EXPECT_EQ(written.Width(), 19);
  EXPECT_EQ(written.Height(), 14);

  // An enhanced metafile of 25.4 x 12.7 mm (96 x 48 pixels) that draws nothing.
  std::string emf;
  auto dword = [&emf](uint32_t v) {
    for (int i = 0; i < 4; ++i) emf.push_back(static_cast<char>(v >> (8 * i)));
  };
  for (uint32_t v : {1u, 88u, 0u, 0u, 95u, 47u, 0u, 0u, 2540u, 1270u, 0x464D4520u, 0x10000u,
                     108u, 2u, 0u, 0u, 0u, 0u, 960u, 480u, 254u, 127u})
    dword(v);
  for (uint32_t v : {14u, 20u, 0u, 16u, 20u}) dword(v);
  WriteFileBytes(dir.File("c.emf"), emf);
  EnsureWidgetApplication();
  TWorkingPicture metafile(dir.File("c.emf"));
  EXPECT_EQ(metafile.Width(), 96);
  EXPECT_EQ(metafile.Height(), 48);
  EXPECT_EQ(metafile.Pixels().Pixel(95, 47), clWhite);  // outside the drawn rectangle

  WriteTestJpeg(dir.File("b.Jpg"), 10, 10);
  try {
    TWorkingPicture odd(dir.File("b.Jpg"));
    ADD_FAILURE() << "a .Jpg entry was loaded";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), dir.File("b.Jpg") + " cannot be read: unknown picture type");
  }
  WriteFileBytes(dir.File("broken.jpg"), std::string("\xFF\xD8\xFF\xE0 not really", 15));
  try {
    TWorkingPicture broken(dir.File("broken.jpg"));
    ADD_FAILURE() << "a broken JPEG was loaded";
  } catch (const Exception& e) {
    EXPECT_NE(e.Message().find(dir.File("broken.jpg")), std::string::npos) << e.Message();
  }
}

// A GIF whose screen has a side of 0 is refused naming the file before any
// size is worked out from its sides, in thumbnails of a fixed size and in
// per cent alike.
TEST_F(PicturePreparation, PicturesWithoutPixelsAreRefusedNamingTheFile) {
  TempDir dir;
  const std::string screen_0x0("GIF89a\x00\x00\x00\x00\x80\x00\x00\x00\x00\x00\xFF\xFF\xFF", 19);
  const std::string screen_5x0("GIF89a\x05\x00\x00\x00\x80\x00\x00\x00\x00\x00\xFF\xFF\xFF", 19);
  const std::string one_pixel("\x2C\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00", 15);
  const struct {
    const char* name;
    std::string data;
  } shapes[] = {
      {"0x0.gif", screen_0x0 + one_pixel + ";"},
      {"0x0 without frames.gif", screen_0x0 + ";"},
      {"5x0.gif", screen_5x0 + one_pixel + ";"},
  };
  for (const auto& shape : shapes) {
    for (const bool percent : {true, false}) {
      SCOPED_TRACE(std::string(shape.name) + (percent ? ", in per cent" : ", fixed"));
      TPictureJob job;
      job.path = dir.File(shape.name);
      WriteFileBytes(job.path, shape.data);
      job.fixed_thumbnail = {120, 90};
      if (percent) job.thumbnail_percent = 50;
      job.writes_thumbnail = true;
      const TPreparedPicture prepared = PreparePicture(job, std::stop_token{});
      ASSERT_TRUE(prepared.failure);
      try {
        std::rethrow_exception(prepared.failure);
      } catch (const Exception& e) {
        EXPECT_NE(e.Message().find("\"" + job.path + "\""), std::string::npos) << e.Message();
        EXPECT_NE(e.Message().find("the picture has no pixels"), std::string::npos) << e.Message();
      }
    }
  }
}

TEST_F(PicturePreparation, CopyrightStampWhiteOnBlackAtTheTopLeft) {
  EnsureWidgetApplication();
  TempDir dir;
  TBitmap white;
  white.SetPixelFormat(pf24bit);
  white.SetSize(200, 60);
  white.Canvas().FillRect({0, 0, 200, 60});
  white.SaveToFile(dir.File("white.bmp"));
  TWorkingPicture picture(dir.File("white.bmp"));
  const auto before = MakeThumbnail(picture, {201, 61});
  StampCopyright(picture, "(c) Mosaikum");
  const TBitmap* stamped = &picture.Pixels();
  EXPECT_EQ(stamped->Pixel(0, 0), clWhite);    // the stamp starts at (1, 1)
  EXPECT_EQ(stamped->Pixel(2, 2), clBlack);    // the leading blank's opaque cell
  EXPECT_EQ(stamped->Pixel(199, 59), clWhite);
  int whites_in_text = 0;
  for (int x = 1; x < 120; ++x) whites_in_text += stamped->Pixel(x, 8) != clBlack;
  EXPECT_GT(whites_in_text, 0);  // letters are drawn in white
  EXPECT_EQ(before.bitmap->Pixel(2, 2), clWhite);  // a thumbnail made before carries no stamp

  TWorkingPicture untouched(dir.File("white.bmp"));
  StampCopyright(untouched, "");
  EXPECT_EQ(untouched.Pixels().Pixel(2, 2), clWhite);
}

// A transparent GIF written by the picture's code, as ImageMagick reads it:
// red, green, blue and alpha of every pixel.
std::string ReadRgba(const TempDir& dir, const std::string& name, const std::string& bytes) {
  WriteFileBytes(dir.File(name), bytes);
  auto read = testing_support::RunTool({"convert", dir.File(name), "-depth", "8", "rgba:-"});
  EXPECT_EQ(read.exit_code, 0) << read.output;
  return read.output;
}

TEST_F(PicturePreparation, TransparentClipArtStaysTransparentExactlyWhereItWas) {
  REQUIRE_TOOL("convert");
  EnsureWidgetApplication();
  TempDir dir;
  // A white box with a black outline and black text on a transparent
  // background, whose transparent colour is black too.
  auto made = testing_support::RunTool(
      {"convert", "-size", "200x120", "xc:none", "+antialias", "-stroke", "black", "-strokewidth", "3", "-fill",
       "white", "-draw", "rectangle 10,10 190,110", "-stroke", "none", "-fill", "black", "-pointsize", "40", "-draw",
       "text 40,80 'Clip'", "-transparent-color", "black", dir.File("clip.gif")});
  ASSERT_EQ(made.exit_code, 0) << made.output;
  const std::string source = ReadRgba(dir, "clip.gif", ReadFileBytes(dir.File("clip.gif")));
  ASSERT_EQ(source.size(), 200u * 120 * 4);

  TWorkingPicture picture(dir.File("clip.gif"));
  ASSERT_TRUE(picture.IsGif());
  const TPictureSize shrunk = ShrinkToLimits({200, 120}, 60, 100).size;
  ASSERT_TRUE(PrepareFullSize(picture, {60, 100, 1000000}, {}));
  const TPictureSize full = SampledBitmapSize(shrunk), small{30, 18};
  auto thumbnail = MakeThumbnail(picture, small);
  const std::string note = "(c) M";
  StampCopyright(picture, note);
  const std::string stamped = ReadRgba(dir, "full.gif", picture.Encoded());
  const std::string thumb = ReadRgba(dir, "th.gif", EncodeThumbnail(picture, std::move(thumbnail)));

  TBitmap measure;
  const TRect stamp = Rect(1, 1, 1 + measure.Canvas().TextWidth(" " + note + " "),
                           1 + measure.Canvas().TextHeight(" " + note + " "));
  // Each pixel is the source pixel at its sample position: black stays
  // black, white stays white, transparent stays transparent.
  const std::vector<int> columns = ThumbnailSamplePositions(200, shrunk.width, full.width);
  const std::vector<int> rows = ThumbnailSamplePositions(120, shrunk.height, full.height);
  const TPictureSize tiny = SampledBitmapSize(small);
  const std::vector<int> thumb_columns = ThumbnailSamplePositions(full.width, small.width, tiny.width);
  const std::vector<int> thumb_rows = ThumbnailSamplePositions(full.height, small.height, tiny.height);
  auto expect_sampled = [&](const std::string& got, TPictureSize size, auto column_of, auto row_of, bool stamped_here) {
    ASSERT_EQ(got.size(), size_t(4) * size.width * size.height);
    int transparent = 0, black = 0, stamp_white = 0;
    for (int y = 0; y < size.height; ++y)
      for (int x = 0; x < size.width; ++x) {
        const char* pixel = got.data() + 4 * (int64_t{y} * size.width + x);
        if (stamped_here && x >= stamp.Left && x < stamp.Right && y >= stamp.Top && y < stamp.Bottom) {
          EXPECT_EQ(static_cast<uint8_t>(pixel[3]), 255) << "stamp at " << x << "," << y;
          stamp_white += static_cast<uint8_t>(pixel[0]) == 255;
          continue;
        }
        const char* want = source.data() + 4 * (int64_t{row_of(y)} * 200 + column_of(x));
        const bool clear = static_cast<uint8_t>(want[3]) == 0;
        transparent += clear;
        black += !clear && want[0] == 0;
        EXPECT_EQ(static_cast<uint8_t>(pixel[3]), static_cast<uint8_t>(want[3])) << x << "," << y;
        if (!clear) {
          EXPECT_EQ(std::string(pixel, 3), std::string(want, 3)) << x << "," << y;
        }
      }
    EXPECT_GT(transparent, 0);
    EXPECT_GT(black, 0);
    if (stamped_here) {
      EXPECT_GT(stamp_white, 0);  // white letters on the black box
    }
  };
  {
    SCOPED_TRACE("full picture");
    expect_sampled(stamped, full, [&](int x) { return columns[x]; }, [&](int y) { return rows[y]; }, true);
  }
  {
    SCOPED_TRACE("thumbnail");
    expect_sampled(
        thumb, tiny, [&](int x) { return columns[thumb_columns[x]]; }, [&](int y) { return rows[thumb_rows[y]]; },
        false);
  }
}

// GIF bytes made here: a screen with a table of 256 greys, and frames of
// the data given.
std::string Le16(int value) { return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)}; }

std::string GifScreen(int width, int height) {
  std::string bytes = "GIF89a" + Le16(width) + Le16(height) + std::string("\xF7\x00\x00", 3);
  for (int i = 0; i < 256; ++i) bytes += std::string(3, static_cast<char>(i));
  return bytes;
}

// A frame with the screen's table, or with a local table of 2, 4, ... 256
// colours.
std::string GifFrame(int left, int top, int width, int height, const std::string& data,
                     const std::string& local_table = "") {
  int size_code = 0;
  while (local_table.size() > 6u << size_code) ++size_code;
  const char packed = static_cast<char>(local_table.empty() ? 0 : 0x80 | size_code);
  return "," + Le16(left) + Le16(top) + Le16(width) + Le16(height) + packed + local_table + data;
}

// The data of a 1 x 1 frame: pixel 0, then the end code.
const std::string kOnePixelData("\x02\x02\x44\x01\x00", 5);

// Image data: the minimum code size, then the bytes in sub-blocks and the
// zero block.
std::string ImageData(int min_code_size, const std::string& bytes) {
  std::string data(1, static_cast<char>(min_code_size));
  for (size_t at = 0; at < bytes.size(); at += 255) {
    const std::string block = bytes.substr(at, 255);
    data += static_cast<char>(block.size()) + block;
  }
  return data + std::string(1, '\0');
}

// Frame data of 8-bit codes: `count` pseudo-random bytes in sub-blocks.
std::string JunkData(size_t count) {
  std::mt19937 random(49);
  std::string bytes(count, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random());
  return ImageData(8, bytes);
}

// Codes of `bits` bits each, packed least significant bit first.
std::string PackedCodes(int bits, const std::vector<int>& codes) {
  std::string bytes;
  uint32_t held = 0;
  int count = 0;
  for (int code : codes) {
    held |= static_cast<uint32_t>(code) << count;
    for (count += bits; count >= 8; count -= 8, held >>= 8) bytes += static_cast<char>(held);
  }
  if (count > 0) bytes += static_cast<char>(held);
  return bytes;
}

// ImageMagick's frame count of a GIF, or -1 when it cannot read it.
int FramesAsImageMagickReadsThem(const std::string& path) {
  auto r = testing_support::RunTool({"identify", "-format", "%s\n", path});
  if (r.exit_code != 0) return -1;
  return static_cast<int>(std::count(r.output.begin(), r.output.end(), '\n'));
}

TEST_F(PicturePreparation, AGifNothingChangesIsKeptAsItCameAndOnlyNewPicturesAreEncoded) {
  REQUIRE_TOOL("convert");
  REQUIRE_TOOL("identify");
  EnsureWidgetApplication();
  TempDir dir;
  // An animation of 50 x 50 as another program writes it, whose frames the
  // picture's own encoder would write in other bytes.
  auto made = testing_support::RunTool({"convert", "-delay", "5", "-size", "50x50", "xc:white", "xc:black",
                                        "xc:rgb(200,100,30)", "-loop", "0", dir.File("anim.gif")});
  ASSERT_EQ(made.exit_code, 0) << made.output;
  const std::string source = ReadFileBytes(dir.File("anim.gif"));
  ASSERT_TRUE(giflib_reference::Decode(source).ok);
  TPictureJob base;
  base.path = dir.File("anim.gif");
  base.full_size_steps = true;
  base.keeps_full_size = true;
  base.fixed_thumbnail = {31, 21};
  base.preview_size = {51, 41};  // of the compression window, shown when shrunk
  const struct {
    const char* mode;
    std::function<void(TPictureJob&)> options;
    bool kept_as_it_came;
  } cases[] = {
      {"web, measured", [](TPictureJob& job) { job.measures_file_size = job.writes_thumbnail = true; }, true},
      {"PDF, not compressed", [](TPictureJob&) {}, true},
      {"PDF, within the limits", [](TPictureJob& job) { job.limits = TPictureLimits{}; }, true},
      {"web with a copyright note",
       [](TPictureJob& job) {
         job.writes_thumbnail = true;
         job.copyright = "(c) Anna";
       },
       false},
      {"shrunk", [](TPictureJob& job) { job.limits = TPictureLimits{40, 30, 150000}; }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    TPictureJob job = base;
    c.options(job);
    const TPreparedPicture prepared = PreparePicture(job, std::stop_token{});
    ASSERT_FALSE(prepared.failure);
    ASSERT_TRUE(prepared.is_gif);
    WriteFileBytes(dir.File("full.gif"), prepared.full_size);
    if (c.kept_as_it_came) {
      // Every frame, not one byte more.
      EXPECT_EQ(prepared.full_size.size(), source.size());
      EXPECT_TRUE(prepared.full_size == source);
      if (job.measures_file_size) {
        EXPECT_EQ(prepared.file_size, static_cast<int64_t>(source.size()));
      }
    } else {
      // A picture the run made: its single frame, written in full.
      EXPECT_EQ(FramesAsImageMagickReadsThem(dir.File("full.gif")), 1);
    }
    TGIFImage full;
    full.LoadFromFile(dir.File("full.gif"));
    EXPECT_EQ(full.Images().ItemCount(), c.kept_as_it_came ? 3 : 1);
    if (job.writes_thumbnail) {
      WriteFileBytes(dir.File("th.gif"), prepared.thumbnail);
      EXPECT_EQ(FramesAsImageMagickReadsThem(dir.File("th.gif")), 1);
    }
  }
}

// A GIF file is published as it came only when it is one whole GIF. One
// whose first frame is good and whose later bytes are not is written as
// what loaded, encoded again, in every mode that writes it, and giflib reads
// that whole, every pixel inside its colour table.
TEST_F(PicturePreparation, AGifThatIsNotWholeIsWrittenAsWhatLoaded) {
  EnsureWidgetApplication();
  TempDir dir;
  const std::string first = GifScreen(50, 50) + GifFrame(0, 0, 1, 1, kOnePixelData);
  const std::string second = GifFrame(0, 0, 1, 1, kOnePixelData);
  std::string outside, sparse;
  for (int i = 0; i < 20000; ++i) outside += GifFrame(100, 100, 1, 1, kOnePixelData);
  for (int i = 0; i < 300; ++i) sparse += GifFrame(0, 0, 50, 50, kOnePixelData);
  // 2,500 pixels of a minimum code size of 11: a clear code, the pixels as
  // literals of 12 bits, the end code, and 200 KB of data after it.
  std::vector<int> wide_codes{2048};
  for (int i = 0; i < 2500; ++i) wide_codes.push_back(i % 256);
  wide_codes.push_back(2049);
  const std::string wide = ImageData(11, PackedCodes(12, wide_codes) + std::string(200000, '\0'));
  // Pixels 200 to 219 of a 10 x 10 frame whose own table holds black and
  // white, in codes of 9 bits; the file stops inside their sub-block.
  std::vector<int> past_codes{256};
  for (int pixel = 200; pixel < 220; ++pixel) past_codes.push_back(pixel);
  const std::string past_the_table =
      GifFrame(0, 0, 10, 10, ImageData(8, PackedCodes(9, past_codes)), std::string("\0\0\0\xFF\xFF\xFF", 6));
  const struct {
    const char* shape;
    std::string bytes;
  } cases[] = {
      {"a second frame cut off with no trailer", first + second.substr(0, second.size() - 2)},
      {"a whole second frame and no trailer", first + second},
      {"200 KB of junk image data", first + GifFrame(0, 0, 50, 50, JunkData(200000)) + ";"},
      {"a minimum code size of 11 and 200 KB of data", first + GifFrame(0, 0, 50, 50, wide) + ";"},
      {"a second frame cut off whose pixels point past its table",
       first + past_the_table.substr(0, past_the_table.size() - 5)},
      {"20,000 frames outside the screen", first + outside + ";"},
      {"300 frames that end at their first pixel", first + sparse + ";"},
      {"four bytes before the signature", std::string(4, 'x') + first + ";"},
      {"a lower-case signature", "gif" + first.substr(3) + ";"},
  };
  const struct {
    const char* mode;
    std::function<void(TPictureJob&)> options;
  } modes[] = {
      {"web, measured", [](TPictureJob& job) { job.measures_file_size = job.writes_thumbnail = true; }},
      {"PDF, within the limits", [](TPictureJob& job) { job.limits = TPictureLimits{}; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shape);
    const std::string path = dir.File("damaged.gif");
    WriteFileBytes(path, c.bytes);
    TGIFImage loaded;
    loaded.LoadFromFile(path);
    for (const auto& mode : modes) {
      SCOPED_TRACE(mode.mode);
      TPictureJob job;
      job.path = path;
      job.full_size_steps = true;
      job.keeps_full_size = true;
      job.fixed_thumbnail = {31, 21};
      mode.options(job);
      const TPreparedPicture prepared = PreparePicture(job, std::stop_token{});
      ASSERT_FALSE(prepared.failure);
      EXPECT_TRUE(prepared.full_size != c.bytes);
      const giflib_reference::Picture read = giflib_reference::Decode(prepared.full_size);
      EXPECT_TRUE(read.ok) << read.error;
      EXPECT_EQ(static_cast<int>(read.frames.size()), loaded.Images().ItemCount());
      for (const auto& frame : read.frames) {
        // Every pixel within the colour table written for it.
        EXPECT_LT(*std::max_element(frame.pixels.begin(), frame.pixels.end()), frame.colors);
      }
      if (job.measures_file_size) {
        EXPECT_EQ(prepared.file_size, static_cast<int64_t>(prepared.full_size.size()));
      }
    }
  }
}

// A GIF's thumbnail is sampled from its first frame's colour indices and
// takes the web cube's colours by the nearest colour, as every GIF the run
// writes; it stays transparent where the source was, also when the source's
// table is full.
TEST_F(PicturePreparation, AGifThumbnailTakesTheWebCubeAndKeepsItsTransparency) {
  REQUIRE_TOOL("convert");
  EnsureWidgetApplication();
  TempDir dir;
  auto made = testing_support::RunTool({"convert", "-size", "8x6", "xc:rgb(100,150,200)", "-fill", "rgb(10,20,30)",
                                        "-draw", "rectangle 4,0 7,5", dir.File("off-web.gif")});
  ASSERT_EQ(made.exit_code, 0) << made.output;
  made = testing_support::RunTool({"convert", "-size", "8x6", "xc:none", "-fill", "rgb(100,150,200)", "-draw",
                                   "rectangle 4,0 7,5", dir.File("transparent.gif")});
  ASSERT_EQ(made.exit_code, 0) << made.output;
  {
    // 17 x 17 pixels: the 16 x 16 that a thumbnail of 100 % samples hold
    // 256 colours, each once; the one at (6, 6) is transparent.
    TBitmap indexed;
    indexed.SetPixelFormat(pf8bit);
    std::vector<TRGBQuad> colours(256);
    for (int i = 0; i < 256; ++i)
      colours[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i / 2), 0};
    indexed.SetPalette(colours);
    indexed.SetSize(17, 17);
    for (int y = 1; y < 17; ++y)
      for (int x = 1; x < 17; ++x) indexed.ScanLine(y)[x] = static_cast<uint8_t>(16 * (y - 1) + x - 1);
    TGIFImage full;
    full.Assign(indexed);
    TGIFSubImage& frame = *full.Images().SubImage(0);
    auto control = std::make_unique<TGIFGraphicControlExtension>(&frame);
    control->SetTransparentIndex(5 * 16 + 5);
    control->SetHasTransparency(true);
    frame.Extensions().AddItem(std::move(control));
    ASSERT_TRUE(full.HasTransparentFrame());
    full.SaveToFile(dir.File("full-table.gif"));
  }
  const struct {
    const char* shape;
    int width, height;
    int transparent_x, transparent_y;  // in the thumbnail, or -1
    std::vector<std::string> colours;  // every opaque pixel is one of these (empty: not checked)
  } cases[] = {
      // (100, 150, 200) becomes (102, 153, 153), (10, 20, 30) black.
      {"off-web.gif", 8, 6, -1, -1, {std::string("\x66\x99\x99", 3), std::string("\0\0\0", 3)}},
      {"transparent.gif", 8, 6, 1, 1, {std::string("\x66\x99\x99", 3)}},
      {"full-table.gif", 17, 17, 5, 5, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shape);
    TWorkingPicture picture(dir.File(c.shape));
    auto thumbnail = MakeThumbnail(picture, {c.width, c.height});  // 100 %
    const std::string rgba = ReadRgba(dir, "th.gif", EncodeThumbnail(picture, std::move(thumbnail)));
    const int width = c.width - 1, height = c.height - 1;
    ASSERT_EQ(rgba.size(), size_t(4) * width * height);
    int transparent = 0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const char* pixel = rgba.data() + 4 * (y * width + x);
        if (static_cast<uint8_t>(pixel[3]) == 0) {
          ++transparent;
          continue;
        }
        for (int channel = 0; channel < 3; ++channel)
          EXPECT_EQ(static_cast<uint8_t>(pixel[channel]) % 51, 0) << "a colour off the web cube at " << x << "," << y;
        if (!c.colours.empty()) {
          EXPECT_NE(std::find(c.colours.begin(), c.colours.end(), std::string(pixel, 3)), c.colours.end())
              << x << "," << y;
        }
      }
    if (c.transparent_x < 0) {
      EXPECT_EQ(transparent, 0);
    } else {
      EXPECT_EQ(static_cast<uint8_t>(rgba[4 * (c.transparent_y * width + c.transparent_x) + 3]), 0);
    }
  }
}

// One gallery shows a GIF in one set of colours: its thumbnail has the
// colours of its full-size picture, whether that was stamped or shrunk.
TEST_F(PicturePreparation, AGifsThumbnailAndFullSizePictureHaveTheSameColours) {
  REQUIRE_TOOL("convert");
  EnsureWidgetApplication();
  TempDir dir;
  auto made = testing_support::RunTool({"convert", "-size", "200x60", "xc:rgb(200,100,30)", dir.File("orange.gif")});
  ASSERT_EQ(made.exit_code, 0) << made.output;
  const std::string cube("\x99\x66\x00", 3);  // (153, 102, 0)
  const struct {
    const char* mode;
    std::function<void(TPictureJob&)> options;
  } cases[] = {
      {"web with a copyright note", [](TPictureJob& job) { job.copyright = "(c) Anna"; }},
      {"web, shrunk", [](TPictureJob& job) { job.limits = TPictureLimits{30, 100, 150000}; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    TPictureJob job;
    job.path = dir.File("orange.gif");
    job.full_size_steps = job.keeps_full_size = job.writes_thumbnail = true;
    job.fixed_thumbnail = {41, 13};
    job.preview_size = {51, 41};  // of the compression window, shown when shrunk
    c.options(job);
    const TPreparedPicture prepared = PreparePicture(job, std::stop_token{});
    ASSERT_FALSE(prepared.failure);
    const std::string full = ReadRgba(dir, "full.gif", prepared.full_size);
    ASSERT_EQ(full.size(), size_t(4) * prepared.width * prepared.height);
    EXPECT_EQ(full.substr(full.size() - 4, 3), cube) << "the last pixel, away from any stamp";
    const std::string thumb = ReadRgba(dir, "th.gif", prepared.thumbnail);
    ASSERT_EQ(thumb.size(), size_t(4) * 40 * 12);
    for (size_t at = 0; at < thumb.size(); at += 4) EXPECT_EQ(thumb.substr(at, 3), cube) << "pixel " << at / 4;
  }
}

}  // namespace
