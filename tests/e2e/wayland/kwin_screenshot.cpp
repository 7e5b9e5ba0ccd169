#include "tests/e2e/wayland/kwin_screenshot.h"

#include <fcntl.h>
#include <gio/gio.h>
#include <gio/gunixfdlist.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <future>
#include <memory>
#include <stdexcept>

#include "tests/e2e/wayland/kwin_bus.h"

namespace veskaro::e2e {

namespace {

using FdList = std::unique_ptr<GUnixFDList, GUnref>;

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() { close(fd_); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// QImage's formats of 32 bits a pixel in native order: RGB32, ARGB32 and
// ARGB32 premultiplied, all opaque on a workspace.
bool Is0xAARRGGBB(std::uint32_t format) { return format >= 4 && format <= 6; }

// Everything until kwin closes its end.
std::string ReadAll(int fd) {
  std::string data;
  char chunk[65536];
  for (;;) {
    const ssize_t n = read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return data;
    data.append(chunk, static_cast<std::size_t>(n));
  }
}

std::uint32_t Attribute(GVariant* results, const char* name) {
  std::uint32_t value = 0;
  if (!g_variant_lookup(results, name, "u", &value)) {
    throw std::runtime_error(std::string("kwin's screenshot has no ") + name);
  }
  return value;
}

Image Decode(GVariant* results, const std::string& data) {
  const std::uint32_t width = Attribute(results, "width"),
                      height = Attribute(results, "height"),
                      stride = Attribute(results, "stride"),
                      format = Attribute(results, "format");
  if (!Is0xAARRGGBB(format) || stride < 4 * width ||
      data.size() < std::size_t{stride} * height) {
    throw std::runtime_error("kwin's screenshot is of format " + std::to_string(format) +
                             " or cut short");
  }
  std::vector<Rgb> pixels;
  pixels.reserve(std::size_t{width} * height);
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint32_t x = 0; x < width; ++x) {
      std::uint32_t p;
      std::memcpy(&p, data.data() + std::size_t{y} * stride + 4 * x, 4);
      pixels.push_back({static_cast<std::uint8_t>(p >> 16),
                        static_cast<std::uint8_t>(p >> 8), static_cast<std::uint8_t>(p)});
    }
  }
  return Image({0, 0, static_cast<int>(width), static_cast<int>(height)},
               std::move(pixels));
}

}  // namespace

Image CaptureWorkspace(const std::string& busAddress, bool withPointer) {
  const Bus bus = ConnectToBus(busAddress);
  GError* raw = nullptr;
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
  Fd readEnd(ends[0]);
  // The list owns the writing end, and goes before kwin is done with its
  // copy: the end of kwin's writing is the end of the pipe.
  FdList fds(g_unix_fd_list_new_from_array(&ends[1], 1));
  // kwin may write before it answers or after: the pipe is read meanwhile.
  auto data = std::async(std::launch::async, ReadAll, readEnd.get());
  GVariantBuilder options;
  g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
  g_variant_builder_add(&options, "{sv}", "native-resolution",
                        g_variant_new_boolean(TRUE));
  g_variant_builder_add(&options, "{sv}", "include-cursor",
                        g_variant_new_boolean(withPointer));
  const Variant reply(g_dbus_connection_call_with_unix_fd_list_sync(
      bus.get(), "org.kde.KWin", "/org/kde/KWin/ScreenShot2", "org.kde.KWin.ScreenShot2",
      "CaptureWorkspace", g_variant_new("(a{sv}h)", &options, 0),
      G_VARIANT_TYPE("(a{sv})"), G_DBUS_CALL_FLAGS_NONE, kCallLimitMs, fds.get(), nullptr,
      nullptr, &raw));
  fds.reset();
  if (!reply) {
    // Nothing more comes: the reader ends with the pipe.
    data.wait();
    throw std::runtime_error("kwin took no screenshot: " + Message(raw));
  }
  const Variant results(g_variant_get_child_value(reply.get(), 0));
  return Decode(results.get(), data.get());
}

}  // namespace veskaro::e2e
