#pragma once

// Inside platform/winsock only: the look-ups behind the blocking and the
// asynchronous calls; both return 0 or a Winsock error.

#include <cstdint>
#include <string>
#include <vector>

namespace winsock {

int ResolveHostName(const std::string& name, std::vector<uint32_t>& addresses);
int ResolveHostAddress(uint32_t address, std::string& name);

}  // namespace winsock
