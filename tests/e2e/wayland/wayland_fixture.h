#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "resources/hand.inc"
#include "tests/e2e/wayland/sway_session.h"
#include "tests/support/layout.h"
#include "tests/support/program_process.h"
#include "tests/support/replay_watch.h"
#include "tests/support/wait.h"

namespace veskaro::e2e {

// The window floats at the layout's top-left corner, with no frame: its
// client area is the layout's first pixels.
inline constexpr Rect kClient{0, 0, layout::kUnframedWidth, layout::kUnframedHeight};
inline constexpr Rect kCanvas = layout::kCanvas;
inline constexpr Point kClear = layout::Centre(layout::kClear),
                       kPlay = layout::Centre(layout::kPlay);
inline constexpr Rgb kFace{0xF0, 0xF0, 0xF0};
// The first dots of the focus marks on "clear" and "play", 3 pixels in.
inline constexpr Point kClearFocusMark{layout::kClear.x + 3, layout::kClear.y + 3},
    kPlayFocusMark{layout::kPlay.x + 3, layout::kPlay.y + 3};
// No X server answers on so high a display number.
inline constexpr const char* kNoX = ":987";

// Whether the screen shows `hand` with its hot spot at device pixel `at`,
// over a background of one colour; each of its pixels `magnified` times
// as wide and high.
inline bool ShowsHand(const Image& screen, Point at, Rgb background,
                      const art::HandImage& hand, int magnified = 1) {
  const int stride = (hand.size + 7) / 8;
  auto bit = [&](const unsigned char* bits, int x, int y) {
    return (bits[y * stride + x / 8] >> (x % 8)) & 1;
  };
  const int size = hand.size * magnified;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const int hx = x / magnified, hy = y / magnified;
      const Rgb want = !bit(hand.maskBits, hx, hy) ? background
                       : bit(hand.bits, hx, hy)    ? kBlack
                                                   : kWhite;
      const Point p{at.x - hand.hotX * magnified + x, at.y - hand.hotY * magnified + y};
      if (screen.At(p) != want) return false;
    }
  }
  return true;
}

// How many rows below `at` a pointer shown there reaches: the lowest row
// near it where `shown` differs from `bare`, the screen without it.
inline int PointerReach(const Image& bare, const Image& shown, Point at) {
  int lowest = -1;
  for (int y = at.y; y < at.y + 60; ++y) {
    for (int x = 0; x < at.x + 40; ++x) {
      if (shown.At({x, y}) != bare.At({x, y})) lowest = y;
    }
  }
  return lowest - at.y;
}

inline Environment WaylandForced(const SwaySession& sway) {
  Environment e = sway.ClientEnvironment();
  e["VESKARO_BACKEND"] = "wayland";
  return e;
}

inline Image CanvasOf(const Image& screen) {
  std::vector<Rgb> pixels;
  for (int y = kCanvas.y; y < kCanvas.bottom(); ++y) {
    for (int x = kCanvas.x; x < kCanvas.right(); ++x) pixels.push_back(screen.At({x, y}));
  }
  return Image({0, 0, kCanvas.width, kCanvas.height}, std::move(pixels));
}

class WaylandProgramTest : public ::testing::Test {
 protected:
  WaylandProgramTest() = default;
  // With a pen display and a touchscreen on sway's seat.
  explicit WaylandProgramTest(bool withDevices)
      : devices_(withDevices ? std::make_unique<FakeDevices>(SwaySession::kWidth,
                                                             SwaySession::kHeight)
                             : nullptr) {}

  // The program's window, mapped with its first frame shown; `extra` adds
  // to the program's environment.
  void Start(const Environment& extra = {}) {
    Environment environment = WaylandForced(sway_);
    for (const auto& [name, value] : extra) environment[name] = value;
    program_ = std::make_unique<ProgramProcess>(VESKARO_E2E_PROGRAM, kNoX, environment);
    ASSERT_TRUE(WaitUntil([this] {
      return sway_.Command("[app_id=\"^veskaro$\"] nop") &&
             CanvasOf(sway_.Capture()).All(kWhite);
    })) << program_->Errors();
  }
  // As the user ends it: Esc.
  void Close() {
    sway_.Keys({"-k", "Escape"});
    EXPECT_EQ(program_->WaitForExit(), 0);
    EXPECT_EQ(program_->Errors(), "");
  }
  // A stroke of `moves` pieces across the canvas, a zigzag in layout pixels.
  void Stroke(int moves) {
    VirtualPointer& p = sway_.pointer();
    p.MoveTo(kCanvas.x + 20, kCanvas.y + 20);
    p.Press();
    for (int i = 1; i <= moves; ++i) {
      p.MoveTo(kCanvas.x + 20 + i * 400 / moves, kCanvas.y + 20 + (i % 2) * 200);
    }
    p.Release();
  }
  // Waits until the program has handled every input sent so far: a Tab
  // comes after it on the same connection, and its focus mark shows.
  void Sync() {
    const bool onPlay = sway_.Capture().At(kPlayFocusMark) == kBlack;
    sway_.Keys({"-k", "Tab"});
    ASSERT_TRUE(WaitUntil([&] {
      const Image screen = sway_.Capture();
      return screen.At(onPlay ? kClearFocusMark : kPlayFocusMark) == kBlack;
    }));
  }
  // The canvas's pixel at (x, y) of the canvas.
  Rgb CanvasAt(int x, int y) {
    return sway_.Capture().At({kCanvas.x + x, kCanvas.y + y});
  }
  // The canvas wiped, then drawn back to exactly `drawing`.
  void ExpectReplayOf(const Image& drawing) {
    const ReplaySeen seen =
        WatchReplay([this] { return CanvasOf(sway_.Capture()); }, drawing);
    EXPECT_EQ(seen.Fault(), "");
  }
  void ClickAt(Point at) {
    sway_.pointer().MoveTo(at.x, at.y);
    sway_.pointer().Click();
  }

  // Before the session, which reads them.
  std::unique_ptr<FakeDevices> devices_;
  SwaySession sway_{1, devices_.get()};
  std::unique_ptr<ProgramProcess> program_;
};

}  // namespace veskaro::e2e
