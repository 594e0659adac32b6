#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <string>

#include "platform/core/exceptions.h"
#include "platform/messages/component.h"

// The application object: its message loop, the terminated flag, and the
// default report of exceptions that reach the loop.
class TApplication {
 public:
  // Runs the message loop until Terminate.
  void Run();
  // Runs every message and event that is waiting now, then returns.
  void ProcessMessages();
  // Ends Run (at once when it is not running yet); safe from any thread.
  void Terminate();
  bool Terminated() const { return terminated_; }

  const std::string& Title() const { return title_; }
  void SetTitle(std::string title) { title_ = std::move(title); }

  // Called for an exception that reached the message loop; without it the
  // exception is shown by ShowException.
  std::function<void(TObject* Sender, const std::exception& E)> OnException;
  void HandleException(const std::exception& e);
  // The default report: the message (with a closing "." added unless it
  // ends in ".", "!" or "?") in an error box titled with the application title.
  void ShowException(const std::exception& e);

  // Where ShowException puts its text; the forms layer installs the message
  // box, and without it the text goes to standard error.
  using TExceptionBox = std::function<void(const std::string& text, const std::string& title)>;
  void SetExceptionBox(TExceptionBox box) { exception_box_ = std::move(box); }
  const TExceptionBox& ExceptionBox() const { return exception_box_; }

  // Back to the state of a fresh start, for tests that run the loop again.
  void ResetTerminated() { terminated_ = false; }

 private:
  std::atomic<bool> terminated_{false};
  std::string title_ = "Mosaikum";
  TExceptionBox exception_box_;
};

TApplication& Application();

// The text of the default report for an exception message.
std::string ExceptionReportText(const std::string& message);
