#pragma once

// Makes the widget application (once, on the main thread) and installs the
// message box as the default report of exceptions. The programs call it
// first thing; controls call it when they are made. A plain core application
// made before it cannot show windows: that raises Exception.
void EnsureWidgetApplication();

// Makes the widget of a control once the application exists.
template <class W>
W* MakeWidget() {
  EnsureWidgetApplication();
  return new W;
}
