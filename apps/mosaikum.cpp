// Mosaikum, the gallery builder. It takes no arguments.

#include "gallery/windows/gallery_windows.h"
#include "gallery/windows/main_window.h"
#include "platform/forms/form.h"
#include "platform/forms/widget_application.h"
#include "platform/messages/application.h"
#include "platform/messages/termination_signals.h"

int main() {
  EnsureWidgetApplication();
  Application().SetTitle("Mosaikum");
  EndOnTerminationSignals();
  CreateGalleryWindows();
  // The program opens the main window for a gallery document in PDF, as the
  // start screen's PDF button will once the start screen is there.
  ShowMainWindowInPdfMode();
  RunApplication();
  return 0;
}
