#include <gtest/gtest.h>

#include "tests/platform/graphics/gui_app.h"

namespace {

// One application object for the whole test program, made on the main
// thread before any test: the message tests hand work to its loop from
// worker threads, and text drawing needs the GUI kind.
class PlatformEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { EnsureGuiApplication(); }
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new PlatformEnvironment);

}  // namespace
