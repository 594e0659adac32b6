#include "platform/forms/widget_application.h"

#include <QApplication>

#include "platform/core/exceptions.h"
#include "platform/forms/message_box.h"
#include "platform/forms/qt_bridge.h"
#include "platform/messages/application.h"

void EnsureWidgetApplication() {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
    if (QCoreApplication::instance())
      throw Exception("Windows cannot be made: the application was started without them");
    // Lives until the process ends; Qt keeps references to argc and argv.
    static int argc = 1;
    static char name[] = "mosaikum";
    static char* argv[] = {name, nullptr};
    auto* app = new QApplication(argc, argv);
    app->setQuitOnLastWindowClosed(false);  // the main form ends the program
    // Controls use the program's font, not the desktop's own.
    QApplication::setFont(ProgramFont(QApplication::font()));
  }
  if (!Application().ExceptionBox()) {
    Application().SetExceptionBox([](const std::string& text, const std::string& title) {
      MessageBox(text, title, MB_OK | MB_ICONERROR);
    });
  }
}
