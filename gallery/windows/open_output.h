#pragma once

#include <string>

// Opens a finished gallery (its document, start page or folder) with the
// desktop's program for it. When no program takes it the user is told so,
// in the chosen language, followed by where it lies: a click that seems to
// do nothing would leave the user looking for the gallery.
void OpenOutputOrSayWhere(const std::string& target, const std::string& german, const std::string& english);
