/*
 * Reads the Wayland socket on a thread of its own, dispatches one queue after each read, and wakes
 * the loop through the woken_ eventfd, while the stop_ eventfd ends the thread. Start makes both
 * descriptors before the thread, Run calls ReadOnce until it returns false, and the loop clears
 * each wake with Taken and checks lost().
 */
#include "ui/wayland/wayland_reader.h"

#include <poll.h>
#include <pthread.h>
#include <signal.h>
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

std::unique_ptr<Reader> Reader::Start(wl_display* display, wl_event_queue* queue) {
  std::unique_ptr<Reader> r(new Reader(display, queue));
  // Non-blocking, so Taken's read returns at once when no wake is pending instead of stalling the
  // loop.
  r->woken_ = FileOwner(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
  r->stop_ = FileOwner(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
  if (!r->woken_ || !r->stop_) return nullptr;
  // Signals go to the loop's thread, as before there was another.
  sigset_t all, before;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &before);
  try {
    // Captures the raw pointer: the Reader lives on the heap, so it stays put when the unique_ptr
    // is returned.
    r->thread_ = std::thread([reader = r.get()] { reader->Run(); });
  } catch (const std::system_error&) {
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  // A failed thread start was swallowed above and leaves thread_ unjoinable, so the destructor's
  // Stop returns at once.
  if (!r->thread_.joinable()) return nullptr;
  return r;
}

void Reader::Stop() noexcept {
  if (!thread_.joinable()) return;  // never started, or stopped
  Signal(stop_.get());
  thread_.join();
}

void Reader::Taken() const noexcept {
  std::uint64_t count = 0;
  [[maybe_unused]] const ssize_t got = read(woken_.get(), &count, sizeof count);
}

void Reader::Run() noexcept {
  pollfd fds[2] = {{wl_display_get_fd(display_), POLLIN, 0}, {stop_.get(), POLLIN, 0}};
  while (ReadOnce(fds)) Signal(woken_.get());
}

bool Reader::ReadOnce(pollfd (&fds)[2]) noexcept {
  // A read begins only on an empty queue: what it holds is filed first.
  while (wl_display_prepare_read_queue(display_, queue_) != 0) {
    if (wl_display_dispatch_queue_pending(display_, queue_) < 0) {
      Lose();
      return false;
    }
  }
  int ready = 0;
  while ((ready = poll(fds, 2, -1)) < 0 && errno == EINTR) {
  }
  // Stop wins over readable data. A successful prepare must end in a read or a cancel, and a stop
  // alone leaves lost_ false.
  if (ready < 0 || fds[1].revents != 0) {
    wl_display_cancel_read(display_);
    if (ready < 0) Lose();
    return false;
  }
  // A hang-up shows as readable, and the read then fails.
  if (wl_display_read_events(display_) < 0 ||
      wl_display_dispatch_queue_pending(display_, queue_) < 0) {
    Lose();
    return false;
  }
  return true;
}

void Reader::Lose() noexcept {
  // Release pairs with lost()'s acquire, and the wake comes after it, so the woken loop sees the
  // flag.
  lost_.store(true, std::memory_order_release);
  Signal(woken_.get());
}

}  // namespace veskaro::wayland
