#pragma once

#include <sys/types.h>

#include <string>

namespace veskaro::e2e {

// The private desktop session of a test process: its own session bus, on
// which the accessibility bus launcher starts on demand. Runs the process
// again inside `dbus-run-session` unless it already is; returns otherwise.
void EnterPrivateSession(int argc, char** argv);

// The desktop's switches: the status that programs read before they start
// their accessibility (IsEnabled, or ScreenReaderEnabled with `screenReader`).
void SetAccessibilityEnabled(bool enabled, bool screenReader = false);

std::string AccessibilityBusAddress();
// The process of the accessibility bus itself (the launcher's daemon).
pid_t AccessibilityBusProcess();

// A client that sends a method call to the object and leaves at once,
// before any reply: `arguments` as dbus-send writes them.
void CallAndVanish(const std::string& busName, const std::string& path,
                   const std::string& method, const std::string& arguments);

}  // namespace veskaro::e2e
