/*
 * Makes one QGuiApplication on first need.
 */
#include "tests/platform/graphics/gui_app.h"

#include <QGuiApplication>

void EnsureGuiApplication() {
  if (QCoreApplication::instance()) return;
  // Static, since Qt requires argc and argv to stay valid while the application lives.
  static int argc = 1;
  static char name[] = "platform_tests";
  static char* argv[] = {name, nullptr};
  new QGuiApplication(argc, argv);  // lives until the process ends
}
