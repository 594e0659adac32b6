#pragma once

#include "platform/forms/control.h"

// The class library's Screen: a cursor for the whole program that, unless
// it is crDefault, stands in for every control's own.
class TScreen {
 public:
  TCursor Cursor() const { return cursor_; }
  void SetCursor(TCursor value);

 private:
  TCursor cursor_ = crDefault;
};

TScreen& Screen();
