/*
 * Queries and messages on the test's X connection. Names are read from _NET_WM_NAME, or from
 * WM_NAME when that is absent, and a title search walks the whole window tree because managed
 * clients sit inside frames. Places come from XGetGeometry together with XTranslateCoordinates.
 * Focus is checked by climbing parents from the focus window, and close or activate requests are
 * sent either as ICCCM messages to the window itself or as EWMH messages to the root window. A
 * query on a window that has vanished returns an empty result instead of throwing.
 */
#include "tests/support/x_windows.h"

#include <X11/Xutil.h>

namespace veskaro::e2e {

namespace {

// Climbs parent links from `inner` until it meets `outer`, the root, or a failed query. A focus of
// None or PointerRoot is never inside any window.
bool IsSelfOrInside(const XDisplay& x, Window inner, Window outer) {
  while (inner != None && inner != PointerRoot) {
    if (inner == outer) return true;
    Window root = None, parent = None, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(x.get(), inner, &root, &parent, &children, &count)) return false;
    if (children != nullptr) XFree(children);
    // Reaching the root without meeting `outer` means the window is not inside it.
    if (inner == root) return false;
    inner = parent;
  }
  return false;
}

void CollectByTitle(const XDisplay& x, Window window, const std::string& title,
                    std::vector<Window>& found) {
  const std::optional<std::string> name = NetWmName(x, window);
  // A present _NET_WM_NAME decides on its own, even when it differs; WM_NAME is read only when
  // _NET_WM_NAME is absent.
  if (name ? *name == title : WmName(x, window) == title) found.push_back(window);
  // Recurses through every child, so every window at any depth is tested.
  for (const Window child : Children(x, window)) CollectByTitle(x, child, title, found);
}

}  // namespace

std::optional<std::string> NetWmName(const XDisplay& x, Window window) {
  return x.Text(window, x.Atom("_NET_WM_NAME"), x.Atom("UTF8_STRING"));
}

std::optional<std::string> WmName(const XDisplay& x, Window window) {
  XTextProperty property{};
  // A failed read, or a property without a value, gives no name.
  if (!XGetWMName(x.get(), window, &property) || property.value == nullptr) {
    return std::nullopt;
  }
  std::optional<std::string> text;
  char** list = nullptr;
  int count = 0;
  // Xutf8TextPropertyToTextList returns Success or a positive count of characters it could not
  // convert; only a negative result is a failure.
  if (Xutf8TextPropertyToTextList(x.get(), &property, &list, &count) >= Success &&
      count > 0) {
    // Only the first string of the list is kept.
    text = list[0];
  }
  if (list != nullptr) XFreeStringList(list);
  XFree(property.value);
  return text;
}

std::vector<Window> FindWindowsByTitle(const XDisplay& x, const std::string& title) {
  std::vector<Window> found;
  CollectByTitle(x, x.root(), title, found);
  return found;
}

std::vector<Window> Children(const XDisplay& x, Window window) {
  Window root = None, parent = None, *children = nullptr;
  unsigned count = 0;
  std::vector<Window> list;
  if (XQueryTree(x.get(), window, &root, &parent, &children, &count) &&
      children != nullptr) {
    list.assign(children, children + count);
    XFree(children);
  }
  return list;
}

// IsViewable requires the window and all of its ancestors to be mapped.
bool IsShown(const XDisplay& x, Window window) {
  XWindowAttributes attributes{};
  return XGetWindowAttributes(x.get(), window, &attributes) &&
         attributes.map_state == IsViewable;
}

std::optional<Rect> Geometry(const XDisplay& x, Window window) {
  Window root = None;
  int left = 0, top = 0;
  unsigned width = 0, height = 0, border = 0, depth = 0;
  if (!XGetGeometry(x.get(), window, &root, &left, &top, &width, &height, &border,
                    &depth)) {
    return std::nullopt;
  }
  return Rect{left, top, static_cast<int>(width), static_cast<int>(height)};
}

std::optional<Rect> RootRect(const XDisplay& x, Window window) {
  const std::optional<Rect> geometry = Geometry(x, window);
  int left = 0, top = 0;
  Window child = None;
  if (!geometry ||
      !XTranslateCoordinates(x.get(), window, x.root(), 0, 0, &left, &top, &child)) {
    return std::nullopt;
  }
  return Rect{left, top, geometry->width, geometry->height};
}

std::optional<FrameExtents> NetFrameExtents(const XDisplay& x, Window window) {
  const std::vector<unsigned long> v =
      x.Cardinals(window, x.Atom("_NET_FRAME_EXTENTS"), XA_CARDINAL);
  // Anything other than four values, including an absent property, gives nothing; the order is
  // left, right, top, bottom.
  if (v.size() != 4) return std::nullopt;
  auto side = [](unsigned long n) { return static_cast<int>(n); };
  return FrameExtents{side(v[0]), side(v[1]), side(v[2]), side(v[3])};
}

bool HasKeyboardFocus(const XDisplay& x, Window window) {
  Window focus = None;
  int revert = 0;
  XGetInputFocus(x.get(), &focus, &revert);
  return IsSelfOrInside(x, focus, window);
}

}  // namespace veskaro::e2e

namespace veskaro::e2e {

namespace {

// Sent to the root window with the substructure masks, which is where a window manager receives
// EWMH requests.
void SendToRoot(const XDisplay& x, Window window, const char* type, long l0, long l1) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = window;
  e.xclient.message_type = x.Atom(type);
  e.xclient.format = 32;
  e.xclient.data.l[0] = l0;
  e.xclient.data.l[1] = l1;
  XSendEvent(x.get(), x.root(), False, SubstructureRedirectMask | SubstructureNotifyMask,
             &e);
  x.Sync();
}

constexpr long kFromPager = 2;  // the source indication of a pager or task bar

}  // namespace

// Sent straight to the window with no event mask, in the ICCCM WM_PROTOCOLS form, bypassing the
// window manager.
void SendDeleteWindow(const XDisplay& x, Window window) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = window;
  e.xclient.message_type = x.Atom("WM_PROTOCOLS");
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(x.Atom("WM_DELETE_WINDOW"));
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(x.get(), window, False, NoEventMask, &e);
  x.Sync();
}

void AskManagerToActivate(const XDisplay& x, Window window) {
  // _NET_ACTIVE_WINDOW carries the source indication first and the timestamp second.
  SendToRoot(x, window, "_NET_ACTIVE_WINDOW", kFromPager, CurrentTime);
}

void AskManagerToClose(const XDisplay& x, Window window) {
  // _NET_CLOSE_WINDOW puts the timestamp first and the source second, the reverse of activation.
  SendToRoot(x, window, "_NET_CLOSE_WINDOW", CurrentTime, kFromPager);
}

}  // namespace veskaro::e2e
