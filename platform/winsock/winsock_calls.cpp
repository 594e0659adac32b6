/*
 * Maps each Winsock call onto the matching POSIX call, converting addresses between the two
 * layouts and errno into Winsock errors kept through WSASetLastError. The calls that affect
 * notices (opening, closing, shutdown, listen, accept, connect, send and receive) also report to
 * the select sessions, so that asynchronous notices are armed and re-armed by Winsock's rules. New
 * descriptors are close-on-exec, and sends never raise SIGPIPE.
 */
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/winsock/select_sessions.h"
#include "platform/winsock/winsock.h"

namespace winsock {

// These structs are handed to the system as they are, so their sizes must match; likewise the
// constants below are passed through unchanged and must equal Linux's.
static_assert(sizeof(TSockAddrIn) == sizeof(sockaddr_in));
static_assert(sizeof(TLinger) == sizeof(linger));
static_assert(sizeof(TIpMreq) == sizeof(ip_mreq));
static_assert(sizeof(intptr_t) == 8, "notices carry their session in the upper half");
static_assert(kSolSocket == SOL_SOCKET && kSoReuseAddr == SO_REUSEADDR && kSoBroadcast == SO_BROADCAST &&
              kSoKeepAlive == SO_KEEPALIVE && kSoLinger == SO_LINGER);
static_assert(kIpMulticastTtl == IP_MULTICAST_TTL && kIpAddMembership == IP_ADD_MEMBERSHIP &&
              kTcpNoDelay == TCP_NODELAY && kFionRead == FIONREAD && kMsgOob == MSG_OOB && kMsgMore == MSG_MORE);
static_assert(kAfInet == AF_INET && kSockStream == SOCK_STREAM && kSockDgram == SOCK_DGRAM && kSockRaw == SOCK_RAW);
static_assert(kSdReceive == SHUT_RD && kSdSend == SHUT_WR && kSdBoth == SHUT_RDWR);

namespace {

// Returns kSocketError, which equals kInvalidSocket, so socket and accept can return it too.
int Fail(int error) {
  WSASetLastError(error);
  return kSocketError;
}

// Reads errno directly, so it must run before anything else can change errno.
int FailErrno() { return Fail(WinsockErrorFromErrno(errno)); }

// Copies field by field into a zeroed sockaddr_in; port and address are network order on both
// sides, so nothing is swapped.
sockaddr_in ToSystem(const TSockAddrIn& a) {
  sockaddr_in s{};
  s.sin_family = a.sin_family;
  s.sin_port = a.sin_port;
  s.sin_addr.s_addr = a.sin_addr;
  return s;
}

// A null target is allowed because accept and recvfrom take an optional address.
void FromSystem(const sockaddr_in& s, TSockAddrIn* a) {
  if (!a) return;
  *a = TSockAddrIn{};
  a->sin_family = s.sin_family;
  a->sin_port = s.sin_port;
  a->sin_addr = s.sin_addr.s_addr;
}

// Connect errors that Winsock reports through the connect notice.
bool ReportedLater(int error) {
  return error == ECONNREFUSED || error == ETIMEDOUT || error == ENETUNREACH || error == EHOSTUNREACH ||
         error == ECONNRESET;
}

}  // namespace

TSocket socket(int af, int type, int protocol) {
  // SOCK_CLOEXEC keeps the socket out of programs this process starts.
  const int fd = ::socket(af, type | SOCK_CLOEXEC, protocol);
  if (fd < 0) return FailErrno();
  // Every type but a stream, raw included, counts as datagram for notices; a new socket starts
  // unconnected.
  sessions::Opened(fd, false, type != SOCK_STREAM);
  return fd;
}

int closesocket(TSocket s) {
  // Sessions are told before close because the kernel may hand the same number to the next socket
  // as soon as it is closed.
  sessions::Closing(s);
  return ::close(s) == 0 ? 0 : FailErrno();
}

int shutdown(TSocket s, int how) {
  if (::shutdown(s, how) != 0) return FailErrno();
  // Shutting down receiving alone leaves sending open, so only SHUT_WR and SHUT_RDWR mark the
  // socket; send then turns EPIPE into WSAESHUTDOWN.
  if (how != SHUT_RD) sessions::ShutForSending(s);
  return 0;
}

int bind(TSocket s, const TSockAddrIn& name) {
  const sockaddr_in a = ToSystem(name);
  return ::bind(s, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0 ? 0 : FailErrno();
}

int connect(TSocket s, const TSockAddrIn& name) {
  const sockaddr_in a = ToSystem(name);
  const int result = ::connect(s, reinterpret_cast<const sockaddr*>(&a), sizeof a);
  // A socket without notices gets the system's result as it is.
  if (!sessions::IsSelected(s)) return result == 0 ? 0 : FailErrno();
  // A socket with notices always connects in the background, as in Winsock:
  // the outcome, success or failure, comes as the connect notice.
  if (result == 0 || errno == EINPROGRESS) {
    // EINPROGRESS is the usual answer of the non-blocking socket; even an immediate success waits
    // for its notice.
    sessions::ConnectStarted(s, 0);
  } else if (ReportedLater(errno)) {
    // A refused local connect gives ECONNREFUSED at once, yet the caller sees WSAEWOULDBLOCK and
    // then a connect notice carrying WSAECONNREFUSED.
    sessions::ConnectStarted(s, WinsockErrorFromErrno(errno));
  } else {
    // Any other error fails at once and arms no connect notice.
    return FailErrno();
  }
  return Fail(WSAEWOULDBLOCK);
}

int listen(TSocket s, int backlog) {
  if (::listen(s, backlog) != 0) return FailErrno();
  sessions::Listening(s);
  return 0;
}

TSocket accept(TSocket s, TSockAddrIn* addr) {
  sockaddr_in a{};
  socklen_t len = sizeof a;
  const int fd = ::accept4(s, reinterpret_cast<sockaddr*>(&a), &len, SOCK_CLOEXEC);
  // Saved before sessions::Accepted, which could change errno.
  const int error = errno;
  // Re-armed whether or not a connection was taken, so a failed accept still leaves the next
  // accept notice possible.
  sessions::Accepted(s);
  if (fd < 0) return Fail(WinsockErrorFromErrno(error));
  FromSystem(a, addr);
  // An accepted socket is registered as connected and not datagram.
  sessions::Opened(fd, true, false);
  return fd;
}

namespace {

int SendResult(TSocket s, ssize_t sent, size_t len) {
  // Linux takes part of a send when its buffer is nearly full, where Winsock
  // would have refused: the rest waits for a write notice either way.
  if (sent >= 0 && static_cast<size_t>(sent) < len) sessions::SendWouldBlock(s);
  if (sent >= 0) return static_cast<int>(sent);
  // A full buffer arms one write notice so the caller learns when to retry.
  if (errno == EAGAIN) {
    sessions::SendWouldBlock(s);
    return Fail(WSAEWOULDBLOCK);
  }
  // A broken pipe is our own shutdown or a peer that went away.
  if (errno == EPIPE) return Fail(sessions::IsShutForSending(s) ? WSAESHUTDOWN : WSAECONNRESET);
  return FailErrno();
}

}  // namespace

int send(TSocket s, const void* data, int len, int flags) {
  // MSG_NOSIGNAL turns a broken pipe into EPIPE instead of a signal; of the caller's flags only
  // MSG_OOB and MSG_MORE are passed on.
  const ssize_t sent = ::send(s, data, static_cast<size_t>(len), MSG_NOSIGNAL | (flags & (MSG_OOB | MSG_MORE)));
  return SendResult(s, sent, static_cast<size_t>(len));
}

int WSASend(TSocket s, const TWSABuf* buffers, int count, int flags) {
  iovec pieces[kMaxWSABufs];
  // Buffers past kMaxWSABufs are left out and len counts only those used: with 70 buffers the
  // first 64 go, and a partial send is measured against their total.
  const int used = count < kMaxWSABufs ? count : kMaxWSABufs;
  size_t len = 0;
  for (int i = 0; i < used; ++i) {
    // The const_cast is needed only because iovec holds a non-const pointer; sendmsg reads the
    // buffers.
    pieces[i] = {const_cast<void*>(buffers[i].buf), static_cast<size_t>(buffers[i].len)};
    len += pieces[i].iov_len;
  }
  // No address is set, so the socket's connected peer is used.
  msghdr message{};
  message.msg_iov = pieces;
  message.msg_iovlen = static_cast<size_t>(used);
  const ssize_t sent = ::sendmsg(s, &message, MSG_NOSIGNAL | (flags & (MSG_OOB | MSG_MORE)));
  return SendResult(s, sent, len);
}

int sendto(TSocket s, const void* data, int len, int flags, const TSockAddrIn& to) {
  const sockaddr_in a = ToSystem(to);
  // Unlike send, MSG_MORE is not passed on here.
  const ssize_t sent = ::sendto(s, data, static_cast<size_t>(len), MSG_NOSIGNAL | (flags & MSG_OOB),
                                reinterpret_cast<const sockaddr*>(&a), sizeof a);
  if (sent >= 0) return static_cast<int>(sent);
  // Only EAGAIN arms a write notice; every error, EAGAIN included, is mapped from errno, with no
  // partial-send check.
  if (errno == EAGAIN) sessions::SendWouldBlock(s);
  return FailErrno();
}

int recv(TSocket s, void* buffer, int len, int flags) {
  if (len == 0) {
    // Winsock's probe: 0 when data wait or the peer has closed, else would-block.
    char probe;
    // Peeking one byte with MSG_DONTWAIT neither blocks nor consumes data, and this path leaves
    // the read notice as it was.
    if (::recv(s, &probe, 1, MSG_PEEK | MSG_DONTWAIT) >= 0) return 0;
    return FailErrno();
  }
  const ssize_t got = ::recv(s, buffer, static_cast<size_t>(len), flags & MSG_OOB);
  // Converted before sessions::Received runs, which could change errno.
  const int error = got < 0 ? WinsockErrorFromErrno(errno) : 0;
  // Called after each receive, failed or not, so the read notice is re-armed once the caller has
  // read.
  sessions::Received(s, error);
  return got < 0 ? Fail(error) : static_cast<int>(got);
}

int recvfrom(TSocket s, void* buffer, int len, int flags, TSockAddrIn* from) {
  sockaddr_in a{};
  socklen_t alen = sizeof a;
  const ssize_t got =
      ::recvfrom(s, buffer, static_cast<size_t>(len), flags & MSG_OOB, reinterpret_cast<sockaddr*>(&a), &alen);
  const int error = got < 0 ? WinsockErrorFromErrno(errno) : 0;
  sessions::Received(s, error);
  if (got < 0) return Fail(error);
  // from is filled only on success.
  FromSystem(a, from);
  return static_cast<int>(got);
}

int ioctlsocket(TSocket s, unsigned long command, unsigned long* argument) {
  // FIONREAD is the only command; any other, or a null argument, gives WSAEINVAL.
  if (command != kFionRead || !argument) return Fail(WSAEINVAL);
  int waiting = 0;
  // Linux reports the waiting byte count as an int, so it goes through a local before widening.
  if (::ioctl(s, FIONREAD, &waiting) != 0) return FailErrno();
  *argument = static_cast<unsigned long>(waiting);
  return 0;
}

int setsockopt(TSocket s, int level, int option, const void* value, int len) {
  return ::setsockopt(s, level, option, value, static_cast<socklen_t>(len)) == 0 ? 0 : FailErrno();
}

int getsockopt(TSocket s, int level, int option, void* value, int* len) {
  // *len carries the buffer size in and the length written out; on failure it is left unchanged.
  socklen_t l = static_cast<socklen_t>(*len);
  if (::getsockopt(s, level, option, value, &l) != 0) return FailErrno();
  *len = static_cast<int>(l);
  return 0;
}

int getsockname(TSocket s, TSockAddrIn& name) {
  sockaddr_in a{};
  socklen_t len = sizeof a;
  if (::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) != 0) return FailErrno();
  FromSystem(a, &name);
  return 0;
}

int getpeername(TSocket s, TSockAddrIn& name) {
  sockaddr_in a{};
  socklen_t len = sizeof a;
  if (::getpeername(s, reinterpret_cast<sockaddr*>(&a), &len) != 0) return FailErrno();
  FromSystem(a, &name);
  return 0;
}

}  // namespace winsock
