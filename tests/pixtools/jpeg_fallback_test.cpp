/*
 * Drives SaveJpegWithFallback with FailingJpeg, which throws on its first saves. After an
 * EInvalidGraphic the save is retried at quality 80 and then 50, while any other exception ends it
 * at once. The saved file is compared with a plain encoding at the final quality, and Saves counts
 * the attempts.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "pixtools/jpeg_fallback.h"
#include "platform/core/exceptions.h"
#include "platform/core/files.h"
#include "platform/core/streams.h"
#include "tests/pixtools/bitmap_fixtures.h"
#include "tests/support/temp_dir.h"

using testing_support::TempDir;

namespace {

// A JPEG picture whose first saves fail, as a full disk or a broken encoder would.
class FailingJpeg : public TJPEGImage {
 public:
  FailingJpeg(int failures, bool outside_family) : failures_(failures), outside_family_(outside_family) {}
  void SaveToStream(TStream& stream) override {
    // saves_ counts every call, the successful one too, so N failures give N + 1 saves.
    if (++saves_ <= failures_) {
      if (outside_family_) throw std::runtime_error("not one of ours");
      throw EInvalidGraphic("save failed");
    }
    TJPEGImage::SaveToStream(stream);
  }
  int Saves() const { return saves_; }

 private:
  int failures_;
  bool outside_family_;
  int saves_ = 0;
};

std::string CompressedAt(const TBitmap& pixels, int quality) {
  TJPEGImage jpeg;
  jpeg.Assign(pixels);
  jpeg.SetCompressionQuality(quality);
  TMemoryStream bytes;
  jpeg.SaveToStream(bytes);
  return bytes.Bytes();
}

}  // namespace

TEST(SaveJpegWithFallback, LowersTheQualityToEightyThenFifty) {
  const auto pixels = NoiseBitmap(40, 30, pf24bit, 9);
  struct Case {
    int failures, quality;
  } cases[] = {{0, 90}, {1, 80}, {2, 50}};
  for (const auto& c : cases) {
    TempDir dir;
    FailingJpeg jpeg(c.failures, false);
    jpeg.Assign(*pixels);
    SaveJpegWithFallback(jpeg, dir.File("out.jpg"));
    EXPECT_EQ(jpeg.Saves(), c.failures + 1);
    EXPECT_EQ(jpeg.CompressionQuality(), c.quality);
    // The file matches a fresh encoding at the final quality, so the failed attempts leave no
    // bytes of their own in it.
    EXPECT_EQ(ReadFileBytes(dir.File("out.jpg")), CompressedAt(*pixels, c.quality)) << c.failures;
  }
}

TEST(SaveJpegWithFallback, ThirdFailureAndForeignExceptionsReachTheCaller) {
  const auto pixels = NoiseBitmap(8, 8, pf24bit, 10);
  TempDir dir;
  FailingJpeg always(3, false);
  always.Assign(*pixels);
  EXPECT_THROW(SaveJpegWithFallback(always, dir.File("out.jpg")), EInvalidGraphic);
  // There are three attempts, at 90, 80 and 50, and then the third EInvalidGraphic is passed on
  // with the quality left at 50.
  EXPECT_EQ(always.Saves(), 3);
  EXPECT_EQ(always.CompressionQuality(), 50);

  FailingJpeg foreign(1, true);
  foreign.Assign(*pixels);
  EXPECT_THROW(SaveJpegWithFallback(foreign, dir.File("out.jpg")), std::runtime_error);
  EXPECT_EQ(foreign.Saves(), 1);
  // A foreign exception stops the save after one attempt, before the quality is lowered.
  EXPECT_EQ(foreign.CompressionQuality(), 90);

  // A folder that does not exist fails every attempt with the file's own error.
  TJPEGImage plain;
  plain.Assign(*pixels);
  EXPECT_THROW(SaveJpegWithFallback(plain, dir.File("missing/out.jpg")), EInOutError);
}
