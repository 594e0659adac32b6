#include "platform/forms/program_windows.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <algorithm>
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

// The display's connection, or none off X.
xcb_connection_t* DisplayConnection() {
  EnsureWidgetApplication();
  if (QGuiApplication::platformName() != "xcb") return nullptr;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

xcb_window_t Root(xcb_connection_t* connection) {
  return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

}  // namespace

bool ProgramActive(long process_id) {
  xcb_connection_t* connection = process_id > 0 ? DisplayConnection() : nullptr;
  if (!connection) return false;
  const std::vector<uint32_t> active =
      Values(connection, Root(connection), Atom(connection, "_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW);
  if (active.empty() || active[0] == XCB_WINDOW_NONE) return false;
  const std::vector<uint32_t> pid = Values(connection, active[0], Atom(connection, "_NET_WM_PID"), XCB_ATOM_CARDINAL);
  return !pid.empty() && pid[0] == static_cast<uint32_t>(process_id);
}

bool BringProgramToFront(long process_id) {
  xcb_connection_t* connection = process_id > 0 ? DisplayConnection() : nullptr;
  if (!connection) return false;
  const xcb_window_t root = Root(connection);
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
