#include "gallery/windows/run_reporting.h"

#include "platform/forms/message_box.h"
#include "platform/shell/shell.h"

void TMessageBoxReporter::Message(const std::string& text) { ShowMessage(text); }

bool TShellStarter::Start(const std::string& program, const std::vector<std::string>& arguments,
                          const std::string& folder) {
  return StartProgram(program, arguments, folder);
}
