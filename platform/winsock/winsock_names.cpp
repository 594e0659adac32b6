/*
 * Maps Winsock's name functions onto the POSIX resolver and address calls, turning their failures
 * into Winsock error codes that are either returned or stored with WSASetLastError. Host lookups
 * use an installed resolver when one is set, copied under a mutex, and otherwise fall back to
 * getaddrinfo for IPv4 stream addresses. WSAStartup and WSACleanup only keep a count of unmatched
 * starts, which WinsockStartCount reports.
 */
#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <strings.h>

#include "platform/winsock/resolver.h"
#include "platform/winsock/winsock.h"

namespace winsock {

namespace {

// Starts minus successful cleanups; WSACleanup refuses to take it below zero.
int start_count = 0;

std::mutex resolver_mutex;
THostResolver installed_resolver;

int SystemResolve(const std::string& name, std::vector<uint32_t>& addresses) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  // Fixing one socket type keeps getaddrinfo from listing each address again for every type.
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* list = nullptr;
  const int code = ::getaddrinfo(name.c_str(), nullptr, &hints, &list);
  if (code != 0) return WinsockErrorFromAddrInfo(code, errno);
  // Addresses stay in network byte order, as Winsock keeps them.
  for (addrinfo* a = list; a; a = a->ai_next)
    addresses.push_back(reinterpret_cast<const sockaddr_in*>(a->ai_addr)->sin_addr.s_addr);
  ::freeaddrinfo(list);
  // A lookup that succeeds but yields no IPv4 address still fails, with WSANO_DATA.
  return addresses.empty() ? WSANO_DATA : 0;
}

}  // namespace

int WSAStartup(uint16_t version) {
  // For example, 0x0202 has low byte 2 and is accepted, while 0x0100 has low byte 0 and is
  // refused.
  if ((version & 0xFF) < 1) return WSAVERNOTSUPPORTED;  // the low byte is the major version
  ++start_count;
  return 0;
}

int WSACleanup() {
  if (start_count == 0) {
    WSASetLastError(WSANOTINITIALISED);
    return kSocketError;
  }
  --start_count;
  return 0;
}

int WinsockStartCount() { return start_count; }

uint32_t inet_addr(const std::string& text) { return ::inet_addr(text.c_str()); }

std::string inet_ntoa(uint32_t address) {
  char text[INET_ADDRSTRLEN];
  in_addr a{};
  a.s_addr = address;
  // An address inet_ntop cannot format yields an empty string rather than an error.
  return ::inet_ntop(AF_INET, &a, text, sizeof text) ? text : "";
}

bool IsIPv6Address(const std::string& text) {
  // A bracketed form such as "[::1]" and a zone suffix such as "fe80::1%eth0" are cut down to the
  // bare address before parsing.
  std::string address = text;
  if (address.size() >= 2 && address.front() == '[' && address.back() == ']')
    address = address.substr(1, address.size() - 2);
  address = address.substr(0, address.find('%'));
  in6_addr parsed{};
  return ::inet_pton(AF_INET6, address.c_str(), &parsed) == 1;
}

int gethostname(char* name, int len) {
  if (::gethostname(name, static_cast<size_t>(len)) != 0) {
    // Any failure of the system call is reported as WSAEFAULT, whatever errno says.
    WSASetLastError(WSAEFAULT);
    return kSocketError;
  }
  return 0;
}

void SetHostResolver(THostResolver resolver) {
  std::lock_guard lock(resolver_mutex);
  installed_resolver = std::move(resolver);
}

int ResolveHostName(const std::string& name, std::vector<uint32_t>& addresses) {
  THostResolver resolver;
  {
    std::lock_guard lock(resolver_mutex);
    // The copy lets the resolver run outside the lock, so it may call SetHostResolver itself and a
    // slow lookup blocks no installer.
    resolver = installed_resolver;
  }
  // Callers get only this lookup's addresses, even when it fails.
  addresses.clear();
  return resolver ? resolver(name, addresses) : SystemResolve(name, addresses);
}

int ResolveHostAddress(uint32_t address, std::string& name) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = address;
  char host[NI_MAXHOST];
  // NI_NAMEREQD makes an address without a name an error instead of returning its numeric text.
  const int code =
      ::getnameinfo(reinterpret_cast<const sockaddr*>(&a), sizeof a, host, sizeof host, nullptr, 0, NI_NAMEREQD);
  if (code != 0) return WinsockErrorFromAddrInfo(code, errno);
  name = host;
  return 0;
}

bool gethostbyname(const std::string& name, THostEntry& entry) {
  // The entry keeps the asked name even when the lookup fails.
  entry.name = name;
  const int error = ResolveHostName(name, entry.addresses);
  if (error != 0) WSASetLastError(error);
  return error == 0;
}

bool getservbyname(const std::string& name, const std::string* proto, uint16_t& port) {
  servent entry{};
  servent* found = nullptr;
  char buffer[1024];
  ::getservbyname_r(name.c_str(), proto ? proto->c_str() : nullptr, &entry, buffer, sizeof buffer, &found);
  if (!found) {
    WSASetLastError(WSANO_DATA);
    return false;
  }
  port = static_cast<uint16_t>(found->s_port);
  return true;
}

bool getprotobyname(const std::string& name, int& protocol) {
  protoent entry{};
  protoent* found = nullptr;
  char buffer[1024];
  ::getprotobyname_r(name.c_str(), &entry, buffer, sizeof buffer, &found);
  if (found) {
    protocol = found->p_proto;
    return true;
  }
  // Without the system's protocol table the two that matter still resolve.
  if (::strcasecmp(name.c_str(), "tcp") == 0 || ::strcasecmp(name.c_str(), "udp") == 0) {
    protocol = ::strcasecmp(name.c_str(), "tcp") == 0 ? kIpProtoTcp : kIpProtoUdp;
    return true;
  }
  WSASetLastError(WSANO_DATA);
  return false;
}

}  // namespace winsock
