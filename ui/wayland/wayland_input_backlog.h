#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace veskaro::wayland {

// One event of the seat's pointer or keyboard, kept until the loop hands it
// on: its arguments in the protocol's order, the surface apart.
struct InputRecord {
  // The pointer's events, then the keyboard's, then the seat's own.
  enum class Kind : std::uint8_t {
    PointerEnter,   // serial, x, y; the surface
    PointerLeave,   // serial; the surface
    PointerMotion,  // time, x, y
    PointerButton,  // serial, time, button, state
    PointerAxis,    // time, axis, value
    PointerFrame,
    PointerAxisSource,    // source
    PointerAxisStop,      // time, axis
    PointerAxisDiscrete,  // axis, discrete
    Keymap,               // format, fd (closed if never handed on), size
    KeyboardEnter,        // serial; the surface
    KeyboardLeave,        // serial; the surface
    Key,                  // serial, time, key, state
    Modifiers,            // serial, depressed, latched, locked, group
    RepeatInfo,           // rate, delay
    SeatCapabilities,     // capabilities
  };

  Kind kind;
  void* surface = nullptr;
  std::array<std::uint32_t, 5> words{};

  friend bool operator==(const InputRecord&, const InputRecord&) = default;
};

// What the seat's events leave for the loop, filed on one thread and taken
// on another. Once `pileUp` records wait, the loop has fallen behind: a
// move is then merged into the move before it when nothing but a frame lies
// between them (a frame ends each move, and one right after another ends
// nothing), so that however far the loop falls behind a flood of moves,
// what waits for it stays bounded: only the newest position goes on, as
// X11's loop and Windows keep it. Below that, every move is kept, and a
// stroke is drawn through every point the compositor sent.
class InputBacklog {
 public:
  // Some 128 KB of records: more than a socket holds, far more than one
  // round of a loop that keeps up takes.
  static constexpr std::size_t kPileUp = 4096;

  explicit InputBacklog(std::size_t pileUp = kPileUp) : pileUp_(pileUp) {}
  void File(const InputRecord& record);
  // Moves every record filed so far to the end of `into`, in order.
  void TakeInto(std::vector<InputRecord>& into);

 private:
  const std::size_t pileUp_;
  std::mutex mutex_;
  std::vector<InputRecord> records_;
};

}  // namespace veskaro::wayland
