// The lock both programs take on the hand-off folder: senders share it, a
// builder writes only while it holds it alone, and whoever asks learns which
// sender has the folder open.

#include <gtest/gtest.h>

#include <unistd.h>

#include "handoff/mail_folder_lock.h"
#include "handoff/mail_handoff_contract.h"
#include "platform/core/files.h"
#include "tests/handoff/sender_elsewhere.h"
#include "tests/support/temp_dir.h"

namespace {

using handoff::MailFolderHolder;
using handoff::TFolderHolder;
using handoff::TMailFolderLock;

class MailFolderLock : public ::testing::Test {
 protected:
  void SetUp() override { ForceDirectories(folder); }
  testing_support::TempDir dir;
  const std::string folder = handoff::MailFolderIn(dir.Folder());
};

TEST_F(MailFolderLock, SendersShareItAndABuilderHoldsItAlone) {
  EXPECT_EQ(MailFolderHolder(folder).kind, TFolderHolder::fhNobody) << "no lock file yet";
  {
    TMailFolderLock first(folder), second(folder), builder(folder);
    ASSERT_TRUE(first.Share());
    ASSERT_TRUE(second.Share()) << "two senders at once";
    ASSERT_TRUE(first.Share()) << "taken again";
    const TFolderHolder holder = MailFolderHolder(folder);
    EXPECT_EQ(holder.kind, TFolderHolder::fhSender);
    EXPECT_EQ(holder.sender_process_id, static_cast<long>(getpid()));
    EXPECT_FALSE(builder.HoldAlone());
    first.Release();
    EXPECT_FALSE(builder.HoldAlone()) << "the second sender still has it";
    second.Release();
    EXPECT_TRUE(builder.HoldAlone());
  }
  EXPECT_EQ(MailFolderHolder(folder).kind, TFolderHolder::fhNobody) << "let go with its holders";
  EXPECT_TRUE(FileExists(handoff::LockFileIn(folder)));

  TMailFolderLock builder(folder), other_builder(folder), sender(folder);
  ASSERT_TRUE(builder.HoldAlone());
  EXPECT_EQ(MailFolderHolder(folder).kind, TFolderHolder::fhWriter);
  EXPECT_FALSE(other_builder.HoldAlone());
  EXPECT_FALSE(sender.Share());
  builder.Release();
  EXPECT_TRUE(sender.Share()) << "once the builder is done";
}

// Between a builder's writing and its sender's start no other builder can
// take the folder, however slow the sender is to start.
TEST_F(MailFolderLock, ABuilderHandsTheFolderOverToItsSenderWithoutAGap) {
  TMailFolderLock builder(folder), other_builder(folder), sender(folder);
  ASSERT_TRUE(builder.HoldAlone());
  builder.HandOver();
  EXPECT_FALSE(other_builder.HoldAlone()) << "taken while the sender starts";
  EXPECT_EQ(MailFolderHolder(folder).kind, TFolderHolder::fhWriter);
  ASSERT_TRUE(sender.Share());
  const TFolderHolder holder = MailFolderHolder(folder);
  EXPECT_EQ(holder.kind, TFolderHolder::fhSender) << "the sender is found beside the hand-over";
  EXPECT_EQ(holder.sender_process_id, static_cast<long>(getpid()));
  builder.Release();
  EXPECT_FALSE(other_builder.HoldAlone()) << "the sender has it";
  sender.Release();
  EXPECT_TRUE(other_builder.HoldAlone());
}

// A sender in another process is named by its process id, and its share
// goes with it however it ends.
TEST_F(MailFolderLock, AnotherProcessesShareIsNamedAndGoesWithIt) {
  TSenderElsewhere sender(folder);
  ASSERT_TRUE(sender.Holding());
  const TFolderHolder holder = MailFolderHolder(folder);
  EXPECT_EQ(holder.kind, TFolderHolder::fhSender);
  EXPECT_EQ(holder.sender_process_id, sender.ProcessId());
  TMailFolderLock builder(folder);
  EXPECT_FALSE(builder.HoldAlone());

  sender.End();
  EXPECT_EQ(MailFolderHolder(folder).kind, TFolderHolder::fhNobody);
  EXPECT_TRUE(builder.HoldAlone());
}

}  // namespace
