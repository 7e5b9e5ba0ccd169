/*
 * Sends window-manager requests as client messages to the root window, with the substructure masks
 * a manager listens on. It also reads back WM_STATE and _NET_WM_ALLOWED_ACTIONS. Each request ends
 * with a sync, so the server has handled it before the call returns.
 */
#include "tests/support/manager_requests.h"

#include <X11/Xutil.h>

#include <array>

namespace veskaro::e2e {

namespace {

constexpr long kFromPager = 2;  // the source indication of a pager or task bar

void SendToRoot(const XDisplay& x, Window window, const char* type,
                const std::array<long, 5>& data) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = window;
  e.xclient.message_type = x.Atom(type);
  e.xclient.format = 32;
  // Format 32 carries five longs; slots the caller leaves 0 stay 0 in the zeroed event.
  for (std::size_t i = 0; i < data.size(); ++i) e.xclient.data.l[i] = data[i];
  XSendEvent(x.get(), x.root(), False, SubstructureRedirectMask | SubstructureNotifyMask,
             &e);
  x.Sync();
}

}  // namespace

void AskManagerToIconify(const XDisplay& x, Window window) {
  XIconifyWindow(x.get(), window, DefaultScreen(x.get()));
  x.Sync();
}

// The gravity from the hints, the fields given, and a pager as the source.
constexpr long kPlaceGiven = (1 << 8) | (1 << 9), kSizeGiven = (1 << 10) | (1 << 11);

void AskManagerToMoveResize(const XDisplay& x, Window window, const Rect& place) {
  // The flags come to 0xF00 | 0x2000 = 0x2F00.
  SendToRoot(x, window, "_NET_MOVERESIZE_WINDOW",
             {kPlaceGiven | kSizeGiven | (kFromPager << 12), place.x, place.y,
              place.width, place.height});
}

void AskManagerToMove(const XDisplay& x, Window window, Point place) {
  // Only the place bits are set, so the zero width and height are not given.
  SendToRoot(x, window, "_NET_MOVERESIZE_WINDOW",
             {kPlaceGiven | (kFromPager << 12), place.x, place.y, 0, 0});
}

void AskManagerToMaximise(const XDisplay& x, Window window) {
  // Both maximised states go in one message, with the source in the fourth slot.
  constexpr long kAdd = 1;
  SendToRoot(x, window, "_NET_WM_STATE",
             {kAdd, static_cast<long>(x.Atom("_NET_WM_STATE_MAXIMIZED_VERT")),
              static_cast<long>(x.Atom("_NET_WM_STATE_MAXIMIZED_HORZ")), kFromPager, 0});
}

std::optional<long> WmState(const XDisplay& x, Window window) {
  const std::vector<unsigned long> state =
      x.Cardinals(window, x.Atom("WM_STATE"), x.Atom("WM_STATE"));
  // An empty read gives nullopt; otherwise the first cardinal is the state.
  if (state.empty()) return std::nullopt;
  return static_cast<long>(state[0]);
}

bool ManagerAllows(const XDisplay& x, Window window, const char* action) {
  const ::Atom wanted = x.Atom(action);
  // An empty or absent list allows no action.
  for (const unsigned long a :
       x.Cardinals(window, x.Atom("_NET_WM_ALLOWED_ACTIONS"), XA_ATOM)) {
    if (a == wanted) return true;
  }
  return false;
}

}  // namespace veskaro::e2e
