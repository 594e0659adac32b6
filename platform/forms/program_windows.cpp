#include "platform/forms/program_windows.h"

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QWidget>
#include <algorithm>
#include <deque>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/widget_application.h"

namespace {

template <class T>
using XcbReply = std::unique_ptr<T, decltype(&std::free)>;

xcb_atom_t Atom(xcb_connection_t* connection, const std::string& name) {
  const XcbReply<xcb_intern_atom_reply_t> reply(
      xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.data()),
                            nullptr),
      &std::free);
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// A property of 32-bit values; empty when the window has none.
std::vector<uint32_t> Values(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                             xcb_atom_t type) {
  const XcbReply<xcb_get_property_reply_t> reply(
      xcb_get_property_reply(connection, xcb_get_property(connection, 0, window, property, type, 0, 4096), nullptr),
      &std::free);
  if (!reply || reply->format != 32) return {};
  const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
  return std::vector<uint32_t>(values, values + xcb_get_property_value_length(reply.get()) / 4);
}

xcb_connection_t* X11Connection() {
  if (QGuiApplication::platformName() != "xcb") return nullptr;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

xcb_window_t RootWindow(xcb_connection_t* connection) {
  return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

// The windows that had the keyboard lately, by the window manager's word
// (a property of the root window that it sets as the keyboard moves).
class KeyboardHistory : public QAbstractNativeEventFilter {
 public:
  explicit KeyboardHistory(xcb_connection_t* connection)
      : connection_(connection), root_(RootWindow(connection)), active_(Atom(connection, "_NET_ACTIVE_WINDOW")) {
    Note();
    qGuiApp->installNativeEventFilter(this);
  }

  // The window that had the keyboard before the one given, when it lost it
  // within the time given.
  xcb_window_t Before(xcb_window_t window, qint64 within_ms) const {
    qint64 replaced_ms = 0;  // not yet replaced in the history: just now
    for (auto entry = history_.rbegin(); entry != history_.rend(); ++entry) {
      if (entry->window != window && entry->window != XCB_WINDOW_NONE)
        return replaced_ms < within_ms ? entry->window : xcb_window_t{XCB_WINDOW_NONE};
      replaced_ms = entry->since.elapsed();
    }
    return XCB_WINDOW_NONE;
  }

  bool Shown(xcb_window_t window) const {
    const XcbReply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, window), nullptr),
        &std::free);
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
  }

 protected:
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
    const auto* notify = static_cast<const xcb_property_notify_event_t*>(message);
    if (notify->window == root_ && notify->atom == active_) Note();
    return false;
  }

 private:
  struct Entry {
    xcb_window_t window;
    QElapsedTimer since;
  };

  void Note() {
    const std::vector<uint32_t> value = Values(connection_, root_, active_, XCB_ATOM_WINDOW);
    const xcb_window_t window = value.empty() ? xcb_window_t{XCB_WINDOW_NONE} : value[0];
    if (!history_.empty() && history_.back().window == window) return;
    history_.push_back({window, {}});
    history_.back().since.start();
    if (history_.size() > 8) history_.pop_front();
  }

  xcb_connection_t* connection_;
  xcb_window_t root_;
  xcb_atom_t active_;
  std::deque<Entry> history_;
};

// The window manager gives the keyboard on at once when a window goes.
constexpr qint64 kHandedOnWithinMs = 1000;

}  // namespace

bool KeyboardCameFromAWindowThatWent(const QWidget* window) {
  xcb_connection_t* connection = X11Connection();
  if (!connection) return false;
  static auto* history = new KeyboardHistory(connection);
  const xcb_window_t before = history->Before(static_cast<xcb_window_t>(window->winId()), kHandedOnWithinMs);
  return before != XCB_WINDOW_NONE && !history->Shown(before);
}

bool ProgramActive(long process_id) {
  EnsureWidgetApplication();
  xcb_connection_t* connection = process_id > 0 ? X11Connection() : nullptr;
  if (!connection) return false;
  const std::vector<uint32_t> active =
      Values(connection, RootWindow(connection), Atom(connection, "_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW);
  if (active.empty() || active[0] == XCB_WINDOW_NONE) return false;
  const std::vector<uint32_t> pid = Values(connection, active[0], Atom(connection, "_NET_WM_PID"), XCB_ATOM_CARDINAL);
  return !pid.empty() && pid[0] == static_cast<uint32_t>(process_id);
}

bool BringProgramToFront(long process_id) {
  EnsureWidgetApplication();
  xcb_connection_t* connection = process_id > 0 ? X11Connection() : nullptr;
  if (!connection) return false;
  const xcb_window_t root = RootWindow(connection);
  const xcb_atom_t pid_atom = Atom(connection, "_NET_WM_PID");
  // The window manager's list, bottom to top.
  const std::vector<uint32_t> stacking =
      Values(connection, root, Atom(connection, "_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW);
  // Its top-most window that belongs to no other: the window manager brings
  // the windows it owns along and gives the focus to its modal one.
  for (auto window = stacking.rbegin(); window != stacking.rend(); ++window) {
    const std::vector<uint32_t> pid = Values(connection, *window, pid_atom, XCB_ATOM_CARDINAL);
    if (pid.empty() || pid[0] != static_cast<uint32_t>(process_id)) continue;
    // Qt makes an unowned tool window transient for a hidden window of its
    // program, which the window manager does not list.
    const std::vector<uint32_t> owner = Values(connection, *window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW);
    if (!owner.empty() && std::find(stacking.begin(), stacking.end(), owner[0]) != stacking.end()) continue;
    // Asked as a pager asks, for the user: the window manager does not
    // refuse it as a program stealing the focus.
    xcb_client_message_event_t activate{};
    activate.response_type = XCB_CLIENT_MESSAGE;
    activate.format = 32;
    activate.window = *window;
    activate.type = Atom(connection, "_NET_ACTIVE_WINDOW");
    activate.data.data32[0] = 2;
    activate.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&activate));
    xcb_flush(connection);
    return true;
  }
  return false;
}
