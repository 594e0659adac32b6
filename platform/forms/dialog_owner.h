#pragma once

class QDialog;
class QWidget;

// Message boxes and common dialogs belong to the program window the user
// sees on top: the visible window that came to the front last, a window
// that stays on top before any other. The active window is no guide: it may
// be one that has just been hidden (a progress window, a question), and a
// dialog of a hidden window opens below the window that stays on top.
QWidget* DialogOwner();
// Notes that a program window came to the front (shown or activated).
void NoteWindowInFront(QWidget* window);
// Notes that a program window was activated or deactivated. The window
// manager hands the activation to any window when the window that had it
// goes (this program's or another's): its first pick after that gives the
// activation to the window in front, unless the user clicked or typed in
// it. Any other activation is the user's switch and puts its window in
// front.
void NoteActivationChange(QWidget* window);
// Notes that a program window was shown or asked to the front: it keeps
// the activation that a window hidden before it would hand back.
void NoteWindowShown(QWidget* window);
// A program window hidden while it was active hands the activation back to
// the visible window that was in front before it, the one the user was
// working in. The window manager would pick any window: one hidden under
// the main window that stays on top, or another program's.
void HandActivationBack(QWidget* hidden);

// Shows the dialog (made with its owner as parent) modally above its owner,
// transient for it, and waits in the program's own message loop until it is
// closed, or rejects it when the program is asked to end. The focus then
// goes back to the owner. Gives the dialog's result.
int ExecAboveOwner(QDialog& dialog);
// Gives the focus back to the owner (if still shown) of a modal program
// window that has just been hidden.
void ReturnFocusTo(QWidget* owner);
