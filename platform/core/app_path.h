#pragma once

#include <string>

// The program folder: the folder of the running executable, ending in "/".
std::string AppPath();

// The running executable's own folder, ending in "/", whatever AppPath is
// pointed at: where the programs the executable was built with lie.
std::string ExecutableFolder();

// Points AppPath at another folder (tests); an empty text restores the real one.
void SetAppPathOverride(const std::string& folder);
