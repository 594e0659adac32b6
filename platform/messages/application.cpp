#include "platform/messages/application.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <cstdio>

#include "platform/messages/event_loop.h"

TApplication& Application() {
  static TApplication application;
  return application;
}

void TApplication::Run() {
  EnsureEventLoop();
  QEventLoop loop;
  while (!terminated_) loop.processEvents(QEventLoop::WaitForMoreEvents);
}

void TApplication::ProcessMessages() {
  EnsureEventLoop();
  // One pass of the event loop may serve only one kind of source (posted
  // events before due timers); pass again while there is work, as the
  // class library emptied the whole queue.
  QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

void TApplication::Terminate() {
  terminated_ = true;
  WakeMessageLoop();
}

void TApplication::HandleException(const std::exception& e) {
  if (OnException)
    OnException(nullptr, e);
  else
    ShowException(e);
}

void TApplication::ShowException(const std::exception& e) {
  const std::string text = ExceptionReportText(e.what());
  if (exception_box_)
    exception_box_(text, title_);
  else
    std::fprintf(stderr, "%s: %s\n", title_.c_str(), text.c_str());
}

std::string ExceptionReportText(const std::string& message) {
  // A sentence gets its full stop; one that already ends in ".", "!" or "?"
  // keeps what it has.
  if (message.empty() || message.back() == '.' || message.back() == '!' || message.back() == '?') return message;
  return message + ".";
}
