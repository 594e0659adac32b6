#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <QSocketNotifier>

#include <cerrno>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/winsock/select_sessions.h"
#include "platform/winsock/winsock.h"

namespace winsock {

namespace {

// Readiness of one descriptor, turned into Winsock's notices. Qt's notifiers
// are level-triggered, so a notifier stays off while its notice is pending.
struct Session {
  int fd = -1;
  uint32_t tag = 0;
  bool datagram = false;
  bool connected = false;
  bool connecting = false;
  bool listening = false;
  bool shut_send = false;
  bool close_noticed = false;  // also set by a failed connect: no close notice then
  int receive_error = 0;       // a reset seen by a receive, for the close notice
  bool read_armed = true;
  bool write_armed = false;
  TNoticePost post;
  unsigned message = 0;
  long events = 0;
  std::unique_ptr<QSocketNotifier> reader;
  std::unique_ptr<QSocketNotifier> writer;
};

// Descriptors may be opened and closed on other threads (a blocking peer in
// a test, say); each session itself is used only by the thread that owns it.
// Whoever found a session holds it, so a close meanwhile cannot free it.
std::mutex sessions_mutex;

std::unordered_map<int, std::shared_ptr<Session>>& Sessions() {
  static std::unordered_map<int, std::shared_ptr<Session>> sessions;
  return sessions;
}

uint32_t next_tag = 0;

std::shared_ptr<Session> Find(int fd) {
  std::lock_guard lock(sessions_mutex);
  auto it = Sessions().find(fd);
  return it == Sessions().end() ? nullptr : it->second;
}

void Post(Session& s, int event, int error) {
  if ((s.events & event) && s.post) s.post(s.message, static_cast<uintptr_t>(s.fd), WSAMakeSelectNotice(s.fd, event, error));
}

void Update(Session& s) {
  if (!s.reader) return;
  const bool want_read = (s.events & (kFdRead | kFdAccept | kFdClose | kFdOob)) && s.read_armed &&
                         !s.close_noticed && (s.connected || s.listening);
  const bool want_write =
      s.events != 0 && !s.close_noticed && (s.connecting || (s.write_armed && s.connected));
  if (s.reader->isEnabled() != want_read) s.reader->setEnabled(want_read);
  if (s.writer->isEnabled() != want_write) s.writer->setEnabled(want_write);
}

void Readable(Session& s) {
  if (s.listening) {
    s.read_armed = false;
    Post(s, kFdAccept, 0);
  } else if (s.datagram) {
    s.read_armed = false;
    Post(s, kFdRead, 0);
  } else {
    int waiting = 0;
    char probe;
    const ssize_t peeked = ::ioctl(s.fd, FIONREAD, &waiting) == 0 && waiting > 0
                               ? 1
                               : ::recv(s.fd, &probe, 1, MSG_PEEK | MSG_DONTWAIT);
    if (peeked > 0) {
      s.read_armed = false;
      Post(s, kFdRead, 0);
    } else if (peeked == 0) {
      s.close_noticed = true;
      Post(s, kFdClose, s.receive_error);
    } else if (errno != EAGAIN && errno != EINTR) {
      s.close_noticed = true;
      Post(s, kFdClose, WinsockErrorFromErrno(errno));
    }
  }
  Update(s);
}

void Writable(Session& s) {
  if (s.connecting) {
    int error = 0;
    socklen_t len = sizeof error;
    ::getsockopt(s.fd, SOL_SOCKET, SO_ERROR, &error, &len);
    s.connecting = false;
    // A peer that accepted and reset at once: the connect itself succeeded,
    // and the reset comes as the close notice, as Winsock has it.
    if (error == ECONNRESET) {
      s.receive_error = WSAECONNRESET;
      error = 0;
    }
    if (error != 0) {
      s.close_noticed = true;
      Post(s, kFdConnect, WinsockErrorFromErrno(error));
    } else {
      s.connected = true;
      s.read_armed = true;
      Post(s, kFdConnect, 0);
      Post(s, kFdWrite, 0);
    }
  } else {
    s.write_armed = false;
    Post(s, kFdWrite, 0);
  }
  Update(s);
}

}  // namespace

namespace sessions {

void Opened(int fd, bool connected, bool datagram) {
  auto s = std::make_shared<Session>();
  s->fd = fd;
  s->connected = connected || datagram;
  s->datagram = datagram;
  std::lock_guard lock(sessions_mutex);
  s->tag = ++next_tag & 0x7FFFFFFFu;
  Sessions()[fd] = std::move(s);
}

void Closing(int fd) {
  std::shared_ptr<Session> gone;  // its notifiers go outside the lock
  std::lock_guard lock(sessions_mutex);
  auto it = Sessions().find(fd);
  if (it == Sessions().end()) return;
  gone = std::move(it->second);
  Sessions().erase(it);
}

void Listening(int fd) {
  if (const std::shared_ptr<Session> s = Find(fd)) {
    s->listening = true;
    s->connected = false;
    Update(*s);
  }
}

void ShutForSending(int fd) {
  if (const std::shared_ptr<Session> s = Find(fd)) s->shut_send = true;
}

bool IsShutForSending(int fd) {
  const std::shared_ptr<Session> s = Find(fd);
  return s && s->shut_send;
}

bool IsSelected(int fd) {
  const std::shared_ptr<Session> s = Find(fd);
  return s && s->reader;
}

void ConnectStarted(int fd, int error) {
  const std::shared_ptr<Session> s = Find(fd);
  if (!s) return;
  if (error == 0) {
    s->connecting = true;
  } else {
    s->close_noticed = true;
    Post(*s, kFdConnect, error);
  }
  Update(*s);
}

void Received(int fd, int error) {
  const std::shared_ptr<Session> s = Find(fd);
  if (!s) return;
  if (error == WSAECONNRESET || error == WSAECONNABORTED) s->receive_error = error;
  s->read_armed = true;
  Update(*s);
}

void Accepted(int fd) { Received(fd, 0); }

void SendWouldBlock(int fd) {
  if (const std::shared_ptr<Session> s = Find(fd)) {
    s->write_armed = true;
    Update(*s);
  }
}

}  // namespace sessions

int WSAAsyncSelect(TSocket s, TNoticePost post, unsigned message, long events) {
  const std::shared_ptr<Session> session = Find(s);
  if (!session) {
    WSASetLastError(WSAENOTSOCK);
    return kSocketError;
  }
  const int flags = ::fcntl(s, F_GETFL);
  if (flags < 0 || ::fcntl(s, F_SETFL, flags | O_NONBLOCK) < 0) {
    WSASetLastError(WinsockErrorFromErrno(errno));
    return kSocketError;
  }
  session->post = std::move(post);
  session->message = message;
  session->events = events;
  if (!session->reader) {
    session->reader = std::make_unique<QSocketNotifier>(s, QSocketNotifier::Read);
    session->writer = std::make_unique<QSocketNotifier>(s, QSocketNotifier::Write);
    session->reader->setEnabled(false);
    session->writer->setEnabled(false);
    // The notifiers belong to the session, so it outlives their signals.
    Session* owner = session.get();
    QObject::connect(session->reader.get(), &QSocketNotifier::activated, [owner] { Readable(*owner); });
    QObject::connect(session->writer.get(), &QSocketNotifier::activated, [owner] { Writable(*owner); });
  }
  // As in Winsock, asking again re-arms the read notice and, on a connected
  // socket, gives one write notice.
  session->read_armed = true;
  session->write_armed = session->connected;
  Update(*session);
  return 0;
}

// A notice carries the session's tag in its upper 32 bits, beside Winsock's
// 16-bit event and error words.
static_assert(sizeof(intptr_t) >= 8, "a notice needs 64 bits");

intptr_t WSAMakeSelectNotice(TSocket s, int event, int error) {
  const std::shared_ptr<Session> session = Find(s);
  const uint64_t tag = session ? session->tag : 0;
  const uint64_t notice = (tag << 32) | ((static_cast<uint64_t>(error) & 0xFFFF) << 16) |
                          (static_cast<uint64_t>(event) & 0xFFFF);
  return static_cast<intptr_t>(notice);
}

bool WSANoticeIsCurrent(TSocket s, intptr_t notice) {
  const std::shared_ptr<Session> session = Find(s);
  return session && static_cast<uint32_t>(static_cast<uint64_t>(notice) >> 32) == session->tag;
}

}  // namespace winsock
