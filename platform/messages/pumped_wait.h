#pragma once

#include <functional>

enum class TWaitResult { wrDone, wrTimedOut, wrTerminated };

// Waits on the main thread until `done` is true, processing messages
// meanwhile. It sleeps in the event loop between messages instead of
// spinning; something that sets the flag from another thread calls
// WakeMessageLoop (event_loop.h) afterwards. A time-out of 0 or less waits
// without limit. The wait also ends when the application is terminated.
TWaitResult PumpedWait(const std::function<bool()>& done, int timeout_ms);
