// Both sides of the e-mail hand-off through the one contract: what the
// gallery builder writes and passes, the mail sender reads back.

#include <gtest/gtest.h>

#include "handoff/mail_handoff_contract.h"
#include "platform/core/files.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(MailHandoffContract, EveryCountTheSenderTakesComesBackFromItsArgument) {
  for (int pictures : {0, 1, 12, handoff::kMaxPictures}) {
    const std::string argument = handoff::PictureCountArgument(pictures);
    EXPECT_EQ(handoff::ReadPictureCount(argument), pictures) << argument;
  }
  EXPECT_EQ(handoff::ReadPictureCount(handoff::PictureCountArgument(handoff::kMaxPictures + 1)), std::nullopt);
}

// Each thumbnail the builder writes is the one the sender attaches, and the
// body's reference is the attachment's file name, its content id.
TEST(MailHandoffContract, SenderAttachesTheThumbnailsAsWrittenAndReferenced) {
  const struct {
    const char* name;
    std::vector<bool> gif;
  } cases[] = {
      {"JPEG only", {false, false}},
      {"GIF among JPEG", {false, true, false, true}},
      {"GIF only", {true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::TempDir dir;
    const std::string folder = handoff::MailFolderIn(dir.Folder());
    ForceDirectories(folder);
    std::vector<std::string> written;
    for (size_t i = 0; i < c.gif.size(); ++i) {
      written.push_back(folder + handoff::ThumbnailName(static_cast<int>(i), c.gif[i]));
      WriteFileBytes(written.back(), "picture");
    }
    const int count = static_cast<int>(written.size());
    const std::string argument = handoff::PictureCountArgument(count);
    const std::vector<std::string> attached = handoff::ThumbnailPaths(folder, *handoff::ReadPictureCount(argument));
    EXPECT_EQ(attached, written);
    for (int i = 0; i < count && i < static_cast<int>(attached.size()); ++i)
      EXPECT_EQ(handoff::ThumbnailReference(i, c.gif[static_cast<size_t>(i)]),
                "cid:" + ExtractFileName(attached[static_cast<size_t>(i)]));
  }
}

}  // namespace
