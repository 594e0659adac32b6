#pragma once

#include "gallery/run/run_reporter.h"

// The build run's messages in message boxes.
class TMessageBoxReporter : public TRunReporter {
 public:
  void Message(const std::string& text) override;
};

// The build run's program, the mail sender, started through the desktop's
// shell and watched while it runs (mail_sender_watch.h).
class TShellStarter : public TProgramStarter {
 public:
  bool Start(const std::string& program, const std::vector<std::string>& arguments,
             const std::string& folder) override;
};
