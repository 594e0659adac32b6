#pragma once

#include <string>

// The maker's web host, which serves the version file, and the home page
// that the start screen links to. Settings with defaults under a reserved
// domain; tests point them at a server of their own.
const std::string& MakerWebHost();
void SetMakerWebHost(const std::string& host);
const std::string& HomePageAddress();
void SetHomePageAddress(const std::string& address);
