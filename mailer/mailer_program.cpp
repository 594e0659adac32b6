/*
 * Sets up the application, stores the arguments and creates the windows. If once_running is given,
 * a WM_USER posted to a hidden window makes it run from inside the message loop that
 * RunApplication starts.
 */
#include "mailer/mailer_program.h"

#include "mailer/mailer_forms.h"
#include "platform/forms/widget_application.h"
#include "platform/messages/application.h"
#include "platform/messages/hidden_window.h"

void RunMailerProgram(const std::vector<std::string>& arguments, const std::function<void()>& once_running) {
  EnsureWidgetApplication();
  Application().SetTitle("Mailorix");
  mailorix::ProgramArguments = arguments;
  mailorix::CreateMailerWindows();
  if (once_running) {
    const HWND starter = AllocateHiddenWindow([&once_running](TMessage&) { once_running(); });
    PostMessage(starter, WM_USER, 0, 0);
  }
  RunApplication();
}
