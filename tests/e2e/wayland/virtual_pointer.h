#pragma once

#include <wayland-client.h>

#include <filesystem>
#include <memory>

struct zwlr_virtual_pointer_manager_v1;
struct zwlr_virtual_pointer_v1;

namespace veskaro::e2e {

// A pointer of the compositor's seat driven by the test, through wlroots'
// virtual-pointer protocol. It stays for the whole test, so that the seat
// keeps a pointer; every call returns once the compositor has taken it.
class VirtualPointer {
 public:
  // On the compositor listening at `socket`, whose layout is `width` ×
  // `height` logical pixels.
  VirtualPointer(const std::filesystem::path& socket, int width, int height);
  ~VirtualPointer();
  VirtualPointer(const VirtualPointer&) = delete;
  VirtualPointer& operator=(const VirtualPointer&) = delete;

  // The layout is now `width` × `height` logical pixels: outputs came or
  // went.
  void SetLayout(int width, int height) { width_ = width, height_ = height; }
  // To the centre of the layout's pixel (x, y).
  void MoveTo(int x, int y);
  // The same, only sent: for a flood, whose sender calls Sync() every few
  // hundred moves, before the socket's buffer could fill.
  void SendMoveTo(int x, int y);
  // Returns once the compositor has taken everything sent.
  void Sync();
  void Press();
  void Release();
  void Click();
  // The clock the events carry, which only this moves: by 1 ms an event,
  // and by `ms` here.
  void Wait(std::uint32_t ms) { time_ += ms; }

 private:
  void Button(bool pressed);

  struct Globals;
  int width_, height_;
  std::uint32_t time_ = 0;
  wl_display* display_ = nullptr;
  std::unique_ptr<Globals> globals_;
  zwlr_virtual_pointer_v1* pointer_ = nullptr;
};

}  // namespace veskaro::e2e
