/*
 * Keeps the two web address settings as globals, filled from environment variables during static
 * initialization, with the setters replacing them afterwards.
 */
#include "gallery/common/web_addresses.h"

#include <cstdlib>

namespace {

// A setting from the environment, read once at start, or its default.
std::string FromEnvironment(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  // A variable that is set but empty counts as unset.
  return value && *value ? value : fallback;
}

std::string web_host = FromEnvironment("MOSAIKUM_WEB_HOST", "www.mosaikum.example");
std::string home_page = FromEnvironment("MOSAIKUM_HOME_PAGE", "http://www.mosaikum.example/");

}  // namespace

const std::string& MakerWebHost() { return web_host; }
void SetMakerWebHost(const std::string& host) { web_host = host; }
const std::string& HomePageAddress() { return home_page; }
void SetHomePageAddress(const std::string& address) { home_page = address; }
