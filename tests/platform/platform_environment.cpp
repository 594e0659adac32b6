#include <gtest/gtest.h>

#include "platform/messages/event_loop.h"

namespace {

// The event loop must be made on the main thread before any test hands
// work to it from a worker.
class PlatformEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { EnsureEventLoop(); }
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new PlatformEnvironment);

}  // namespace
