// Loading only the first frame: what a page that shows one picture reads of
// an animation. The frames after the first are read past, never decoded,
// and their transparency still counts.
#include <gtest/gtest.h>

#include "gif/gif_image.h"
#include "platform/core/files.h"
#include "platform/core/streams.h"
#include "tests/gif/gif_test_support.h"
#include "tests/support/temp_dir.h"

using namespace gif_testing;

namespace {

// A 1 x 1 screen with black and white as its global table.
const std::string kScreen = "47 49 46 38 39 61 01 00 01 00 80 00 00 00 00 00 FF FF FF ";
// A 1 x 1 frame of one white pixel.
const std::string kWhite = "2C 00 00 00 00 01 00 01 00 00 02 02 4C 01 00 ";
// A 1 x 1 frame whose code size no decoder takes: loading it warns.
const std::string kUndecodable = "2C 00 00 00 00 01 00 01 00 00 0C 01 00 00 ";
// Colour 0 is transparent in the frame that follows.
const std::string kTransparent = "21 F9 04 01 00 00 00 00 ";
const std::string kComment = "21 FE 01 58 00 ";

void LoadFirstFrame(WatchedImage& watched, const std::string& bytes) {
  TMemoryStream stream;
  stream.WriteString(bytes);
  stream.SetPosition(0);
  watched.image->LoadFirstFrame(stream);
}

TEST(GifFirstFrame, LaterFramesAreReadPastUndecodedButTheirTransparencyCounts) {
  const struct {
    const char* shape;
    std::string bytes;
    bool transparent;
    bool whole_load_warns = false;
  } cases[] = {
      {"plain frames", kScreen + kWhite + kWhite + kWhite + "3B", false},
      {"a later frame transparent", kScreen + kWhite + kWhite + kTransparent + kWhite + "3B", true},
      {"the first frame transparent", kScreen + kTransparent + kWhite + kWhite + "3B", true},
      {"later frames that do not decode", kScreen + kWhite + kUndecodable + kUndecodable + "3B", false, true},
      {"extensions after the last frame", kScreen + kWhite + kWhite + kComment + "3B", false},
      {"no trailer", kScreen + kWhite + kWhite, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shape);
    const std::string bytes = Hex(c.bytes);
    WatchedImage whole;
    Load(whole, bytes);
    WatchedImage first;
    LoadFirstFrame(first, bytes);
    TGIFImage& image = *first.image;
    ASSERT_EQ(image.Images().ItemCount(), 1);
    EXPECT_GT(whole.image->Images().ItemCount(), 1);
    // Warnings of the later frames' data would mean they were decoded.
    EXPECT_EQ(!whole.warnings.empty(), c.whole_load_warns);
    EXPECT_EQ(first.warnings, std::vector<std::string>{});
    EXPECT_EQ(image.HasTransparentFrame(), c.transparent);
    EXPECT_EQ(whole.image->HasTransparentFrame(), c.transparent);
    uint8_t scratch[1];
    EXPECT_EQ(*image.Images().SubImage(0)->ReadRow(0, scratch), 1);  // white
    EXPECT_EQ(image.Width(), 1);
    // A copy keeps what the frames read past said.
    TGIFImage copy;
    copy.Assign(image);
    EXPECT_EQ(copy.HasTransparentFrame(), c.transparent);
  }
}

TEST(GifFirstFrame, AFileLoadGivesBackTheBytesItRead) {
  testing_support::TempDir dir;
  const std::string bytes = Hex(kScreen + kWhite + kTransparent + kWhite + "3B");
  WriteFileBytes(dir.File("a.gif"), bytes);
  TGIFImage image;
  EXPECT_EQ(image.LoadFileBytes(dir.File("a.gif")), bytes);
  EXPECT_EQ(image.Images().ItemCount(), 2);
  // Bytes after the trailer, even ending in one, are no part of the picture.
  WriteFileBytes(dir.File("b.gif"), bytes + "JUNKJUNK;");
  EXPECT_EQ(image.LoadFileBytes(dir.File("b.gif")), bytes);
}

}  // namespace
