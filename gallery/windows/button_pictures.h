#pragma once

#include <string>

#include "platform/graphics/colors.h"
#include "platform/graphics/picture.h"

// The faces of the windows' picture buttons, drawn here: a shaded panel in
// the button's colour with its caption centred.
void DrawButtonPicture(TPicture& picture, const std::string& caption, int width, int height, TColor face);

// Button colours: Start, list work, dialogs, placeholders.
constexpr TColor kStartFace = RGB(46, 125, 50);
constexpr TColor kListFace = RGB(30, 90, 160);
constexpr TColor kDialogFace = RGB(84, 96, 112);
constexpr TColor kPlaceholderFace = RGB(200, 204, 210);
