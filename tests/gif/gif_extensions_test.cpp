// Extension blocks: each layout reads into its fields and is written back
// byte for byte; fields set in code land on the right bits; files made by
// gifsicle keep their loop count, disposal and delays through a re-save.
#include <gtest/gtest.h>

#include <functional>
#include <regex>

#include "gif/gif_exception.h"
#include "gif/gif_image.h"
#include "platform/core/files.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"
#include "tests/gif/gif_test_support.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tools.h"

using namespace gif_testing;
using testing_support::RunTool;

namespace {

// A 1 x 1 screen whose packed byte 80 gives a global table of two entries, black then white.
const std::string kHeader = "47 49 46 38 39 61 01 00 01 00 80 00 00 00 00 00 FF FF FF";
const std::string kFrame = "2C 00 00 00 00 01 00 01 00 00 02 02 44 01 00";

// Counts only matches: nth is decremented only after the cast succeeds, so Find<T>(f, 1) skips the
// first T whatever other types lie between, and gives nullptr when fewer match.
template <class T>
T* Find(TGIFSubImage& frame, int nth = 0) {
  for (int i = 0; i < frame.Extensions().ItemCount(); ++i)
    if (auto* e = dynamic_cast<T*>(frame.Extensions().Extension(i)); e && nth-- == 0) return e;
  return nullptr;
}

std::string Bytes(const std::string& text) { return Hex(text); }

}  // namespace

// Each file must load without warnings and save to the same bytes, compared as hex so that a
// mismatch prints readably.
TEST(GifExtensions, EachLayoutReadsAndIsWrittenBackUnchanged) {
  struct Case {
    const char* name;
    std::string blocks;  // the extensions in front of the frame
    std::function<void(TGIFSubImage&)> check;
  };
  // Control packed bytes hold disposal in bits 4 to 2, user input in bit 1 and transparency in bit
  // 0: 05 is disposal 1 with transparency, 1E disposal 7 with user input, 08 disposal 2. Delays
  // and counts are little-endian, so 02 01 is 0x0102. In application data, sub-block id 1 carries
  // the loop count and id 2 a four-byte buffer size, 04 03 02 01 being 0x01020304.
  const Case cases[] = {
      {"graphic control", "21 F9 04 05 0A 00 03 00",
       [](TGIFSubImage& f) {
         auto* g = Find<TGIFGraphicControlExtension>(f);
         ASSERT_TRUE(g);
         EXPECT_EQ(g->DisposalMethod(), 1);
         EXPECT_TRUE(g->HasTransparency());
         EXPECT_FALSE(g->WaitsForInput());
         EXPECT_EQ(g->DelayTime(), 10);
         EXPECT_EQ(g->TransparentIndex(), 3);
         EXPECT_TRUE(f.Transparent());
         EXPECT_EQ(f.GraphicControlExtension(), g);
       }},
      {"every disposal bit and user input", "21 F9 04 1E 02 01 00 00",
       [](TGIFSubImage& f) {
         auto* g = Find<TGIFGraphicControlExtension>(f);
         EXPECT_EQ(g->DisposalMethod(), 7);
         EXPECT_TRUE(g->WaitsForInput());
         EXPECT_FALSE(g->HasTransparency());
         EXPECT_EQ(g->DelayTime(), 0x0102);
       }},
      {"disposal 2", "21 F9 04 08 00 00 00 00",
       [](TGIFSubImage& f) { EXPECT_EQ(Find<TGIFGraphicControlExtension>(f)->DisposalMethod(), 2); }},
      {"loop count", "21 FF 0B 4E 45 54 53 43 41 50 45 32 2E 30 03 01 02 01 00",
       [](TGIFSubImage& f) {
         auto* loop = Find<TGIFAppExtNSLoop>(f);
         ASSERT_TRUE(loop);
         EXPECT_EQ(loop->Loops(), 0x0102);
         EXPECT_EQ(loop->BufferSize(), 0u);
       }},
      {"loop count and buffer size, other identifier",
       "21 FF 0B 41 4E 49 4D 45 58 54 53 31 2E 30 03 01 00 00 05 02 04 03 02 01 00",
       [](TGIFSubImage& f) {
         auto* loop = Find<TGIFAppExtNSLoop>(f);
         ASSERT_TRUE(loop);
         EXPECT_EQ(loop->Loops(), 0);
         EXPECT_EQ(loop->BufferSize(), 0x01020304u);
       }},
      {"unknown application", "21 FF 0B 58 4D 50 20 44 61 74 61 58 4D 50 03 61 62 63 01 7A 00",
       [](TGIFSubImage& f) {
         auto* app = Find<TGIFUnknownAppExtension>(f);
         ASSERT_TRUE(app);
         EXPECT_EQ(app->Blocks(), (std::vector<std::string>{"abc", "z"}));
       }},
      {"two comments in order", "21 FE 02 68 69 00 21 FE 03 61 62 63 00",
       [](TGIFSubImage& f) {
         EXPECT_EQ(Find<TGIFCommentExtension>(f, 0)->Text(), (std::vector<std::string>{"hi"}));
         EXPECT_EQ(Find<TGIFCommentExtension>(f, 1)->Text(), (std::vector<std::string>{"abc"}));
       }},
      {"plain text", "21 01 0C 01 00 02 00 03 00 04 00 05 06 07 08 02 41 42 00",
       [](TGIFSubImage& f) {
         auto* text = Find<TGIFTextExtension>(f);
         ASSERT_TRUE(text);
         EXPECT_EQ(text->Text(), (std::vector<std::string>{"AB"}));
         // GridBytes starts with the size byte 0C, so index 1 is the first grid byte (01) and
         // index 12 the last (08).
         EXPECT_EQ(text->GridBytes()[1], 1);
         EXPECT_EQ(text->GridBytes()[12], 8);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WatchedImage w;
    std::string bytes = Bytes(kHeader + " " + c.blocks + " " + kFrame + " 3B");
    Load(w, bytes);
    EXPECT_TRUE(w.warnings.empty());
    ASSERT_EQ(w.image->Images().ItemCount(), 1);
    c.check(*w.image->Images().SubImage(0));
    EXPECT_EQ(ToHex(Save(*w.image)), ToHex(bytes));
  }
}

TEST(GifExtensions, FieldsSetInCodeLandOnTheirBytes) {
  TGIFImage image;
  TGIFSubImage& frame = AddFrame(image, 1, 1, {0}, 2);
  auto loop = std::make_unique<TGIFAppExtNSLoop>(&frame);
  loop->SetLoops(0x0102);
  frame.Extensions().AddItem(std::move(loop));
  auto control = std::make_unique<TGIFGraphicControlExtension>(&frame);
  control->SetDisposalMethod(2);
  control->SetDelayTime(0x0304);
  control->SetTransparentIndex(1);
  control->SetHasTransparency(true);
  frame.Extensions().AddItem(std::move(control));
  std::string bytes = Save(image);
  // The loop count 0x0102 lands as 02 01 after sub-block id 1, inside a sub-block of size 3.
  EXPECT_NE(bytes.find(Bytes("21 FF 0B") + "NETSCAPE2.0" + Bytes("03 01 02 01 00")), std::string::npos) << ToHex(bytes);
  // Disposal 2 shifted into bits 4 to 2 is 08, plus the transparency bit gives 09; the delay
  // 0x0304 is written 04 03, then index 01 and the terminator.
  EXPECT_NE(bytes.find(Bytes("21 F9 04 09 04 03 01 00")), std::string::npos) << ToHex(bytes);

  // Changing one field keeps the others.
  auto* g = frame.GraphicControlExtension();
  // Setting the disposal rewrites only its bits, leaving transparency and user input as they were.
  g->SetDisposalMethod(3);
  EXPECT_EQ(g->DisposalMethod(), 3);
  EXPECT_TRUE(g->HasTransparency());
  EXPECT_FALSE(g->WaitsForInput());
}

TEST(GifExtensions, BadBlocks) {
  struct Case {
    const char* name;
    std::string blocks;
    const char* error;  // nullptr: loads
    std::vector<std::string> warnings;
  };
  // Application blocks whose identifier has 10 or 12 bytes instead of 11 are kept as unknown
  // applications with their "z" sub-block; the loop block cut after 03 01 05 ends inside the
  // two-byte count.
  const Case cases[] = {
      {"unknown label", "21 02 00", "Unknown extension type", {}},
      {"application block of size 10 is kept", "21 FF 0A 41 42 43 44 45 46 47 48 49 4A 01 7A 00", nullptr, {}},
      {"application block above 11 is kept", "21 FF 0C 41 42 43 44 45 46 47 48 49 4A 4B 4C 01 7A 00", nullptr, {}},
      {"loop data cut inside the count", "21 FF 0B 4E 45 54 53 43 41 50 45 32 2E 30 03 01 05", "Premature end of data",
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WatchedImage w;
    // Failing cases get no frame or trailer, so the error must come from the extension block
    // itself.
    std::string bytes = Bytes(kHeader + " " + c.blocks) + (c.error ? "" : Bytes(kFrame + " 3B"));
    if (c.error) {
      try {
        Load(w, bytes);
        ADD_FAILURE() << "loaded";
      } catch (const GIFException& e) {
        EXPECT_EQ(e.Message(), c.error);
      }
      continue;
    }
    Load(w, bytes);
    EXPECT_EQ(w.warnings, c.warnings);
    auto* app = Find<TGIFUnknownAppExtension>(*w.image->Images().SubImage(0));
    ASSERT_TRUE(app);
    EXPECT_EQ(app->Blocks(), (std::vector<std::string>{"z"}));
    // Written back as a standard block of eleven identifier bytes.
    std::string copy = Save(*w.image);
    // Only the ten identifier bytes that the 10-byte and 12-byte inputs share are checked after
    // the size 0B.
    EXPECT_NE(copy.find(Bytes("21 FF 0B 41 42 43 44 45 46 47 48 49 4A")), std::string::npos) << ToHex(copy);
  }
}

// gifsicle's own reading of what we wrote back: loop count, disposal and
// delays of an animation it made.
TEST(GifExtensions, GifsicleAnimationKeepsItsTimingThroughAResave) {
  REQUIRE_TOOL("gifsicle");
  testing_support::TempDir dir;
  // Three 2 x 2 frames of four colours whose first and last pixels change with i, so no two frames
  // are alike.
  for (int i = 0; i < 3; ++i) {
    TGIFImage one;
    AddFrame(one, 2, 2, {static_cast<uint8_t>(i), 0, 1, static_cast<uint8_t>(i)}, 4);
    one.SaveToFile(dir.File("f" + std::to_string(i) + ".gif"));
  }
  // gifsicle options apply to the inputs after them, so the delay of 300 set before f1 also holds
  // for f2, as the expected delays 7, 300, 300 show.
  auto made = RunTool({"gifsicle", "--loopcount=258", "--disposal=background", "--delay=7", dir.File("f0.gif"),
                       "--disposal=previous", "--delay=300", dir.File("f1.gif"), "--disposal=none", dir.File("f2.gif"),
                       "-o", dir.File("anim.gif")});
  ASSERT_EQ(made.exit_code, 0) << made.output;

  WatchedImage w;
  Load(w, ReadFileBytes(dir.File("anim.gif")));
  ASSERT_EQ(w.image->Images().ItemCount(), 3);
  auto* loop = Find<TGIFAppExtNSLoop>(*w.image->Images().SubImage(0));
  ASSERT_TRUE(loop);
  // 258 is 0x0102, so both bytes of the count must be read.
  EXPECT_EQ(loop->Loops(), 258);
  // Background, previous and none are the GIF disposal codes 2, 3 and 0.
  const int disposals[] = {2, 3, 0};
  const int delays[] = {7, 300, 300};
  for (int i = 0; i < 3; ++i) {
    auto* g = w.image->Images().SubImage(i)->GraphicControlExtension();
    ASSERT_TRUE(g) << i;
    EXPECT_EQ(g->DisposalMethod(), disposals[i]) << i;
    EXPECT_EQ(g->DelayTime(), delays[i]) << i;
  }

  w.image->SaveToFile(dir.File("copy.gif"));
  auto before = RunTool({"gifsicle", "--info", "--extension-info", dir.File("anim.gif")});
  auto after = RunTool({"gifsicle", "--info", "--extension-info", dir.File("copy.gif")});
  ASSERT_EQ(after.exit_code, 0) << after.output;
  // Replaces the file name after "* " so the two reports compare though they name different files.
  auto without_name = [](const std::string& info) { return std::regex_replace(info, std::regex(R"(\* \S+)"), "*"); };
  EXPECT_EQ(without_name(after.output), without_name(before.output));
  EXPECT_NE(after.output.find("loop count 258"), std::string::npos) << after.output;
  EXPECT_NE(after.output.find("disposal background"), std::string::npos) << after.output;
  EXPECT_NE(after.output.find("disposal previous"), std::string::npos) << after.output;
}

TEST(GifExtensions, TheLastControlExtensionBeforeAFrameApplies) {
  REQUIRE_TOOL("gifsicle");
  REQUIRE_TOOL("identify");
  // A 2 x 1 frame of colours 1 and 2 (white, red) after two control
  // extensions: index, flag, delay and disposal all come from the second,
  // as gifsicle reads them (ImageMagick agrees on delay and disposal).
  struct Case {
    const char* name;
    std::string first, second;  // packed flags, delay, transparent index
    int transparent;            // the index that applies, -1 for none
    int delay, disposal;
    const char* info;           // what gifsicle --info says of the frame
    const char* magick;         // ImageMagick's delay and disposal
  };
  // The second blocks carry index 02 each: 08 is disposal 2 without the transparency bit, so no
  // index applies though the first block set one; 0D is disposal 3 with transparency; 05 is
  // disposal 1 with transparency. Delays 07, 09 and 03 are hundredths of a second, matching
  // gifsicle's 0.07s, 0.09s and 0.03s.
  const Case cases[] = {
      {"transparent, then opaque", "01 05 00 01", "08 07 00 02", -1, 7, 2, "2x1\n    disposal background delay 0.07s",
       "7 Background"},
      {"opaque, then transparent", "04 05 00 01", "0D 09 00 02", 2, 9, 3,
       "2x1 transparent 2\n    disposal previous delay 0.09s", "9 Previous"},
      {"both transparent, other indices", "01 05 00 01", "05 03 00 02", 2, 3, 1,
       "2x1 transparent 2\n    disposal asis delay 0.03s", "3 None"},
  };
  testing_support::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string bytes = Hex("47 49 46 38 39 61 02 00 01 00 81 00 00 00 00 00 FF FF FF FF 00 00 00 FF 00") +
                              Hex("21 F9 04 " + c.first + " 00") + Hex("21 F9 04 " + c.second + " 00") +
                              Hex("2C 00 00 00 00 02 00 01 00 00 02 02 8C 0A 00 3B");
    WriteFileBytes(dir.File("two.gif"), bytes);
    auto info = RunTool({"gifsicle", "--info", dir.File("two.gif")});
    EXPECT_NE(info.output.find(c.info), std::string::npos) << info.output;
    auto magick = RunTool({"identify", "-format", "%T %D", dir.File("two.gif")});
    EXPECT_EQ(magick.output, c.magick);

    WatchedImage w;
    Load(w, bytes);
    TGIFSubImage& frame = *w.image->Images().SubImage(0);
    const TGIFGraphicControlExtension* control = frame.GraphicControlExtension();
    ASSERT_TRUE(control);
    // -1 stands for no transparent index, so the frame's flag and the control block's index are
    // checked together.
    EXPECT_EQ(frame.Transparent() ? control->TransparentIndex() : -1, c.transparent);
    EXPECT_EQ(control->DelayTime(), c.delay);
    EXPECT_EQ(control->DisposalMethod(), c.disposal);

    // Drawn transparently on black, exactly the pixel of that index stays black.
    TBitmap canvas;
    canvas.SetPixelFormat(pf24bit);
    canvas.SetSize(2, 1);
    canvas.Canvas().Brush().SetColor(clBlack);
    canvas.Canvas().FillRect(Rect(0, 0, 2, 1));
    w.image->Draw(canvas.Canvas(), Rect(0, 0, 2, 1));
    // Pixel x holds index x + 1, so only the pixel whose index is transparent lets the black fill
    // show; in the first case neither pixel stays black.
    for (int x = 0; x < 2; ++x) EXPECT_EQ(canvas.Pixel(x, 0) == clBlack, x + 1 == c.transparent) << x;
  }
}
