// The metafile helper draws what this process would draw: the same pixels
// for text, large fills, stretched bitmaps and files of many records, within
// its limits, and it does not outlive the program that started it.
#include "platform/graphics/metafile_helper.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <QGuiApplication>
#include <QImage>

#include <gtest/gtest.h>

#include "platform/core/exceptions.h"
#include "platform/core/files.h"
#include "platform/graphics/metafile_drawing.h"
#include "platform/graphics/metafile_header.h"
#include "platform/graphics/qt_font.h"
#include "tests/platform/graphics/gui_app.h"
#include "tests/support/metafile_files.h"
#include "tests/support/temp_dir.h"

using Bytes = testing_support::MetaBytes;

namespace {

// A font record making object 1 of `height` (0: the default height) in the
// face `face`, and its selection.
Bytes FontRecords(int32_t height, const std::u16string& face) {
  Bytes records;
  records.D(82).D(104).D(1).D(static_cast<uint32_t>(height)).D(0).D(0).D(0).D(400).D(0).D(0);
  std::u16string name = face;
  name.resize(32);
  for (char16_t c : name) records.W(c);
  return records.D(37).D(12).D(1);
}

// A line of text at (10, 10) of a 192 x 64 picture.
Bytes TextRecord() {
  const std::u16string text = u"Metafile text 0123";
  Bytes record;
  const auto chars = static_cast<uint32_t>(text.size());
  record.D(84).D(76 + chars * 2).D(0).D(0).D(191).D(63).D(1).D(0x3F800000).D(0x3F800000);
  record.D(10).D(10).D(chars).D(76).D(0).D(0).D(0).D(191).D(63).D(0);
  for (char16_t c : text) record.W(c);
  return record;
}

std::string TextEmf(const Bytes& font) {
  return testing_support::EmfFile(Bytes(font).Raw(TextRecord().str()).str() + testing_support::EmfEnd(), 192, 64);
}

// A 24-bit bitmap of `side` pixels of noise stretched over `width` pixels
// square at (x, y).
Bytes StretchedBitmap(int x, int y, int width, int side, unsigned seed) {
  const uint32_t row = (static_cast<uint32_t>(side) * 3 + 3) / 4 * 4, bits = row * static_cast<uint32_t>(side);
  Bytes record;
  record.D(81).D(80 + 40 + bits).D(x).D(y).D(x + width).D(y + width).D(x).D(y).D(0).D(0).D(side).D(side);
  record.D(80).D(40).D(120).D(bits).D(0).D(0x00CC0020).D(width).D(width);
  record.D(40).D(side).D(side).W(1).W(24).D(0).D(bits).D(0).D(0).D(0).D(0);
  std::string noise(bits, '\0');
  for (char& c : noise) c = static_cast<char>((seed = seed * 1103515245 + 12345) >> 16);
  return record.Raw(noise);
}

// `count` small four-sided shapes across `side` pixels, each in a brush of
// its own made, selected and deleted around it, as drawing programs write
// them: many records of few bytes, which the renderer's tree holds each;
// then the records `after`.
std::string ShapesEmf(int count, int side, const Bytes& after = {}) {
  Bytes records;
  unsigned seed = 1;
  auto next = [&seed](int below) { return static_cast<int>((seed = seed * 1103515245 + 12345) >> 8) % below; };
  for (int i = 0; i < count; ++i) {
    const int x = next(side - 20), y = next(side - 20);
    records.D(39).D(24).D(1).D(0).D(static_cast<uint32_t>(next(1 << 24))).D(0).D(37).D(12).D(1);
    records.D(86).D(44).D(x).D(y).D(x + 15).D(y + 17).D(4);
    for (auto [dx, dy] : {std::pair{0, 0}, std::pair{15, 3}, std::pair{12, 17}, std::pair{2, 11}}) records.W(x + dx).W(y + dy);
    records.D(37).D(12).D(0x80000000).D(40).D(12).D(1);
  }
  return testing_support::EmfFile(records.str() + after.str() + testing_support::EmfEnd(), side, side);
}

// One polygon filling most of a picture of `side` pixels.
Bytes LargeFill(int side) {
  Bytes records;
  records.D(39).D(24).D(1).D(0).D(0x3366CC).D(0).D(37).D(12).D(1);
  records.D(86).D(40).D(0).D(0).D(side).D(side).D(3).W(side / 20).W(side / 10).W(side - 10).W(side / 3).W(side / 2).W(side - 5);
  return records;
}

std::string StretchedBitmapEmf(int count, int side, int width, int picture) {
  Bytes records;
  for (int i = 0; i < count; ++i)
    records.Raw(StretchedBitmap((i * 37) % (picture - width + 1), (i * 53) % (picture - width + 1), width, side,
                                static_cast<unsigned>(i + 1)).str());
  return testing_support::EmfFile(records.str() + testing_support::EmfEnd(), picture, picture);
}

// The whole drawing, band after band.
template <typename Draw>
QImage Drawn(const TMetafileHeader& header, Draw draw) {
  const int width = static_cast<int>(header.width), height = static_cast<int>(header.height);
  QImage whole(width, height, QImage::Format_ARGB32_Premultiplied);
  int top = 0;
  const int frame[4] = {0, 0, width, height};
  draw(frame, width, height, [&](const QImage& layer, int rows) {
    for (int y = 0; y < rows; ++y)
      std::memcpy(whole.scanLine(top + y), layer.constScanLine(y), static_cast<size_t>(layer.bytesPerLine()));
    top += rows;
  });
  EXPECT_EQ(top, height);
  return whole;
}

// The program's font while a drawing is made in this process, as the
// program's own application object has it.
struct ProgramFontInUse {
  ProgramFontInUse() : before(QGuiApplication::font()) { QGuiApplication::setFont(ProgramFont(before)); }
  ~ProgramFontInUse() { QGuiApplication::setFont(before); }
  QFont before;
};

class MetafileHelper : public ::testing::Test {
 protected:
  void SetUp() override { EnsureGuiApplication(); }
  testing_support::TempDir dir;
};

// Each drawn by the helper, under its limits, and in this process: the same
// pixels. Text that names no font, or a font of the default height, is in
// the program's font; the many records take far more memory than their
// bytes, and a large fill or a stretched bitmap after them is work Qt
// hands to its threads when the memory left has no room for many.
TEST_F(MetafileHelper, DrawsThePixelsTheProgramDraws) {
  const struct {
    const char* name;
    std::string data;
  } cases[] = {
      {"text without a font", TextEmf(Bytes())},
      {"text of the default height", TextEmf(FontRecords(0, u""))},
      {"text of the default height in a named font", TextEmf(FontRecords(0, u"DejaVu Serif"))},
      {"text in a named font", TextEmf(FontRecords(-20, u"DejaVu Serif"))},
      {"many stretched bitmaps", StretchedBitmapEmf(200, 64, 200, 800)},
      {"many small records", ShapesEmf(24000, 640)},
      {"a large fill after many records", ShapesEmf(12000, 3000, LargeFill(3000))},
      {"a stretched bitmap after many records", ShapesEmf(12000, 2000, StretchedBitmap(0, 0, 2000, 400, 1))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TMetafileHeader header = ReadMetafileHeader(c.data);
    QImage apart, here;
    try {
      apart = Drawn(header, [&](const int frame[4], int width, int height, const auto& band) {
        DrawMetafileBandsApart(c.data, header, frame, width, height, band);
      });
    } catch (const Exception& e) {
      ADD_FAILURE() << e.Message();
      continue;
    }
    {
      const ProgramFontInUse font;
      std::string data = c.data;
      here = Drawn(header, [&](const int frame[4], int width, int height, const auto& band) {
        DrawMetafileBands(data, header, frame, width, height, band);
      });
    }
    int differing = 0, drawn = 0;
    for (int y = 0; y < here.height(); ++y) {
      const auto* a = reinterpret_cast<const uint32_t*>(apart.constScanLine(y));
      const auto* h = reinterpret_cast<const uint32_t*>(here.constScanLine(y));
      for (int x = 0; x < here.width(); ++x) {
        differing += a[x] != h[x];
        drawn += h[x] != 0;
      }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(drawn, 100);
  }
}

bool Running(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string fields;
  if (!std::getline(stat, fields)) return false;
  const size_t name_end = fields.rfind(')');
  return name_end != std::string::npos && name_end + 2 < fields.size() && fields[name_end + 2] != 'Z';
}

// A program killed while its helper works leaves no helper behind.
TEST_F(MetafileHelper, EndsWithItsProgram) {
  const std::string helper = dir.File("helper"), helper_pid = dir.File("helper pid");
  WriteFileBytes(helper, "#!/bin/sh\necho $$ > '" + helper_pid + "'\nexec sleep 60\n");
  std::filesystem::permissions(helper, std::filesystem::perms::owner_all);
  const std::string built = MetafileDrawerPath();
  SetMetafileDrawerPath(helper);
  const pid_t program = fork();
  if (program == 0) {  // a thread of its own, whose helper is its own too
    std::thread([] {
      TMetafileHeader header;
      try {
        ConvertMetafileApart(testing_support::RectanglesWmf(3, 100, 100), header);
      } catch (...) {
      }
    }).join();
    _exit(0);
  }
  SetMetafileDrawerPath(built);
  ASSERT_GT(program, 0);
  pid_t started = 0;
  for (int i = 0; i < 1000 && started == 0; ++i) {
    std::ifstream pid_file(helper_pid);
    if (!(pid_file >> started)) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_GT(started, 0) << "the helper did not start";
  ASSERT_TRUE(Running(started));
  kill(program, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(program, &status, 0), program);
  bool gone = false;
  for (int i = 0; i < 500 && !gone; ++i) {
    gone = !Running(started);
    if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(gone) << "helper " << started << " outlived its program";
  if (!gone) kill(started, SIGKILL);
}

}  // namespace
