/*
 * Tests that TPersistent::Assign between unrelated subclasses throws EConvertError naming both
 * demangled classes, source first, and that assigning null throws as well.
 */
#include <gtest/gtest.h>

#include "platform/core/exceptions.h"
#include "platform/core/persistent.h"

namespace {
class TApple : public TPersistent {};
class TPear : public TPersistent {};
}  // namespace

TEST(Persistent, AssignBetweenUnrelatedClassesFailsNamingBoth) {
  TApple apple;
  TPear pear;
  try {
    apple.Assign(&pear);
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "Cannot assign a (anonymous namespace)::TPear to a (anonymous namespace)::TApple");
  }
  EXPECT_THROW(apple.Assign(nullptr), EConvertError);
}
