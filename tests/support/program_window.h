#pragma once

// A program's main window where no Session holds it: a second program
// beside the first, a program inside valgrind, a server that is killed under
// the program. Session does the same for the one it started.

#include <sys/types.h>

#include <chrono>
#include <vector>

#include "tests/support/image.h"
#include "tests/support/ink.h"
#include "tests/support/input.h"
#include "tests/support/wait.h"
#include "tests/support/x_display.h"

namespace veskaro::e2e {

// A viewable main window of the program, not one of `known`, once its canvas
// shows all white; throws if none comes within the limit.
Window WaitForMainWindow(const XDisplay& x, const std::vector<Window>& known = {},
                         std::chrono::milliseconds limit = kPatience);

// The window's canvas on the screen; throws if the window is gone.
Rect CanvasOnScreen(const XDisplay& x, Window main);
Image CaptureCanvas(const XDisplay& x, Window main);

// Press at the first point, one move to each further point, each drawn
// before the next is sent, release at the last: one recorded piece per move
// and one for the release. Canvas coordinates.
void Stroke(const XDisplay& x, Input& input, Window main, const Path& path);
// A click at a point of the client area.
void ClickAt(const XDisplay& x, Input& input, Window main, Point client);

// The process behind the window, from the _NET_WM_PID it sets.
pid_t ProgramPid(const XDisplay& x, Window main);
// A field of /proc/<pid>/status ("VmRSS", "VmHWM") in bytes; -1 if absent.
long long StatusBytes(pid_t pid, const char* field);

}  // namespace veskaro::e2e
