#pragma once

#include <cstdint>

namespace veskaro {

// The canvas as the recorder's screen port reaches it: a platform hands
// DrawLine and ClearCanvas straight to it, in logical pixels.
class CanvasPort {
 public:
  virtual void DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2,
                        std::int32_t y2) = 0;
  virtual void Clear() = 0;

 protected:
  ~CanvasPort() = default;
};

}  // namespace veskaro
