#include "platform/messages/hidden_window.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/messages/dispatcher.h"
#include "platform/messages/event_loop.h"

namespace {

const QEvent::Type kPostedMessage = static_cast<QEvent::Type>(QEvent::registerEventType());

struct PostedMessage : QEvent {
  PostedMessage(HWND target, const TMessage& message) : QEvent(kPostedMessage), window(target), msg(message) {}
  HWND window;
  TMessage msg;
};

struct Window {
  TWndMethod handler;
  QObject* router;
};

// The messages of all hidden windows of one thread go through one object of
// that thread, so they keep the order they were posted in; a message whose
// window is gone by then is dropped.
class Router : public QObject {
 public:
  bool event(QEvent* e) override;
};

std::mutex registry_mutex;
std::unordered_map<HWND, std::shared_ptr<Window>> registry;
HWND last_handle = 0;

std::shared_ptr<Window> Find(HWND handle) {
  std::lock_guard lock(registry_mutex);
  auto it = registry.find(handle);
  return it == registry.end() ? nullptr : it->second;
}

bool Router::event(QEvent* e) {
  if (e->type() != kPostedMessage) return QObject::event(e);
  auto* posted = static_cast<PostedMessage*>(e);
  // Holding the window keeps its handler alive while it frees the window.
  if (std::shared_ptr<Window> window = Find(posted->window)) {
    TMessage msg = posted->msg;
    Dispatch([&] { window->handler(msg); });
  }
  return true;
}

QObject* ThreadRouter() {
  // One per thread for the life of the process.
  thread_local Router* router = new Router;
  return router;
}

}  // namespace

HWND AllocateHiddenWindow(TWndMethod handler) {
  EnsureEventLoop();
  auto window = std::make_shared<Window>(Window{std::move(handler), ThreadRouter()});
  std::lock_guard lock(registry_mutex);
  registry.emplace(++last_handle, std::move(window));
  return last_handle;
}

void ReleaseHiddenWindow(HWND handle) {
  std::shared_ptr<Window> window;  // released outside the lock
  std::lock_guard lock(registry_mutex);
  auto it = registry.find(handle);
  if (it == registry.end()) return;
  window = std::move(it->second);
  registry.erase(it);
}

bool PostMessage(HWND handle, unsigned msg, std::uintptr_t wparam, std::intptr_t lparam) {
  std::lock_guard lock(registry_mutex);
  auto it = registry.find(handle);
  if (it == registry.end()) return false;
  QCoreApplication::postEvent(it->second->router, new PostedMessage(handle, TMessage{msg, wparam, lparam, 0}));
  return true;
}
