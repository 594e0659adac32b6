#pragma once

#include <string>

// The maker's web host, which serves the version file, and the home page
// that the start screen links to. Settings with defaults under a reserved
// domain, taken at start from MOSAIKUM_WEB_HOST and MOSAIKUM_HOME_PAGE when
// these are set; tests point them at a server of their own.
const std::string& MakerWebHost();
void SetMakerWebHost(const std::string& host);
const std::string& HomePageAddress();
void SetHomePageAddress(const std::string& address);
