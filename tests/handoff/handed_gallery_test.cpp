// The gallery as the mail sender reads it, and what tells it that the
// folder no longer holds that gallery.

#include <gtest/gtest.h>

#include <functional>

#include "handoff/handed_gallery.h"
#include "handoff/mail_handoff_contract.h"
#include "platform/core/exceptions.h"
#include "platform/core/files.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(HandedGallery, ReadingAgainTellsAnyChangeOfBodyOrThumbnails) {
  const struct {
    const char* name;
    std::function<void(const std::string& folder)> change;
    bool same;
  } cases[] = {
      {"nothing changed", [](const std::string&) {}, true},
      {"written anew with the same bytes",
       [](const std::string& f) { WriteFileBytes(f + "th_1.gif", "picture 1"); }, true},
      {"another heading", [](const std::string& f) { WriteFileBytes(f + "index.html", "<b>Other</b>"); }, false},
      {"a thumbnail of the same size", [](const std::string& f) { WriteFileBytes(f + "th_0.jpg", "picture X"); },
       false},
      {"a JPEG where the GIF was",
       [](const std::string& f) {
         // The bytes stay equal and only the file's kind under index 1 changes, so the reading
         // must still count as different.
         DeleteFile(f + "th_1.gif");
         WriteFileBytes(f + "th_1.jpg", "picture 1");
       },
       false},
      {"a thumbnail gone", [](const std::string& f) { DeleteFile(f + "th_0.jpg"); }, false},
  };
  // Each case starts from a fresh folder with a body and two thumbnails, takes a first reading,
  // applies its change and compares a second reading with the first.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::TempDir dir;
    const std::string folder = dir.Folder();
    WriteFileBytes(handoff::BodyFileIn(folder), "<b>My Gallery</b>");
    WriteFileBytes(folder + "th_0.jpg", "picture 0");
    WriteFileBytes(folder + "th_1.gif", "picture 1");
    // The count of two makes the reading look for the thumbnails of indices 0 and 1.
    const handoff::THandedGallery read = handoff::ReadHandedGallery(folder, 2);
    EXPECT_EQ(read.body, "<b>My Gallery</b>");
    // The reading's paths must be those the contract resolves for the same folder and count.
    EXPECT_EQ(read.thumbnails, handoff::ThumbnailPaths(folder, 2));
    c.change(folder);
    // Rewriting equal bytes must keep the readings equal under ==, while any change of body or
    // thumbnail must not.
    EXPECT_EQ(handoff::ReadHandedGallery(folder, 2) == read, c.same);
  }
}

TEST(HandedGallery, AMissingThumbnailIsReadAsMissingAndAMissingBodyRaises) {
  testing_support::TempDir dir;
  WriteFileBytes(handoff::BodyFileIn(dir.Folder()), "body");
  const handoff::THandedGallery read = handoff::ReadHandedGallery(dir.Folder(), 1);
  // With one picture and no thumbnail file, the reading still has one hash slot, left empty
  // instead of failing.
  ASSERT_EQ(read.thumbnail_hashes.size(), 1u);
  EXPECT_EQ(read.thumbnail_hashes[0], std::nullopt);
  DeleteFile(handoff::BodyFileIn(dir.Folder()));
  // The body is required: without it, reading throws EInOutError.
  EXPECT_THROW(handoff::ReadHandedGallery(dir.Folder(), 1), EInOutError);
}

}  // namespace
