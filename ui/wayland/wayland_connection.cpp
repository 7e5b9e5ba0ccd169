#include "ui/wayland/wayland_connection.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "ui/posix/posix_clock.h"

namespace veskaro::wayland {

namespace {

template <typename T>
Owned<T> BindGlobal(wl_registry* registry, std::uint32_t name, const wl_interface& type,
                    std::uint32_t offered, std::uint32_t wanted) {
  const std::uint32_t version = std::min(offered, wanted);
  return Owned<T>(static_cast<T*>(wl_registry_bind(registry, name, &type, version)));
}

// How long the compositor may take over the first exchange before it counts
// as absent. A live one answers within milliseconds, even one still busy
// starting or sharing a loaded machine; a person waits about two seconds for
// a window before suspecting the program, and the X11 window that follows
// then still comes in time.
constexpr std::int64_t kFirstAnswerLimit = 2'000'000'000;

// How the first exchange with the compositor ended.
enum class Answer { Came, Silent, Broken };

// Waits until `deadline`, at most, for `fd` to be ready for `events`.
Answer WaitFor(int fd, short events, std::int64_t deadline) {
  for (;;) {
    const std::int64_t left = deadline - MonotonicNow();
    if (left <= 0) return Answer::Silent;
    pollfd p{fd, events, 0};
    const timespec timeout = TimespecOf(left);
    const int ready = ppoll(&p, 1, &timeout, nullptr);
    if (ready > 0) return Answer::Came;
    if (ready < 0 && errno != EINTR) return Answer::Broken;
  }
}

// wl_display_roundtrip, but giving up at `deadline`: a socket that accepts
// and never answers, or answers with half a message, would block it forever.
Answer RoundTrip(wl_display* display, std::int64_t deadline) {
  static const wl_callback_listener kDone = {
      .done = [](void* data, wl_callback*,
                 std::uint32_t) { *static_cast<bool*>(data) = true; },
  };
  bool done = false;
  const Owned<wl_callback> sync(wl_display_sync(display));
  wl_callback_add_listener(sync.get(), &kDone, &done);
  const int fd = wl_display_get_fd(display);
  for (;;) {
    if (wl_display_dispatch_pending(display) < 0) return Answer::Broken;
    if (done) return Answer::Came;
    if (wl_display_prepare_read(display) != 0) continue;
    Answer sent = Answer::Came;
    while (sent == Answer::Came && wl_display_flush(display) < 0) {
      sent = errno == EAGAIN ? WaitFor(fd, POLLOUT, deadline) : Answer::Broken;
    }
    const Answer read = sent == Answer::Came ? WaitFor(fd, POLLIN, deadline) : sent;
    if (read != Answer::Came) {
      wl_display_cancel_read(display);
      return read;
    }
    // A hang-up shows as readable, and the read then fails.
    if (wl_display_read_events(display) < 0) return Answer::Broken;
  }
}

}  // namespace

const wl_registry_listener Connection::kRegistryListener = {
    .global =
        [](void* data, wl_registry* registry, std::uint32_t name, const char* interface,
           std::uint32_t version) {
          static_cast<Connection*>(data)->Bind(registry, name, interface, version);
        },
    .global_remove =
        [](void* data, wl_registry*, std::uint32_t name) {
          static_cast<Connection*>(data)->Unbind(name);
        },
};

// The compositor takes a client that does not answer for hung.
const xdg_wm_base_listener Connection::kWmBaseListener = {
    .ping = [](void*, xdg_wm_base* base,
               std::uint32_t serial) { xdg_wm_base_pong(base, serial); },
};

std::string Connection::DisplayName() {
  const char* name = std::getenv("WAYLAND_DISPLAY");
  return name != nullptr && *name != '\0' ? name : "wayland-0";
}

std::unique_ptr<Connection> Connection::Open(std::string& failure, bool ownFrame) {
  Owned<wl_display> display(wl_display_connect(nullptr));
  if (!display) {
    failure = "veskaro: cannot connect to the Wayland compositor \"" + DisplayName() +
              "\"; is WAYLAND_DISPLAY set?\n";
    return nullptr;
  }
  std::unique_ptr<Connection> c(new Connection(std::move(display), ownFrame));
  c->registry_.reset(wl_display_get_registry(c->display()));
  wl_registry_add_listener(c->registry_.get(), &kRegistryListener, c.get());
  // The second round trip has the globals bound in the first tell their
  // state: the outputs their scale, which a fatal box at start needs, and
  // the seat its devices. Both within one bound, after which a compositor
  // counts as absent, so that the X11 program can start instead.
  const std::int64_t deadline = MonotonicNow() + kFirstAnswerLimit;
  Answer answer = RoundTrip(c->display(), deadline);
  if (answer == Answer::Came) answer = RoundTrip(c->display(), deadline);
  if (answer == Answer::Silent) {
    failure = "veskaro: the Wayland compositor \"" + DisplayName() +
              "\" did not answer within " +
              std::to_string(kFirstAnswerLimit / 1'000'000'000) + " s\n";
    return nullptr;
  }
  if (answer == Answer::Broken) {
    failure = "veskaro: lost the connection to the Wayland compositor \"" +
              DisplayName() + "\"\n";
    return nullptr;
  }
  if (const char* missing = c->Missing()) {
    failure = "veskaro: the Wayland compositor \"" + DisplayName() + "\" offers no " +
              missing + "\n";
    return nullptr;
  }
  xdg_wm_base_add_listener(c->wmBase(), &kWmBaseListener, nullptr);
  c->reader_ = Reader::Start(c->display(), c->inbox_->queue());
  if (!c->reader_) {
    failure = "veskaro: cannot start reading from the Wayland compositor \"" +
              DisplayName() + "\"\n";
    return nullptr;
  }
  return c;
}

void Connection::Bind(wl_registry* registry, std::uint32_t name, const char* interface,
                      std::uint32_t version) {
  const std::string_view type = interface;
  if (type == wl_compositor_interface.name) {
    compositor_ =
        BindGlobal<wl_compositor>(registry, name, wl_compositor_interface, version, 4);
  } else if (type == wl_shm_interface.name) {
    shm_ = BindGlobal<wl_shm>(registry, name, wl_shm_interface, version, 1);
  } else if (type == xdg_wm_base_interface.name) {
    wmBase_ = BindGlobal<xdg_wm_base>(registry, name, xdg_wm_base_interface, version, 1);
  } else if (type == wp_viewporter_interface.name) {
    viewporter_ =
        BindGlobal<wp_viewporter>(registry, name, wp_viewporter_interface, version, 1);
  } else if (type == wp_fractional_scale_manager_v1_interface.name) {
    fractionalScales_ = BindGlobal<wp_fractional_scale_manager_v1>(
        registry, name, wp_fractional_scale_manager_v1_interface, version, 1);
  } else if (type == zxdg_decoration_manager_v1_interface.name && !ownFrame_) {
    decorations_ = BindGlobal<zxdg_decoration_manager_v1>(
        registry, name, zxdg_decoration_manager_v1_interface, version, 1);
  } else if (type == wl_subcompositor_interface.name) {
    subcompositor_ = BindGlobal<wl_subcompositor>(registry, name,
                                                  wl_subcompositor_interface, version, 1);
  } else if (type == wl_output_interface.name) {
    outputs_.Add(registry, name, version);
  } else if (type == wl_seat_interface.name && !seat_) {
    seat_ = BindGlobal<wl_seat>(registry, name, wl_seat_interface, version, 5);
    input_ = std::make_unique<Seat>(seat_.get(), *inbox_);
  }
}

const char* Connection::Missing() const noexcept {
  if (!compositor_) return wl_compositor_interface.name;
  if (!shm_) return wl_shm_interface.name;
  if (!wmBase_) return xdg_wm_base_interface.name;
  if (!seat_) return wl_seat_interface.name;
  return nullptr;
}

}  // namespace veskaro::wayland
