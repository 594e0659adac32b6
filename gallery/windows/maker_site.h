#pragma once

#include <string>

// The maker's web host, named in the main window's caption; the start
// screen links to it and asks it for the newest version. The environment
// variable MOSAIKUM_MAKER_HOST sets it; without it, the default lies in the
// reserved ".example" domain.
std::string MakerWebAddress();
// Points it elsewhere (tests); an empty text brings the setting back.
void SetMakerWebAddress(const std::string& host);
