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

// Lets the rest of a double click that began with the last mouse press
// arrive and be handled before the caller goes on, so that its second click
// reaches the control the first one disabled, not a window the caller is
// about to open under the mouse. Returns at once when no press is that
// recent.
void WaitOutDoubleClick();
// For the controls: a mouse button went down.
void NoteMousePress();
