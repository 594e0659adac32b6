#pragma once

#include <string>

// The program folder: the folder of the running executable, ending in "/".
std::string AppPath();

// Points AppPath at another folder (tests); an empty text restores the real one.
void SetAppPathOverride(const std::string& folder);
