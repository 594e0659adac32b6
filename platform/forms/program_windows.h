#pragma once

class QWidget;

// Brings another program of this user's desktop, known by its process id,
// to the front with the focus, as a task bar does: its top-most window that
// belongs to no other, with the windows it owns; the focus goes to its modal
// notice if it shows one. False when the program shows no such window or
// the display has no window manager to ask.
bool BringProgramToFront(long process_id);

// Whether the window that had the keyboard on this desktop just before the
// given window of this program took it is gone from the screen (closed,
// hidden or minimised) since: then the window manager handed the keyboard
// on, the user did not pick the window. False while it is still there, and
// when not known (no window manager to watch). Watches from the first call.
bool KeyboardCameFromAWindowThatWent(const QWidget* window);

// Whether the window the window manager has made active is the program's.
bool ProgramActive(long process_id);
