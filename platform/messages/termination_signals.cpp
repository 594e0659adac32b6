#include "platform/messages/termination_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <csignal>

#include "platform/messages/application.h"
#include "platform/messages/event_loop.h"

namespace {

// A signal handler may do next to nothing: it writes one byte, and the
// loop reads it in peace.
int wake_pipe[2] = {-1, -1};

void OnSignal(int) {
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = write(wake_pipe[1], &byte, 1);
}

}  // namespace

void EndOnTerminationSignals() {
  if (wake_pipe[0] >= 0) return;
  EnsureEventLoop();
  if (pipe2(wake_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  auto* notifier = new QSocketNotifier(wake_pipe[0], QSocketNotifier::Read);  // lives as long as the program
  QObject::connect(notifier, &QSocketNotifier::activated, [] {
    char bytes[16];
    while (read(wake_pipe[0], bytes, sizeof bytes) > 0) {
    }
    Application().Terminate();
  });
  struct sigaction action = {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}
