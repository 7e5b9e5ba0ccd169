// Preloaded into sway beside umockdev's library, so that its libinput
// backend takes umockdev's faked event devices, run by an ordinary user
// with libseat's noop backend.
//
// Quirk: umockdev 0.17 backs a faked event device with a pty and fixes
// stat() on its path but not fstat() on its descriptor; libinput compares
// fstat()'s device number with udev's and drops the device on the pty's.
// The number is mapped back through umockdev's own pty map.
//
// Quirk: libseat 0.7's noop backend never enables its seat (wlroots then
// times out waiting for the session), names it "noop" (libinput then
// ignores the devices of seat0) and opens devices blocking (libinput
// needs them non-blocking).
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr unsigned kPtyMajor = 136;

void MapPty(int fd, struct stat* st) {
  const char* root = getenv("UMOCKDEV_DIR");
  if (root == nullptr || !S_ISCHR(st->st_mode) || major(st->st_rdev) != kPtyMajor) return;
  char link[64], target[256], map[512], number[64];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  ssize_t n = readlink(link, target, sizeof target - 1);
  if (n <= 0) return;
  target[n] = '\0';  // /dev/pts/N
  for (char* p = target; *p != '\0'; ++p) {
    if (*p == '/') *p = '_';
  }
  snprintf(map, sizeof map, "%s/dev/.ptymap/%s", root, target);
  n = readlink(map, number, sizeof number - 1);
  if (n <= 0) return;
  number[n] = '\0';  // 13:114
  unsigned faked_major, faked_minor;
  if (sscanf(number, "%u:%u", &faked_major, &faked_minor) == 2) {
    st->st_rdev = makedev(faked_major, faked_minor);
  }
}

template <typename F>
F Next(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

int fstat(int fd, struct stat* st) noexcept {
  static const auto real = Next<int (*)(int, struct stat*)>("fstat");
  const int result = real(fd, st);
  if (result == 0) MapPty(fd, st);
  return result;
}

// The same layout on x86_64.
int fstat64(int fd, struct stat64* st) noexcept {
  static const auto real = Next<int (*)(int, struct stat64*)>("fstat64");
  const int result = real(fd, st);
  if (result == 0) MapPty(fd, reinterpret_cast<struct stat*>(st));
  return result;
}

struct libseat;
struct libseat_seat_listener {
  void (*enable_seat)(struct libseat* seat, void* data);
  void (*disable_seat)(struct libseat* seat, void* data);
};

namespace {

const libseat_seat_listener* seat_listener;
void* seat_data;
bool enable_due;

bool Noop() {
  const char* backend = getenv("LIBSEAT_BACKEND");
  return backend != nullptr && std::strcmp(backend, "noop") == 0;
}

}  // namespace

struct libseat* libseat_open_seat(const struct libseat_seat_listener* listener,
                                  void* data) {
  static const auto real =
      Next<libseat* (*)(const libseat_seat_listener*, void*)>("libseat_open_seat");
  struct libseat* seat = real(listener, data);
  if (seat != nullptr && Noop()) {
    seat_listener = listener;
    seat_data = data;
    enable_due = true;
  }
  return seat;
}

int libseat_dispatch(struct libseat* seat, int timeout) {
  static const auto real = Next<int (*)(libseat*, int)>("libseat_dispatch");
  if (enable_due) {
    enable_due = false;
    seat_listener->enable_seat(seat, seat_data);
    return 1;
  }
  return real(seat, timeout);
}

const char* libseat_seat_name(struct libseat* seat) {
  static const auto real = Next<const char* (*)(libseat*)>("libseat_seat_name");
  return Noop() ? "seat0" : real(seat);
}

int libseat_open_device(struct libseat* seat, const char* path, int* fd) {
  static const auto real =
      Next<int (*)(libseat*, const char*, int*)>("libseat_open_device");
  const int result = real(seat, path, fd);
  if (result >= 0 && Noop() && *fd >= 0)
    fcntl(*fd, F_SETFL, fcntl(*fd, F_GETFL) | O_NONBLOCK);
  return result;
}

}  // extern "C"
