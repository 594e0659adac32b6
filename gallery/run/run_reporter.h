#pragma once

#include <string>
#include <vector>

// The build run shows no window and starts nothing itself: what it has to
// tell the user and the mail sender it starts go through these. The gallery
// builder's windows give it message boxes and the shell; a test records.

class TRunReporter {
 public:
  virtual ~TRunReporter() = default;
  // A message the user only acknowledges.
  virtual void Message(const std::string& text) = 0;
};

class TProgramStarter {
 public:
  virtual ~TProgramStarter() = default;
  // Starts the program with exactly these arguments in `folder`, without
  // waiting for it; false when it could not be started.
  virtual bool Start(const std::string& program, const std::vector<std::string>& arguments,
                     const std::string& folder) = 0;
};
