#pragma once

#include <string>

#include "platform/forms/modal_result.h"

// Buttons and icons of a message box.
constexpr unsigned MB_OK = 0x0, MB_OKCANCEL = 0x1, MB_YESNOCANCEL = 0x3, MB_YESNO = 0x4;
constexpr unsigned MB_ICONERROR = 0x10, MB_ICONQUESTION = 0x20, MB_ICONWARNING = 0x30, MB_ICONINFORMATION = 0x40;

// A modal message box; gives the pressed button's code (IDOK 1, IDCANCEL 2,
// IDYES 6, IDNO 7). Closing the box counts as Cancel, or as No where there
// is no Cancel button.
int MessageBox(const std::string& text, const std::string& caption, unsigned flags);
// The message in a box with an OK button, titled with the application title.
void ShowMessage(const std::string& text);
