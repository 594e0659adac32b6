/*
 * Gives the maker's web host: a test override when set, else a non-empty environment value, else a
 * built-in default.
 */
#include "gallery/windows/maker_site.h"

#include <cstdlib>

namespace {

std::string& Override() {
  static std::string host;
  return host;
}

}  // namespace

std::string MakerWebAddress() {
  if (!Override().empty()) return Override();
  if (const char* host = std::getenv("MOSAIKUM_MAKER_HOST"); host && *host) return host;
  return "www.mosaikum.example";
}

void SetMakerWebAddress(const std::string& host) { Override() = host; }
