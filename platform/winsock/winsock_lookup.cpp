/*
 * Runs asynchronous host look-ups on detached threads, tracking each in a shared map keyed by
 * handle. Start registers the request under the mutex and launches the worker; the worker stores
 * its entry, marks the request done and posts the notice while holding the lock, and only if the
 * request is still in the map. Cancelling erases the request, and WSAAsyncLookupResult takes a
 * finished entry once and erases it too.
 */
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <unordered_map>

#include "platform/winsock/resolver.h"
#include "platform/winsock/winsock.h"

namespace winsock {

namespace {

struct Request {
  TNoticePost post;
  unsigned message = 0;
  bool done = false;
  THostEntry entry;
};

// Shared with the worker threads and never freed: a look-up still running
// at program end must find it intact.
struct Requests {
  std::mutex mutex;
  std::unordered_map<int, Request> pending;
  int last_handle = 0;
};

Requests& State() {
  static Requests* requests = new Requests;
  return *requests;
}

using TLookup = std::function<int(THostEntry&)>;

int Start(TNoticePost post, unsigned message, TLookup lookup) {
  Requests& state = State();
  int handle;
  {
    std::lock_guard lock(state.mutex);
    do {
      // Handles run from 1 up to the largest int and wrap to 1, skipping any still pending, so 0
      // never names a request and can mean failure.
      state.last_handle = state.last_handle == 0x7FFFFFFF ? 1 : state.last_handle + 1;
    } while (state.pending.count(state.last_handle));
    handle = state.last_handle;
    // Entered before the thread starts, so a worker that finishes at once always finds its
    // request.
    state.pending[handle] = Request{std::move(post), message, false, {}};
  }
  try {
    std::thread([handle, lookup = std::move(lookup)] {
      THostEntry entry;
      const int error = lookup(entry);
      Requests& state = State();
      std::lock_guard lock(state.mutex);
      auto it = state.pending.find(handle);
      if (it == state.pending.end()) return;  // cancelled meanwhile: nobody waits
      it->second.done = true;
      it->second.entry = std::move(entry);
      // Posting under the lock means a cancel either comes first and suppresses the notice or
      // comes after it; post must not call back into these functions on the same thread, since the
      // mutex is not recursive.
      it->second.post(it->second.message, static_cast<uintptr_t>(handle), static_cast<intptr_t>(error) << 16);
    }).detach();
  } catch (const std::system_error&) {
    std::lock_guard lock(state.mutex);
    state.pending.erase(handle);
    WSASetLastError(WSAENOBUFS);
    return 0;
  }
  return handle;
}

}  // namespace

int WSAAsyncGetHostByName(TNoticePost post, unsigned message, const std::string& name) {
  return Start(std::move(post), message, [name](THostEntry& entry) {
    entry.name = name;
    return ResolveHostName(name, entry.addresses);
  });
}

int WSAAsyncGetHostByAddr(TNoticePost post, unsigned message, uint32_t address) {
  return Start(std::move(post), message, [address](THostEntry& entry) {
    entry.addresses = {address};
    return ResolveHostAddress(address, entry.name);
  });
}

int WSACancelAsyncRequest(int handle) {
  Requests& state = State();
  std::lock_guard lock(state.mutex);
  // Erasing also drops a finished, unclaimed entry; an unknown or already taken handle gives
  // WSAEINVAL.
  if (state.pending.erase(handle) == 0) {
    WSASetLastError(WSAEINVAL);
    return kSocketError;
  }
  return 0;
}

bool WSAAsyncLookupResult(int handle, THostEntry& entry) {
  Requests& state = State();
  std::lock_guard lock(state.mutex);
  auto it = state.pending.find(handle);
  // A request still running stays in place for a later call.
  if (it == state.pending.end() || !it->second.done) return false;
  entry = std::move(it->second.entry);
  state.pending.erase(it);
  return true;
}

}  // namespace winsock
