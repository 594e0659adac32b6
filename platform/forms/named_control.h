#pragma once

// The kit the windows are built with: named controls at their places.

#include <string>

#include "platform/forms/edits.h"
#include "platform/forms/range_controls.h"
#include "platform/forms/static_controls.h"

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

// Puts a control at its place on its parent.
template <class T>
T* Placed(T* control, int left, int top, int width, int height) {
  control->SetBounds(left, top, width, height);
  return control;
}

// A label at its place, as wide and high as its text.
template <class Owner>
TLabel* LabelAt(Owner* owner, const char* name, const std::string& caption, int left, int top) {
  TLabel* label = MakeControl<TLabel>(owner, name, caption);
  label->SetBounds(left, top, label->Width(), label->Height());
  return label;
}

// Sets a control's caption in bold, keeping the rest of its font.
inline void Bold(TControl* control) {
  TFont font = control->Font();
  font.SetStyle(fsBold);
  control->SetFont(font);
}

// Puts an edit with its up-down at its place; the arrows take their width
// from the edit's right end.
inline void PlaceNumberField(TUpDown* updown, int left, int top, int width, int height) {
  const int arrows = 17;
  updown->Associate()->SetBounds(left, top, width - arrows, height);
  updown->SetBounds(left + width - arrows, top, arrows, height);
}
