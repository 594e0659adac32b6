#pragma once

// Winsock 1.1 as the socket library needs it, over POSIX sockets: the calls
// keep Winsock's shapes and report Winsock's error numbers, and readiness and
// name lookups are posted as numbered messages, in Winsock's order.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace winsock {

using TSocket = int;  // descriptor 0 is valid; only negative values are not
constexpr TSocket kInvalidSocket = -1;
constexpr int kSocketError = -1;

constexpr int kAfInet = 2;
constexpr int kSockStream = 1;
constexpr int kSockDgram = 2;
constexpr int kSockRaw = 3;
constexpr int kIpProtoIp = 0;
constexpr int kIpProtoTcp = 6;
constexpr int kIpProtoUdp = 17;

// Option levels, option names and ioctl codes are Linux's own.
constexpr int kSolSocket = 1;
constexpr int kSoReuseAddr = 2;
constexpr int kSoBroadcast = 6;
constexpr int kSoKeepAlive = 9;
constexpr int kSoLinger = 13;
constexpr int kIpMulticastTtl = 33;
constexpr int kIpAddMembership = 35;
constexpr int kTcpNoDelay = 1;
constexpr unsigned long kFionRead = 0x541B;
constexpr int kMsgOob = 1;
constexpr int kMsgMore = 0x8000;  // more data follows at once (Linux's MSG_MORE)
constexpr int kSdReceive = 0;
constexpr int kSdSend = 1;
constexpr int kSdBoth = 2;
constexpr uint32_t kInAddrNone = 0xFFFFFFFFu;

// Event bits of a socket notice.
constexpr int kFdRead = 1;
constexpr int kFdWrite = 2;
constexpr int kFdOob = 4;
constexpr int kFdAccept = 8;
constexpr int kFdConnect = 16;
constexpr int kFdClose = 32;

// Winsock error numbers.
constexpr int WSAEINTR = 10004;
constexpr int WSAEBADF = 10009;
constexpr int WSAEACCES = 10013;
constexpr int WSAEFAULT = 10014;
constexpr int WSAEINVAL = 10022;
constexpr int WSAEMFILE = 10024;
constexpr int WSAEWOULDBLOCK = 10035;
constexpr int WSAEINPROGRESS = 10036;
constexpr int WSAEALREADY = 10037;
constexpr int WSAENOTSOCK = 10038;
constexpr int WSAEDESTADDRREQ = 10039;
constexpr int WSAEMSGSIZE = 10040;
constexpr int WSAEPROTOTYPE = 10041;
constexpr int WSAENOPROTOOPT = 10042;
constexpr int WSAEPROTONOSUPPORT = 10043;
constexpr int WSAESOCKTNOSUPPORT = 10044;
constexpr int WSAEOPNOTSUPP = 10045;
constexpr int WSAEPFNOSUPPORT = 10046;
constexpr int WSAEAFNOSUPPORT = 10047;
constexpr int WSAEADDRINUSE = 10048;
constexpr int WSAEADDRNOTAVAIL = 10049;
constexpr int WSAENETDOWN = 10050;
constexpr int WSAENETUNREACH = 10051;
constexpr int WSAENETRESET = 10052;
constexpr int WSAECONNABORTED = 10053;
constexpr int WSAECONNRESET = 10054;
constexpr int WSAENOBUFS = 10055;
constexpr int WSAEISCONN = 10056;
constexpr int WSAENOTCONN = 10057;
constexpr int WSAESHUTDOWN = 10058;
constexpr int WSAETOOMANYREFS = 10059;
constexpr int WSAETIMEDOUT = 10060;
constexpr int WSAECONNREFUSED = 10061;
constexpr int WSAELOOP = 10062;
constexpr int WSAENAMETOOLONG = 10063;
constexpr int WSAEHOSTDOWN = 10064;
constexpr int WSAEHOSTUNREACH = 10065;
constexpr int WSAENOTEMPTY = 10066;
constexpr int WSAEPROCLIM = 10067;
constexpr int WSAEUSERS = 10068;
constexpr int WSAEDQUOT = 10069;
constexpr int WSAESTALE = 10070;
constexpr int WSAEREMOTE = 10071;
constexpr int WSASYSNOTREADY = 10091;
constexpr int WSAVERNOTSUPPORTED = 10092;
constexpr int WSANOTINITIALISED = 10093;
constexpr int WSASYSCALLFAILURE = 10107;
constexpr int WSATYPE_NOT_FOUND = 10109;
constexpr int WSAHOST_NOT_FOUND = 11001;
constexpr int WSATRY_AGAIN = 11002;
constexpr int WSANO_RECOVERY = 11003;
constexpr int WSANO_DATA = 11004;

// An Internet socket address laid out as on the wire of the Winsock API:
// family, port in network order, address in network order, 8 zero bytes.
struct TSockAddrIn {
  uint16_t sin_family = kAfInet;
  uint16_t sin_port = 0;
  uint32_t sin_addr = 0;
  uint8_t sin_zero[8] = {};
};

struct TLinger {  // Linux's struct linger
  int l_onoff = 0;
  int l_linger = 0;
};

struct TIpMreq {  // group address and interface, both in network order
  uint32_t imr_multiaddr = 0;
  uint32_t imr_interface = 0;
};

struct THostEntry {
  std::string name;
  std::vector<uint32_t> addresses;  // network order
};

// htons and its kin (the C library makes those names macros).
constexpr uint16_t ToNetwork16(uint16_t v) { return static_cast<uint16_t>((v >> 8) | (v << 8)); }
constexpr uint16_t ToHost16(uint16_t v) { return ToNetwork16(v); }
constexpr uint32_t ToNetwork32(uint32_t v) {
  return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
}
constexpr uint32_t ToHost32(uint32_t v) { return ToNetwork32(v); }

// Start-up and clean-up are counted; the calls below work either way.
int WSAStartup(uint16_t version);
int WSACleanup();
int WinsockStartCount();  // start-ups not yet cleaned up

int WSAGetLastError();
void WSASetLastError(int error);
int WinsockErrorFromErrno(int error);
int WinsockErrorFromAddrInfo(int code, int saved_errno);

// The plain calls: kSocketError (or kInvalidSocket) with WSAGetLastError() set.
TSocket socket(int af, int type, int protocol);
int closesocket(TSocket s);
int shutdown(TSocket s, int how);
int bind(TSocket s, const TSockAddrIn& name);
int connect(TSocket s, const TSockAddrIn& name);
int listen(TSocket s, int backlog);
TSocket accept(TSocket s, TSockAddrIn* addr);
int send(TSocket s, const void* data, int len, int flags);  // never raises SIGPIPE
// Winsock 2's gather send, without overlapped operation: the buffers in
// order as one send, with send's results and notices. At most the first
// kMaxWSABufs buffers go in one call.
struct TWSABuf {
  const void* buf;
  int len;
};
constexpr int kMaxWSABufs = 64;
int WSASend(TSocket s, const TWSABuf* buffers, int count, int flags);
int sendto(TSocket s, const void* data, int len, int flags, const TSockAddrIn& to);
int recv(TSocket s, void* buffer, int len, int flags);
int recvfrom(TSocket s, void* buffer, int len, int flags, TSockAddrIn* from);
int ioctlsocket(TSocket s, unsigned long command, unsigned long* argument);
int setsockopt(TSocket s, int level, int option, const void* value, int len);
int getsockopt(TSocket s, int level, int option, void* value, int* len);
int getsockname(TSocket s, TSockAddrIn& name);
int getpeername(TSocket s, TSockAddrIn& name);

uint32_t inet_addr(const std::string& text);  // kInAddrNone when not an address
std::string inet_ntoa(uint32_t address);
// An IPv6 address as text: bare, in brackets as in web addresses ("[::1]"),
// or with a zone ("fe80::1%eth0"). Nothing here can reach one.
bool IsIPv6Address(const std::string& text);
int gethostname(char* name, int len);

// Blocking look-ups: false with WSAGetLastError() set when there is no entry.
bool gethostbyname(const std::string& name, THostEntry& entry);
bool getservbyname(const std::string& name, const std::string* proto, uint16_t& port);
bool getprotobyname(const std::string& name, int& protocol);

// Host name resolution (IPv4) behind gethostbyname and the asynchronous
// look-up: returns 0 or a Winsock error. Tests put their own in place;
// an empty one restores the system's resolver.
using THostResolver = std::function<int(const std::string& name, std::vector<uint32_t>& addresses)>;
void SetHostResolver(THostResolver resolver);

// Where notices go: a thread-safe post of a numbered message to a window.
using TNoticePost = std::function<void(unsigned message, uintptr_t wparam, intptr_t lparam)>;

// Asynchronous select: readiness of s is posted as (message, s, notice).
// A read, accept or out-of-band notice is posted once and re-armed by the
// matching receive or accept; a write notice once after a connect, then only
// after a send that would block; connect and close notices once each. The
// socket is non-blocking from here on. Events 0 stops the notices.
int WSAAsyncSelect(TSocket s, TNoticePost post, unsigned message, long events);
inline int WSAGetSelectEvent(intptr_t notice) { return static_cast<int>(notice & 0xFFFF); }
inline int WSAGetSelectError(intptr_t notice) { return static_cast<int>((notice >> 16) & 0xFFFF); }
// A notice carries the session of its descriptor: one left over from a closed
// descriptor that was handed out again is not current.
intptr_t WSAMakeSelectNotice(TSocket s, int event, int error);
bool WSANoticeIsCurrent(TSocket s, intptr_t notice);

// Asynchronous look-ups on a worker thread; completion is posted as
// (message, handle, error << 16) only while the request is still wanted.
// The handle is 0 when the request could not start.
int WSAAsyncGetHostByName(TNoticePost post, unsigned message, const std::string& name);
int WSAAsyncGetHostByAddr(TNoticePost post, unsigned message, uint32_t address);
int WSACancelAsyncRequest(int handle);
// Takes the entry of a finished look-up (once); false when there is none.
bool WSAAsyncLookupResult(int handle, THostEntry& entry);

}  // namespace winsock
