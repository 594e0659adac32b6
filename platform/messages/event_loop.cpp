/*
 * Creates a core application when none exists, and answers thread and wake-up questions against
 * whichever application instance is present.
 */
#include "platform/messages/event_loop.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QThread>

void EnsureEventLoop() {
  if (QCoreApplication::instance()) return;
  // Lives until the process ends; Qt keeps references to argc and argv.
  static int argc = 1;
  static char name[] = "mosaikum";
  static char* argv[] = {name, nullptr};
  new QCoreApplication(argc, argv);
}

bool IsMainThread() {
  auto* app = QCoreApplication::instance();
  // This is false before any application exists.
  return app && QThread::currentThread() == app->thread();
}

void WakeMessageLoop() {
  auto* app = QCoreApplication::instance();
  if (!app) return;
  // Waking the dispatcher of the application's thread makes a loop that is blocked waiting for
  // events return.
  if (auto* dispatcher = QAbstractEventDispatcher::instance(app->thread())) dispatcher->wakeUp();
}
