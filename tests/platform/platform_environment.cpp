#include <gtest/gtest.h>

#include "platform/forms/widget_application.h"

namespace {

// One application object for the whole test program, made on the main
// thread before any test: the message tests hand work to its loop from
// worker threads, text drawing needs the GUI kind and forms the widget kind.
class PlatformEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { EnsureWidgetApplication(); }
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new PlatformEnvironment);

}  // namespace
