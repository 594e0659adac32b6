#pragma once

#include <cstdint>

class TControl;
class TForm;

// What a person does with the mouse and keyboard, delivered to a control's
// widget through Qt's event system as real input would be.
void UserClick(TControl& control);
void UserKeyUp(TControl& control, int qt_key);
void UserMouseMove(TControl& control, int x, int y);
void UserMouseDown(TControl& control, int x, int y);
void UserMouseUp(TControl& control, int x, int y);
void UserMouseEnter(TControl& control);
void UserMouseLeave(TControl& control);
// Shows the form and makes it the active window, as a person's click on it
// would, and waits until it is (Qt takes a shown tool window for active
// before it is). False if it never became active.
bool UserActivate(TForm& form);
// Brings the form to the front (shown and active, the focus where it is)
// and presses the key there, as a person at the keyboard would.
void UserKeyIn(TForm& form, int qt_key);
