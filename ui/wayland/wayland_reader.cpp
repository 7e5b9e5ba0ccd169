#include "ui/wayland/wayland_reader.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <system_error>

namespace veskaro::wayland {

namespace {

void Signal(int fd) noexcept {
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = write(fd, &one, sizeof one);
}

}  // namespace

std::unique_ptr<Reader> Reader::Start(wl_display* display) {
  std::unique_ptr<Reader> r(new Reader(display));
  r->queue_.reset(wl_display_create_queue(display));
  r->read_ = FileOwner(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
  r->stop_ = FileOwner(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
  if (!r->queue_ || !r->read_ || !r->stop_) return nullptr;
  try {
    r->thread_ = std::thread([reader = r.get()] { reader->Run(); });
  } catch (const std::system_error&) {
    return nullptr;
  }
  return r;
}

Reader::~Reader() {
  if (!thread_.joinable()) return;
  Signal(stop_.get());
  thread_.join();
}

void Reader::Taken() const noexcept {
  std::uint64_t count = 0;
  [[maybe_unused]] const ssize_t got = read(read_.get(), &count, sizeof count);
}

// A hang-up shows as readable, and the read then fails.
void Reader::Run() {
  for (;;) {
    if (wl_display_prepare_read_queue(display_, queue_.get()) != 0) {
      lost_ = true;
      break;
    }
    pollfd fds[2] = {{wl_display_get_fd(display_), POLLIN, 0}, {stop_.get(), POLLIN, 0}};
    while (poll(fds, 2, -1) < 0 && errno == EINTR) {
    }
    if (fds[1].revents != 0) {
      wl_display_cancel_read(display_);
      return;
    }
    if (fds[0].revents == 0) {
      wl_display_cancel_read(display_);
      continue;
    }
    if (wl_display_read_events(display_) < 0) {
      lost_ = true;
      break;
    }
    Signal(read_.get());
  }
  Signal(read_.get());
}

}  // namespace veskaro::wayland
