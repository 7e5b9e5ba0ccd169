/*
 * Turns a bus address into a unix socket address and drives a non-blocking connection on it.
 * Connect parses the address and starts connecting. WaitAndExchange polls once for the events that
 * Events picks and hands the readiness to Exchange. Exchange completes a pending connect, sends as
 * much of `out` as the socket takes, and drains everything readable into `in`. Each failure after
 * connecting closes the descriptor, and from then on every call reports failure.
 */
#include "ui/linux/dbus/dbus_socket.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <utility>

#include "ui/posix/posix_clock.h"

namespace veskaro::dbus {

namespace {

struct Place {
  sockaddr_un address;
  socklen_t size;
};

std::optional<Place> SocketAddress(std::string_view address) {
  while (!address.empty()) {
    const std::string_view entry = address.substr(0, address.find(';'));
    // Drops the entry and its ';', or only the entry when it is the last, so the loop always ends.
    address.remove_prefix(std::min(address.size(), entry.size() + 1));
    if (entry.substr(0, 5) != "unix:") continue;
    for (const std::string_view key : {"path=", "abstract="}) {
      std::size_t at = entry.find(key);
      if (at == std::string_view::npos) continue;
      at += key.size();
      const std::string_view value = entry.substr(at, entry.find(',', at) - at);
      sockaddr_un place{};
      place.sun_family = AF_UNIX;
      // An abstract name starts after a leading nul in sun_path; the >= test leaves a zero byte
      // after a path name.
      const std::size_t offset = key == "abstract=" ? 1 : 0;
      if (value.empty() || value.size() + offset >= sizeof(place.sun_path)) continue;
      std::memcpy(place.sun_path + offset, value.data(), value.size());
      // An abstract address's length counts exactly its bytes, because trailing nuls would belong
      // to the name; a path passes the whole zeroed structure.
      const auto size =
          offset == 1
              ? static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + value.size())
              : static_cast<socklen_t>(sizeof place);
      return Place{place, size};
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<BusSocket> BusSocket::Connect(std::string_view address) {
  const std::optional<Place> place = SocketAddress(address);
  if (!place) return std::nullopt;
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return std::nullopt;
  const bool connected =
      connect(fd, reinterpret_cast<const sockaddr*>(&place->address), place->size) == 0;
  // A non-blocking connect may still be under way; that socket is kept with `connecting_` set, and
  // Exchange finishes it.
  if (!connected && errno != EINPROGRESS && errno != EAGAIN) {
    close(fd);
    return std::nullopt;
  }
  return BusSocket(fd, !connected);
}

BusSocket::BusSocket(BusSocket&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), connecting_(other.connecting_) {}

BusSocket& BusSocket::operator=(BusSocket&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = std::exchange(other.fd_, -1);
    connecting_ = other.connecting_;
  }
  return *this;
}

void BusSocket::Close() noexcept {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

short BusSocket::Events(bool sending) const noexcept {
  return static_cast<short>(POLLIN | (connecting_ || sending ? POLLOUT : 0));
}

bool BusSocket::Exchange(short revents, Bytes& out, Bytes& in) {
  if (fd_ < 0) return false;
  if (connecting_ && (revents & (POLLOUT | POLLERR | POLLHUP)) != 0) {
    int error = 0;
    socklen_t length = sizeof error;
    // Once poll reports the pending socket writable or in error, SO_ERROR gives the connect's
    // outcome.
    if (getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) {
      Close();
      return false;
    }
    connecting_ = false;
  }
  if (connecting_) return true;
  while (!out.empty()) {
    const ssize_t n = send(fd_, out.data(), out.size(), MSG_NOSIGNAL);
    // A full socket buffer leaves the rest of `out` for the next wait; any other failure closes
    // the socket.
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) break;
    if (n <= 0) {
      Close();
      return false;
    }
    out.erase(out.begin(), out.begin() + n);
  }
  if ((revents & (POLLIN | POLLHUP | POLLERR)) == 0) return true;
  std::uint8_t buffer[4096];
  for (;;) {
    const ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
    if (n < 0 && errno == EINTR) continue;
    // Reading until the socket is empty takes everything that has come in one wakeup; a read of 0
    // is the peer's end.
    if (n < 0 && errno == EAGAIN) return true;
    if (n <= 0) {
      Close();
      return false;
    }
    in.insert(in.end(), buffer, buffer + n);
  }
}

BusSocket::Waited BusSocket::WaitAndExchange(std::int64_t deadlineNs, Bytes& out,
                                             Bytes& in) {
  if (fd_ < 0) return Waited::Failed;
  pollfd p{fd_, Events(!out.empty()), 0};
  int ready = -1;
  // A signal does not end the wait before its deadline.
  do {
    const std::int64_t left = std::max<std::int64_t>(deadlineNs - MonotonicNow(), 0);
    // The remaining nanoseconds are rounded up to whole milliseconds, so the wait never ends
    // early: 1'500'000 ns left waits 2 ms. After the deadline the timeout is 0.
    ready = poll(&p, 1, static_cast<int>((left + 999'999) / 1'000'000));
  } while (ready < 0 && errno == EINTR && MonotonicNow() < deadlineNs);
  // An EINTR that outlasted the deadline counts as a timeout, not a failure.
  if (ready < 0 && errno != EINTR) {
    Close();
    return Waited::Failed;
  }
  if (ready <= 0) return Waited::TimedOut;
  return Exchange(p.revents, out, in) ? Waited::Exchanged : Waited::Failed;
}

}  // namespace veskaro::dbus
