#pragma once

#include <cstdint>

class TControl;

// What a person does with the mouse and keyboard, delivered to a control's
// widget through Qt's event system as real input would be.
void UserClick(TControl& control);
void UserKeyUp(TControl& control, int qt_key);
void UserMouseMove(TControl& control, int x, int y);
void UserMouseDown(TControl& control, int x, int y);
void UserMouseUp(TControl& control, int x, int y);
void UserMouseEnter(TControl& control);
void UserMouseLeave(TControl& control);
