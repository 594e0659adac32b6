#pragma once

#include <cstdint>
#include <functional>

// Hidden windows: objects that receive numbered messages posted to them,
// first in, first out, from the event loop of the thread that made them.

using HWND = std::uintptr_t;  // 0 is no window; a handle is never reused

struct TMessage {
  unsigned Msg = 0;
  std::uintptr_t WParam = 0;
  std::intptr_t LParam = 0;
  std::intptr_t Result = 0;
};

using TWndMethod = std::function<void(TMessage& Message)>;

constexpr unsigned WM_USER = 0x0400;

// Makes a hidden window whose messages go to the handler; the handler runs
// inside the dispatcher (see dispatcher.h).
HWND AllocateHiddenWindow(TWndMethod handler);
// Frees the window; messages still waiting for it are dropped. A window may
// be freed from inside its own handler.
void ReleaseHiddenWindow(HWND window);
// Queues a message for the window; safe from any thread. False when there
// is no such window.
bool PostMessage(HWND window, unsigned msg, std::uintptr_t wparam, std::intptr_t lparam);
