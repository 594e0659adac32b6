#pragma once

// Makes sure the process has its application event loop. The programs make
// a widget application at start (platform/forms); code that only needs
// messages and timers gets a plain core application on first use.
void EnsureEventLoop();

// True on the thread that runs the application's event loop.
bool IsMainThread();

// Wakes the main thread's event loop so a pumped wait looks at its flag
// again; safe from any thread.
void WakeMessageLoop();
