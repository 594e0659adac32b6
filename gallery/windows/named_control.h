#pragma once

#include <string>

#include "platform/forms/edits.h"
#include "platform/forms/range_controls.h"

// Makes a control of a window with its component name and, when given, its
// caption or text.
template <class T, class Owner>
T* MakeControl(Owner* owner, const char* name, const std::string& caption = std::string()) {
  T* control = new T(owner);
  control->SetName(name);
  if constexpr (requires { control->SetCaption(caption); })
    if (!caption.empty()) control->SetCaption(caption);
  return control;
}

// An edit with its up-down: the up-down holds the bounds and writes its
// position into the edit.
template <class Owner>
TUpDown* MakeNumberField(Owner* owner, TEdit*& edit, const char* edit_name,
                         const char* updown_name, int low, int high, int position) {
  edit = MakeControl<TEdit>(owner, edit_name);
  TUpDown* updown = MakeControl<TUpDown>(owner, updown_name);
  updown->SetMin(low);
  updown->SetMax(high);
  updown->SetAssociate(edit);
  updown->SetPosition(position);
  return updown;
}
