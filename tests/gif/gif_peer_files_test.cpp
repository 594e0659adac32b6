// Files made by other tools decode to the same indices as giflib gives, and
// what we write reads back the same in giflib, ImageMagick and gifdiff.
#include <gtest/gtest.h>

#include <cmath>

#include "gif/gif_image.h"
#include "platform/core/files.h"
#include "tests/gif/gif_test_support.h"
#include "tests/gif/giflib_reference.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tools.h"

using namespace gif_testing;
using testing_support::RunTool;

namespace {

// A colourful test picture as binary PPM: gradients with a pattern, so that
// quantising gives every colour count asked for.
void WritePpm(const std::string& path, int width, int height, int seed) {
  std::string data = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      double t = (x + seed * 7) * 0.05, u = (y + seed * 3) * 0.07;
      data.push_back(static_cast<char>(static_cast<int>(127 + 120 * std::sin(t + u))));
      data.push_back(static_cast<char>(x * 255 / width));
      data.push_back(static_cast<char>(((x / 8 + y / 8) % 2) * 150 + y * 100 / height));
    }
  }
  WriteFileBytes(path, data);
}

// Our decoded frames against giflib's.
void ExpectSameAsGiflib(const std::string& bytes) {
  giflib_reference::Picture reference = giflib_reference::Decode(bytes);
  ASSERT_TRUE(reference.ok) << reference.error;
  WatchedImage ours;
  Load(ours, bytes);
  EXPECT_EQ(ours.image->Width(), reference.width);
  EXPECT_EQ(ours.image->Height(), reference.height);
  ASSERT_EQ(ours.image->Images().ItemCount(), static_cast<int>(reference.frames.size()));
  for (size_t i = 0; i < reference.frames.size(); ++i) {
    SCOPED_TRACE("frame " + std::to_string(i));
    const giflib_reference::Frame& want = reference.frames[i];
    TGIFSubImage* got = ours.image->Images().SubImage(static_cast<int>(i));
    EXPECT_EQ(got->Left(), want.left);
    EXPECT_EQ(got->Top(), want.top);
    ASSERT_EQ(got->Width(), want.width);
    ASSERT_EQ(got->Height(), want.height);
    EXPECT_EQ(got->Interlaced(), want.interlaced);
    ASSERT_EQ(got->DataSize(), static_cast<int64_t>(want.pixels.size()));
    EXPECT_TRUE(std::equal(want.pixels.begin(), want.pixels.end(), got->Data())) << "pixels differ";
  }
  EXPECT_TRUE(ours.warnings.empty()) << ours.warnings.front();
}

// Loads, re-saves, and checks the copy with giflib and gifdiff (which the
// callers require).
void ExpectFaithfulResave(const testing_support::TempDir& dir, const std::string& bytes, TGIFCompression kind) {
  WatchedImage ours;
  Load(ours, bytes);
  ours.image->SetCompressionKind(kind);
  std::string copy = Save(*ours.image);
  giflib_reference::Picture a = giflib_reference::Decode(bytes), b = giflib_reference::Decode(copy);
  ASSERT_TRUE(b.ok) << b.error;
  ASSERT_EQ(a.frames.size(), b.frames.size());
  for (size_t i = 0; i < a.frames.size(); ++i) EXPECT_EQ(a.frames[i].pixels, b.frames[i].pixels) << "frame " << i;
  WriteFileBytes(dir.File("a.gif"), bytes);
  WriteFileBytes(dir.File("b.gif"), copy);
  auto diff = RunTool({"gifdiff", dir.File("a.gif"), dir.File("b.gif")});
  EXPECT_EQ(diff.exit_code, 0) << diff.output;
}

std::string MakeWith(const std::vector<std::string>& argv, const std::string& output) {
  auto result = RunTool(argv);
  EXPECT_EQ(result.exit_code, 0) << result.output;
  return ReadFileBytes(output);
}

}  // namespace

// Eight variants, four palette sizes each with and without interlacing, all written to the same
// im.gif in turn.
TEST(GifPeerFiles, ImageMagickPalettesAndInterlacing) {
  REQUIRE_TOOL("convert");
  REQUIRE_TOOL("gifdiff");
  testing_support::TempDir dir;
  WritePpm(dir.File("in.ppm"), 173, 97, 1);
  for (int colors : {2, 4, 16, 256}) {
    for (bool interlaced : {false, true}) {
      SCOPED_TRACE(std::to_string(colors) + (interlaced ? " colours, interlaced" : " colours"));
      std::string out = dir.File("im.gif");
      // With Floyd-Steinberg dithering the picture uses the full palette, and "-interlace GIF"
      // against "None" switches the row order of the frame.
      std::string bytes = MakeWith({"convert", dir.File("in.ppm"), "-dither", "FloydSteinberg", "-colors",
                                    std::to_string(colors), "-interlace", interlaced ? "GIF" : "None", out},
                                   out);
      ExpectSameAsGiflib(bytes);
      // Every ImageMagick file must decode like giflib and also survive an LZW re-save.
      ExpectFaithfulResave(dir, bytes, ckLZW);
    }
  }
}

TEST(GifPeerFiles, GifsicleOptimisedAndLossyAnimations) {
  REQUIRE_TOOL("convert");
  REQUIRE_TOOL("gifsicle");
  REQUIRE_TOOL("gifdiff");
  testing_support::TempDir dir;
  // Seeds 0, 1 and 2 shift the pattern, so the three frames differ and gifsicle has something to
  // optimise away.
  for (int i = 0; i < 3; ++i) WritePpm(dir.File("f" + std::to_string(i) + ".ppm"), 120, 80, i);
  std::string anim = dir.File("anim.gif");
  // A three-frame animation with a delay of 10 that loops forever ("-loop 0").
  MakeWith({"convert", "-delay", "10", dir.File("f0.ppm"), dir.File("f1.ppm"), dir.File("f2.ppm"), "-loop", "0",
            anim},
           anim);
  // "-O3" cuts frames down to what changed, and "--lossy=80" rewrites the LZW data lossily; each
  // result is re-saved with both compressions.
  for (const char* option : {"-O3", "--lossy=80"}) {
    SCOPED_TRACE(option);
    std::string out = dir.File("opt.gif");
    std::string bytes = MakeWith({"gifsicle", option, anim, "-o", out}, out);
    ExpectSameAsGiflib(bytes);
    ExpectFaithfulResave(dir, bytes, ckLZW);
    ExpectFaithfulResave(dir, bytes, ckRunLength);
  }
}

TEST(GifPeerFiles, NetpbmUncompressedCodes) {
  REQUIRE_TOOL("pamtogif");
  REQUIRE_TOOL("pnmquant");
  REQUIRE_TOOL("gifdiff");
  testing_support::TempDir dir;
  WritePpm(dir.File("in.ppm"), 150, 90, 2);
  for (const char* colors : {"2", "256"}) {
    SCOPED_TRACE(colors);
    // Run through a shell for the redirections: pnmquant's stderr is dropped, and the "&&" runs
    // pamtogif only if quantising succeeded. "-nolzw" writes codes that are never compressed. The
    // paths are quoted so that spaces in the temporary directory survive.
    auto quant = RunTool({"sh", "-c", "pnmquant " + std::string(colors) + " '" + dir.File("in.ppm") + "' > '" +
                                          dir.File("q.ppm") + "' 2>/dev/null && pamtogif -nolzw '" +
                                          dir.File("q.ppm") + "' > '" + dir.File("n.gif") + "'"});
    ASSERT_EQ(quant.exit_code, 0) << quant.output;
    std::string bytes = ReadFileBytes(dir.File("n.gif"));
    ExpectSameAsGiflib(bytes);
    ExpectFaithfulResave(dir, bytes, ckLZW);
  }
}

TEST(GifPeerFiles, OurFilesReadTheSameInGiflibAndImageMagick) {
  REQUIRE_TOOL("convert");
  testing_support::TempDir dir;
  struct Case {
    int width, height, colors, max_run;
    TGIFCompression kind;
  };
  // Sizes run from 1 x 1 to 2000 x 300, and the largest max_run of 5000 gives very long runs of
  // one index for the run-length writer.
  const Case cases[] = {
      {1, 1, 2, 1, ckLZW},       {37, 23, 2, 3, ckLZW},       {640, 480, 256, 1, ckLZW},
      {300, 200, 16, 40, ckLZW}, {257, 3, 7, 5, ckLZW},       {1, 1, 2, 1, ckRunLength},
      {99, 77, 4, 300, ckRunLength}, {640, 480, 256, 6, ckRunLength}, {2000, 300, 3, 5000, ckRunLength},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " " + std::to_string(c.colors) +
                 (c.kind == ckLZW ? " LZW" : " RLE"));
    // The seed is the width, so cases of the same width get the same noise.
    std::vector<uint8_t> pixels =
        NoisePixels(static_cast<size_t>(c.width) * c.height, c.colors, c.max_run, static_cast<uint32_t>(c.width));
    TGIFImage image;
    image.SetCompressionKind(c.kind);
    // AddFrame gives a grey ramp palette, so ImageMagick's output can be checked against the index
    // alone.
    AddFrame(image, c.width, c.height, pixels, c.colors);
    std::string bytes = Save(image);
    giflib_reference::Picture reference = giflib_reference::Decode(bytes);
    ASSERT_TRUE(reference.ok) << reference.error;
    ASSERT_EQ(reference.frames.size(), 1u);
    EXPECT_EQ(reference.frames[0].pixels, pixels);

    WriteFileBytes(dir.File("ours.gif"), bytes);
    auto ppm = RunTool({"convert", dir.File("ours.gif"), "-depth", "8", "ppm:" + dir.File("ours.ppm")});
    ASSERT_EQ(ppm.exit_code, 0) << ppm.output;
    std::string decoded = ReadFileBytes(dir.File("ours.ppm"));
    // The last width * height * 3 bytes are the samples, which skips the PPM header whatever its
    // length.
    std::string samples = decoded.substr(decoded.size() - pixels.size() * 3);
    bool same = true;
    for (size_t i = 0; i < pixels.size() && same; ++i) {
      // Index i maps to grey i * 255 / (colors - 1); with 7 colours, index 3 gives 127. Only the
      // red sample is compared, since all channels of a grey are equal. The loop stops at the
      // first mismatch.
      int grey = pixels[i] * 255 / std::max(1, c.colors - 1);
      same = static_cast<uint8_t>(samples[3 * i]) == grey;
    }
    EXPECT_TRUE(same) << "ImageMagick reads other pixels";
  }
}
