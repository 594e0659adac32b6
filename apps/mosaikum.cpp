// Mosaikum, the gallery builder. It takes no arguments.

#include "gallery/windows/gallery_windows.h"
#include "gallery/windows/start_screen.h"
#include "platform/forms/form.h"
#include "platform/forms/widget_application.h"
#include "platform/messages/application.h"
#include "platform/messages/termination_signals.h"

// The widget application is set up first, so the application object exists before its title is set
// and before any window is created or shown.
int main() {
  EnsureWidgetApplication();
  Application().SetTitle("Mosaikum");
  EndOnTerminationSignals();
  CreateGalleryWindows();
  VM->Show();
  RunApplication();
  return 0;
}
