/*
 * Opens a finished gallery with the desktop's program, or tells the user in the chosen language
 * where it lies.
 */
#include "gallery/windows/open_output.h"

#include "gallery/common/language.h"
#include "platform/forms/form.h"
#include "platform/forms/message_box.h"
#include "platform/shell/shell.h"

void OpenOutputOrSayWhere(const std::string& target, const std::string& german, const std::string& english) {
  if (OpenDocument(target))
    LeaveActivationToAnotherProgram();
  else
    ShowMessage(InLanguage(german, english) + target);
}
