#pragma once

#include <string>

#include "gallery/run/page_style.h"

class TForm1;
class TForm7;

// The pages' shared pieces as the windows set them.

// From the font window: its chosen font ("Verdana" when none) and its sizes.
std::string StyleBlock(TForm7& form);
// From the font window's preview: its colour and its font colour.
std::string BodyAttrs(const TForm7& form);
// The main window's Memo3, Memo4 and Memo5, each between line breaks, when
// `shown`; all three empty otherwise.
TExtraTexts ExtraTexts(TForm1& form, bool shown);
// From the windows as they stand, with the extra texts when `extras_shown`.
TPageParts PageParts(TForm1& form, bool extras_shown);
