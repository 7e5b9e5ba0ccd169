#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/x11/x11_handles.h"
#include "ui/x11/x11_xlib.h"

namespace veskaro::x11 {

struct Atoms {
  Atom wmProtocols, wmDeleteWindow, wmName, utf8String, netWmName, netWmIcon, netWmPid,
      netWmWindowType, netWmWindowTypeNormal, netWmWindowTypeDialog, netSupported,
      netSupportingWmCheck, netFrameExtents, netRequestFrameExtents, netWmState,
      netWmStateSkipTaskbar, netWmStateAbove, motifWmHints, xsettingsSettings,
      xsettingsOwner;
};

// The open display and what every part of the backend needs from it.
class Connection {
 public:
  // Null when there is no display to open.
  static std::unique_ptr<Connection> Open();
  // The display that Open uses, for messages.
  static std::string DisplayName();
  // X protocol errors so far; a check after XSync tells whether requests failed.
  static unsigned long ErrorCount() noexcept;

  Display* display() const noexcept { return display_.get(); }
  // Held keys then repeat as presses only, so Space clicks once on release.
  // A round trip (two, the first time): asked for once something shows.
  void ReportHeldKeysAsPresses() const;
  int fd() const noexcept { return ConnectionNumber(display_.get()); }
  int screen() const noexcept { return screen_; }
  Window root() const noexcept { return root_; }
  Visual* visual() const noexcept { return visual_; }
  int depth() const noexcept { return depth_; }
  Colormap colormap() const noexcept { return colormap_; }
  int screenWidth() const noexcept { return DisplayWidth(display(), screen_); }
  int screenHeight() const noexcept { return DisplayHeight(display(), screen_); }
  const Atoms& atoms() const noexcept { return atoms_; }

  // Whether an EWMH window manager runs.
  bool WindowManagerRunning() const;
  // Whether it says it supports `hint`.
  bool WindowManagerSupports(Atom hint) const;
  // The same, for a caller that has just seen it running.
  bool RunningManagerSupports(Atom hint) const;

  // Property values of format 32 (Xlib hands them over as long) and of format 8.
  std::vector<unsigned long> Longs(Window window, Atom property, Atom type) const;
  std::vector<std::uint8_t> Bytes(Window window, Atom property, Atom type) const;

 private:
  explicit Connection(DisplayOwner display);
  std::vector<unsigned char> Property(Window window, Atom property, Atom type, int format,
                                      unsigned long& items) const;

  DisplayOwner display_;
  int screen_;
  Window root_;
  Visual* visual_;
  int depth_;
  Colormap colormap_;
  Atoms atoms_{};
  mutable bool heldKeysAsPresses_ = false;  // a setting of the server's, asked once
};

// While it lives, protocol errors go uncounted: for requests about another
// client's window, which may be gone or never have been, so that they cannot
// pass for the program's own failures. It first collects the errors of the
// program's earlier requests, which still count; its own requests must be
// round trips, whose errors have come in once they return.
class ForeignReads {
 public:
  explicit ForeignReads(Display* display);
  ~ForeignReads();
  ForeignReads(const ForeignReads&) = delete;
  ForeignReads& operator=(const ForeignReads&) = delete;

 private:
  int (*counting_)(Display*, XErrorEvent*);
};

}  // namespace veskaro::x11
