// Metafiles whose records cost the outside renderers far more time or
// memory than their pictures' pixels: their helper is stopped at its
// limits, or the picture's size refuses them before anything is drawn.
// What each costs is measured by scripts/picture-memory.sh.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "gallery/windows/main_window.h"
#include "platform/core/exceptions.h"
#include "platform/core/files.h"
#include "tests/gallery/gallery_window_fixture.h"
#include "tests/support/metafile_files.h"

namespace {

using HostileMetafiles = GalleryWindows;

// Each is refused naming the file, through the run in thumbnails mode and
// through the picture list's preview, and the program goes on. The twelve
// run-length bitmaps are bounded, not always refused: the renderer skips a
// bitmap for which its memory limit leaves no room (and leaves bitmaps out
// of the drawing anyway), while a sanitizer build's helper is stopped.
TEST_F(HostileMetafiles, AreRefusedNamingTheFileInTheRunAndThePreview) {
  using namespace testing_support;
  SetMetafileTimeLimit(std::chrono::milliseconds(500));
  const struct {
    const char* name;
    std::string bytes;
    bool refused;  // or, within its limits, perhaps drawn
  } files[] = {
      {"one costly element.emf", TrianglesEmf(10000), true},
      {"a million lines.emf", LinesEmf(1000000), true},
      {"250000 lines.wmf", LinesWmf(250000), true},
      {"run-length bitmaps.wmf", RunLengthBitmapsWmf(12, 11000), false},
      {"tall frame.emf", TallFrameEmf(), true},
  };
  TForm1& f = *Form1;
  answer = [](const TModalRequest&) { return 6; };  // Yes, overwrite
  for (const auto& file : files) {
    SCOPED_TRACE(file.name);
    const std::string path = dir.File(file.name);
    WriteFileBytes(path, file.bytes);
    f.ListBox1->Items().Clear();
    f.ListBox2->Items().Clear();
    AddEntry(path);
    bool made = false;
    try {
      f.BitBtn2Click(nullptr);
      made = true;
    } catch (const Exception& e) {
      EXPECT_NE(e.Message().find("\"" + path + "\": Invalid metafile: "), std::string::npos) << e.Message();
    }
    EXPECT_FALSE(made && file.refused) << "the run went through";
    EXPECT_EQ(FileExists(Out("th_0.jpg")), made);
    EXPECT_TRUE(f.PageControl1->Enabled());

    asked.clear();
    f.ListBox1->SetItemIndex(0);
    f.ListBox1Click(f.ListBox1);
    ASSERT_EQ(asked.size(), file.refused || !made ? 1u : 0u);
    if (!asked.empty()) {
      EXPECT_EQ(asked[0].text.rfind(path + " cannot be shown: ", 0), 0u) << asked[0].text;
      EXPECT_NE(asked[0].text.find("Invalid metafile: "), std::string::npos) << asked[0].text;
    }
    DeleteFile(path);
    DeleteFile(Out("th_0.jpg"));
  }
}

}  // namespace
