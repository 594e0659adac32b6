/*
 * Runs one event-loop callback and hands any exception to the application's report. An outer guard
 * sends a failing report to standard error, so nothing escapes this noexcept function.
 */
#include "platform/messages/dispatcher.h"

#include <cstdio>
#include <exception>

#include "platform/messages/application.h"

void Dispatch(const std::function<void()>& callback) noexcept {
  try {
    try {
      callback();
    } catch (const std::exception& e) {
      Application().HandleException(e);
    } catch (...) {
      // Exceptions of other types are reported as a generic Exception.
      Application().HandleException(Exception("Unknown exception"));
    }
  } catch (const std::exception& e) {
    // The report itself failed (an OnException handler that raised).
    std::fprintf(stderr, "%s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "Unknown exception in the exception report\n");
  }
}
