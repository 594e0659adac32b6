#pragma once

#include <functional>
#include <string>
#include <vector>

// Test seam: with a recorder installed, opening documents, starting programs
// and playing sounds are only handed to it; without one they happen.
struct TShellAction {
  enum Kind { OpenDocument, StartProgram, PlaySound };
  Kind kind;
  std::string target;                   // the document, program or sound name
  std::vector<std::string> arguments;   // StartProgram
  std::string folder;                   // StartProgram: the working folder
  bool operator==(const TShellAction&) const = default;
};

using TShellRecorder = std::function<void(const TShellAction& action)>;

// Installs the recorder (an empty one brings the real actions back) and
// gives back the one before.
TShellRecorder SetShellRecorder(TShellRecorder recorder);
const TShellRecorder& ShellRecorder();
