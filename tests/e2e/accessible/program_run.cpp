/*
 * Starts the program on X11 or Wayland and hides the difference behind one ProgramRun interface,
 * so the same accessibility tests can drive either backend. StartProgram picks the backend. X11Run
 * hands nearly everything to a Session and turns Keys into X keysyms. WaylandRun owns a sway
 * session, starts the program inside it and sends keys through sway as argument lists. Both
 * constructors return only once the window is up, so a caller can use pen(), Press() and
 * CaptureCanvas() straight away.
 */
#include "tests/e2e/accessible/program_run.h"

#include <X11/keysym.h>

#include <stdexcept>
#include <thread>

#include "tests/support/session.h"
#ifdef VESKARO_E2E_WAYLAND
#include "tests/e2e/wayland/sway_pen.h"
#include "tests/e2e/wayland/sway_session.h"
#include "tests/support/layout.h"
#include "tests/support/wait.h"
#endif

namespace veskaro::e2e {

namespace {

class X11Run final : public ProgramRun {
 public:
  explicit X11Run(const Environment& environment)
      : session_({.environment = environment}), pen_(session_) {
    // The constructor blocks until the main window is mapped, so no method below can run against a
    // window that is not there yet.
    session_.WaitForMainWindow();
  }
  ProgramProcess& program() override { return session_.program(); }
  Pen& pen() override { return pen_; }
  Image CaptureCanvas() override { return session_.CaptureCanvas(); }
  Rect ClientOnScreen() override { return session_.ClientOnScreen(); }
  void Press(Keys keys) override {
    switch (keys) {
      case Keys::Tab:
        return session_.input().Tap(XK_Tab);
      case Keys::ShiftTab:
        // Shift_L is held only for this tap, which gives the reverse focus step.
        return session_.input().Tap(XK_Tab, {XK_Shift_L});
      case Keys::Space:
        return session_.input().Tap(XK_space);
      case Keys::Escape:
        return session_.input().Tap(XK_Escape);
    }
  }
  // The key goes down, the thread sleeps, and the key comes up, so the program sees Tab held for
  // the full duration.
  void HoldTab(std::chrono::milliseconds held) override {
    session_.input().KeyDown(XK_Tab);
    std::this_thread::sleep_for(held);
    session_.input().KeyUp(XK_Tab);
  }

 private:
  Session session_;
  Pen pen_;
};

#ifdef VESKARO_E2E_WAYLAND
// No X server answers on so high a display number.
constexpr char kNoX[] = ":987";

// Sway's client variables overwrite any caller variable with the same name, and VESKARO_BACKEND is
// always set last, so the caller cannot override it.
Environment OnSway(const SwaySession& sway, Environment environment) {
  for (const auto& [name, value] : sway.ClientEnvironment()) environment[name] = value;
  environment["VESKARO_BACKEND"] = "wayland";
  return environment;
}

// The window floats unframed at the layout's top-left corner, at scale 1.
class WaylandRun final : public ProgramRun {
 public:
  explicit WaylandRun(const Environment& environment)
      : program_(VESKARO_E2E_PROGRAM, kNoX, OnSway(sway_, environment)),
        target_(sway_),
        pen_(target_) {
    // The sway criteria command succeeds only once a window with app_id exactly "veskaro" exists.
    // The all-white canvas check then confirms that the window has painted. If the wait fails, the
    // program's standard error goes into the exception.
    const bool shown = WaitUntil([this] {
      return sway_.Command("[app_id=\"^veskaro$\"] nop") && CaptureCanvas().All(kWhite);
    });
    if (!shown) throw std::runtime_error("no window showed: " + program_.Errors());
  }
  ProgramProcess& program() override { return program_; }
  Pen& pen() override { return pen_; }
  Image CaptureCanvas() override { return sway_.Capture(layout::kCanvas); }
  Rect ClientOnScreen() override {
    return {0, 0, layout::kUnframedWidth, layout::kUnframedHeight};
  }
  void Press(Keys keys) override {
    switch (keys) {
      case Keys::Tab:
        return sway_.Keys({"-k", "Tab"});
      case Keys::ShiftTab:
        return sway_.Keys({"-M", "shift", "-k", "Tab", "-m", "shift"});
      case Keys::Space:
        return sway_.Keys({"-k", "space"});
      case Keys::Escape:
        return sway_.Keys({"-k", "Escape"});
    }
  }
  void HoldTab(std::chrono::milliseconds held) override {
    // The hold time is passed as whole milliseconds; for example, 300ms becomes "300".
    sway_.Keys({"-P", "Tab", "-s", std::to_string(held.count()), "-p", "Tab"});
  }

 private:
  // Members are built in declaration order, so sway_ must come first: program_'s initializer reads
  // sway_ through OnSway, target_ wraps sway_, and pen_ wraps target_.
  SwaySession sway_;
  ProgramProcess program_;
  SwayPen target_;
  Pen pen_;
};
#endif

}  // namespace

std::unique_ptr<ProgramRun> StartProgram(Backend backend,
                                         const Environment& environment) {
  // The Wayland case breaks out of the switch when the Wayland backend is not built, so it reaches
  // the throw below.
  switch (backend) {
    case Backend::X11:
      return std::make_unique<X11Run>(environment);
    case Backend::Wayland:
#ifdef VESKARO_E2E_WAYLAND
      return std::make_unique<WaylandRun>(environment);
#else
      break;
#endif
  }
  throw std::runtime_error("the Wayland backend is not built");
}

}  // namespace veskaro::e2e
