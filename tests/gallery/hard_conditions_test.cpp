// The build run under damaged pictures, a destination that cannot be made
// and a full disk: every failure names its file and cause, and no run
// leaves a part-written file or loses an earlier one.
#include <gtest/gtest.h>

#include <cerrno>

#include "gallery/windows/main_window.h"
#include "platform/core/exceptions.h"
#include "platform/core/files.h"
#include "tests/gallery/gallery_window_fixture.h"
#include "tests/support/file_size_limit.h"

namespace {

using HardConditions = GalleryWindows;

std::string Le32(uint32_t v) {
  std::string s;
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  return s;
}

// An enhanced metafile holding only its header and end record, with the
// frame given in hundredths of a millimetre.
std::string EmptyEmf(int32_t frame_width, int32_t frame_height) {
  std::string head = Le32(1) + Le32(88) + Le32(0) + Le32(0) + Le32(10) + Le32(10) + Le32(0) + Le32(0) +
                     Le32(static_cast<uint32_t>(frame_width)) + Le32(static_cast<uint32_t>(frame_height)) +
                     Le32(0x464D4520) + Le32(0x10000) + Le32(88 + 20) + Le32(2) + Le32(1) + Le32(0) +
                     Le32(0) + Le32(0) + Le32(960) + Le32(480) + Le32(254) + Le32(127);
  return head + Le32(14) + Le32(20) + Le32(0) + Le32(16) + Le32(20);
}

TEST_F(HardConditions, DamagedPicturesEndTheRunNamingTheFile) {
  const struct {
    const char* name;
    std::string data;
  } cases[] = {
      {"zero width.emf", EmptyEmf(0, 1270)},
      {"zero height.emf", EmptyEmf(2540, 0)},
      {"no size.emf", EmptyEmf(0, 0)},
      {"huge.emf", EmptyEmf(2000000000, 2000000000)},
  };
  answer = [](const TModalRequest&) { return 6; };  // Yes, overwrite the last case's thumbnail
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Form1->ListBox1->Items().Clear();
    Form1->ListBox2->Items().Clear();
    const std::string path = dir.File(c.name);
    WriteFileBytes(path, c.data);
    ListPictures(1, 64, 48);
    AddEntry(path);
    try {
      Form1->BitBtn2Click(nullptr);
      ADD_FAILURE() << "the run went through";
    } catch (const Exception& e) {
      EXPECT_NE(e.Message().find("\"" + path + "\""), std::string::npos) << e.Message();
    }
    EXPECT_TRUE(FileExists(Out("th_0.jpg")));
    EXPECT_FALSE(FileExists(Out("th_1.jpg")));
    EXPECT_TRUE(Form1->PageControl1->Enabled());
  }
}

TEST_F(HardConditions, ADestinationThatCannotBeMadeIsReportedWithItsCause) {
  ListPictures(1, 64, 48);
  WriteFileBytes(dir.File("blocker"), "a file where a folder should be");
  Form1->Label2->SetCaption(dir.File("blocker/gallery/"));
  try {
    Form1->BitBtn2Click(nullptr);
    ADD_FAILURE() << "the run went through";
  } catch (const EInOutError& e) {
    EXPECT_NE(e.Message().find(dir.File("blocker")), std::string::npos) << e.Message();
    EXPECT_NE(e.Message().find(SystemErrorText(ENOTDIR)), std::string::npos) << e.Message();
  }
  EXPECT_TRUE(Form1->PageControl1->Enabled());
}

// A disk that fills up while a thumbnail is written: the thumbnail of the
// earlier run the user agreed to overwrite is still whole, and no
// temporary file is left.
TEST_F(HardConditions, AFullDiskKeepsTheEarlierFiles) {
  ListPictures(2, 640, 480);
  ForceDirectories(Out(""));
  WriteFileBytes(Out("th_0.jpg"), "the earlier thumbnail");
  answer = [](const TModalRequest&) { return 6; };  // Yes, overwrite
  {
    testing_support::FileSizeLimit limit(200);
    EXPECT_THROW(Form1->BitBtn2Click(nullptr), EInOutError);
  }
  EXPECT_EQ(ReadFileBytes(Out("th_0.jpg")), "the earlier thumbnail");
  EXPECT_EQ(FindFiles(Out(""), "*"), std::vector<std::string>{"th_0.jpg"});
  EXPECT_TRUE(Form1->PageControl1->Enabled());
}

}  // namespace
