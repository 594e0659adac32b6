#pragma once

#include "platform/forms/control.h"
#include "platform/graphics/rect.h"

// The class library's Screen: a cursor for the whole program that, unless
// it is crDefault, stands in for every control's own.
class TScreen {
 public:
  TCursor Cursor() const { return cursor_; }
  void SetCursor(TCursor value);
  // Where the mouse is, in screen coordinates.
  TPoint CursorPos() const;

 private:
  TCursor cursor_ = crDefault;
};

TScreen& Screen();
