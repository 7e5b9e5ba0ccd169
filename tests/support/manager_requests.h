#pragma once

#include <optional>

#include "tests/support/geometry.h"
#include "tests/support/x_display.h"

// What a pager, a task bar or the user's hand on the frame asks the window
// manager to do with a window, and what the manager says back.
namespace veskaro::e2e {

void AskManagerToIconify(const XDisplay& x, Window window);
// _NET_MOVERESIZE_WINDOW with a new place and size, or a new place alone.
void AskManagerToMoveResize(const XDisplay& x, Window window, const Rect& place);
void AskManagerToMove(const XDisplay& x, Window window, Point place);
// _NET_WM_STATE: add both maximised states.
void AskManagerToMaximise(const XDisplay& x, Window window);

// WM_STATE's state (NormalState, IconicState …), once the manager set it.
std::optional<long> WmState(const XDisplay& x, Window window);
// Whether the manager lists the action (e.g. "_NET_WM_ACTION_RESIZE") in
// _NET_WM_ALLOWED_ACTIONS.
bool ManagerAllows(const XDisplay& x, Window window, const char* action);

}  // namespace veskaro::e2e
