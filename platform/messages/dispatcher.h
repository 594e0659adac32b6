#pragma once

#include <functional>

// Runs a callback of the event loop (event handler, posted message, timer).
// An exception it raises is reported through the application object (a
// message box in the programs) and goes no further: nothing throws through
// the event loop, which simply goes on.
void Dispatch(const std::function<void()>& callback) noexcept;
