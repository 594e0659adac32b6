#pragma once

#include <string>

// The background picture of the web pages, chosen in the background window.

// Writes it as `folder` + "background.jpg", creating the folder when it is
// missing; nothing when no picture is chosen.
void SaveBackgroundPicture(const std::string& folder);
// The body tag's "background=background.jpg " when a picture is chosen, else empty.
std::string BackgroundAttribute();
