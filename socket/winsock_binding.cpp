#include "socket/winsock_binding.h"

#include "platform/winsock/winsock.h"
#include "socket/socket_exception.h"

#include <cstring>

int LiveSocketCount = 0;

namespace {

bool loaded = false;

// Program end cleans up what the last socket did not.
struct UnloadAtExit {
  ~UnloadAtExit() { UnloadWinsock(); }
} unload_at_exit;

}  // namespace

void LoadWinsock() {
  if (loaded) return;
  loaded = true;  // a refused start-up is not tried again
  const int result = winsock::WSAStartup(0x0101);
  if (result != 0) throw ESocketException("wsock32.dll: WSAStartup error #" + std::to_string(result));
}

void UnloadWinsock() {
  if (loaded) {
    winsock::WSACleanup();
    loaded = false;
  }
  LiveSocketCount = 0;
}

bool WinsockLoaded() { return loaded; }

std::string LocalMachineName() {
  LoadWinsock();
  char name[64] = {};
  if (winsock::gethostname(name, sizeof name) != 0) throw ESocketException("Winsock.GetHostName failed");
  return std::string(name, strnlen(name, sizeof name));
}
