#pragma once

#include <string>
#include <vector>

#include "gallery/run/run_reporter.h"
#include "platform/shell/shell_recorder.h"

// The build run's messages and program starts, kept instead of shown or
// started; a start succeeds unless `starts` is false.
struct TRecordingReporter : TRunReporter, TProgramStarter {
  void Message(const std::string& text) override { messages.push_back(text); }
  bool Start(const std::string& program, const std::vector<std::string>& arguments,
             const std::string& folder) override {
    started.push_back({TShellAction::StartProgram, program, arguments, folder});
    return starts;
  }

  std::vector<std::string> messages;
  std::vector<TShellAction> started;
  bool starts = true;
};
