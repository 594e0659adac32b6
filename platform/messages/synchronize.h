#pragma once

#include <functional>
#include <stop_token>

// The synchronised call: a worker thread hands a function to the main
// thread's event loop and waits until it has run there. An exception it
// raises comes back to the worker. When a stop is requested while the call
// still waits to be taken up, the wait ends at once and the function never
// runs: the result is false. A call made on the main thread, or before
// the application exists, runs directly.
bool Synchronize(const std::function<void()>& call, std::stop_token stop = {});
