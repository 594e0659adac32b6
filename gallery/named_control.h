#pragma once

#include <string>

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
