#include "ui/linux/accessible/accessible_status.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace veskaro::accessible {

namespace {

using Bytes = std::vector<std::uint8_t>;
using Clock = std::chrono::steady_clock;

// --- the socket -------------------------------------------------------------

class Socket {
 public:
  Socket() = default;
  explicit Socket(int fd) : fd_(fd) {}
  Socket(Socket&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  Socket& operator=(Socket&&) = delete;
  ~Socket() {
    if (fd_ >= 0) close(fd_);
  }
  int fd() const { return fd_; }

 private:
  int fd_ = -1;
};

// The unix socket of the first usable entry of a bus address
// ("unix:path=…" or "unix:abstract=…", entries split by ';').
std::optional<sockaddr_un> SocketAddress(std::string_view address) {
  while (!address.empty()) {
    const std::string_view entry = address.substr(0, address.find(';'));
    address.remove_prefix(std::min(address.size(), entry.size() + 1));
    if (entry.substr(0, 5) != "unix:") continue;
    for (const std::string_view key : {"path=", "abstract="}) {
      std::size_t at = entry.find(key);
      if (at == std::string_view::npos) continue;
      at += key.size();
      const std::string_view value = entry.substr(at, entry.find(',', at) - at);
      sockaddr_un place{};
      place.sun_family = AF_UNIX;
      const std::size_t offset = key == "abstract=" ? 1 : 0;
      if (value.empty() || value.size() + offset >= sizeof(place.sun_path)) continue;
      std::memcpy(place.sun_path + offset, value.data(), value.size());
      return place;
    }
  }
  return std::nullopt;
}

bool WaitFor(int fd, short events, Clock::time_point deadline) {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  if (left.count() <= 0) return false;
  pollfd p{fd, events, 0};
  return poll(&p, 1, static_cast<int>(left.count())) == 1 && (p.revents & events) != 0;
}

bool SendAll(int fd, const void* data, std::size_t size, Clock::time_point deadline) {
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  while (size > 0) {
    const ssize_t n = send(fd, bytes, size, MSG_NOSIGNAL);
    if (n > 0) {
      bytes += n;
      size -= static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EAGAIN) {
      if (!WaitFor(fd, POLLOUT, deadline)) return false;
    } else {
      return false;
    }
  }
  return true;
}

// Appends what came in; false on end, error or the deadline.
bool Receive(int fd, Bytes& into, Clock::time_point deadline) {
  std::uint8_t buffer[4096];
  for (;;) {
    const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    if (n > 0) {
      into.insert(into.end(), buffer, buffer + n);
      return true;
    }
    if (n == 0 || errno != EAGAIN || !WaitFor(fd, POLLIN, deadline)) return false;
  }
}

Socket Connect(const sockaddr_un& place, Clock::time_point deadline) {
  Socket socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  if (socket.fd() < 0) return {};
  const socklen_t size = place.sun_path[0] == '\0'
                             ? static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) +
                                                      1 + std::strlen(place.sun_path + 1))
                             : static_cast<socklen_t>(sizeof place);
  if (connect(socket.fd(), reinterpret_cast<const sockaddr*>(&place), size) == 0) {
    return socket;
  }
  if (errno != EINPROGRESS || !WaitFor(socket.fd(), POLLOUT, deadline)) return {};
  int error = 0;
  socklen_t length = sizeof error;
  getsockopt(socket.fd(), SOL_SOCKET, SO_ERROR, &error, &length);
  return error == 0 ? std::move(socket) : Socket{};
}

// --- the messages -------------------------------------------------------------

void Pad(Bytes& b, std::size_t to) {
  while (b.size() % to != 0) b.push_back(0);
}
void PutU32(Bytes& b, std::uint32_t v) {
  Pad(b, 4);
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void PutString(Bytes& b, std::string_view s) {
  PutU32(b, static_cast<std::uint32_t>(s.size()));
  b.insert(b.end(), s.begin(), s.end());
  b.push_back(0);
}
void PutSignature(Bytes& b, std::string_view s) {
  b.push_back(static_cast<std::uint8_t>(s.size()));
  b.insert(b.end(), s.begin(), s.end());
  b.push_back(0);
}
std::uint32_t GetU32(const Bytes& b, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | b[at + static_cast<std::size_t>(i)];
  return v;
}

// A header field of a string type: code, signature, value.
void PutField(Bytes& b, std::uint8_t code, char type, std::string_view value) {
  Pad(b, 8);
  b.push_back(code);
  PutSignature(b, std::string_view(&type, 1));
  if (type == 'g')
    PutSignature(b, value);
  else
    PutString(b, value);
}

// A method call, little-endian, with a body of strings.
Bytes Call(std::uint32_t serial, std::string_view destination, std::string_view path,
           std::string_view interface, std::string_view member,
           const std::vector<std::string_view>& arguments) {
  Bytes body;
  for (const std::string_view a : arguments) PutString(body, a);
  Bytes m{'l', 1, 0x2 /* no auto-start */, 1};
  PutU32(m, static_cast<std::uint32_t>(body.size()));
  PutU32(m, serial);
  Bytes fields;
  PutField(fields, 1, 'o', path);
  PutField(fields, 2, 's', interface);
  PutField(fields, 3, 's', member);
  PutField(fields, 6, 's', destination);
  if (!arguments.empty()) PutField(fields, 8, 'g', std::string(arguments.size(), 's'));
  PutU32(m, static_cast<std::uint32_t>(fields.size()));
  m.insert(m.end(), fields.begin(), fields.end());
  Pad(m, 8);
  m.insert(m.end(), body.begin(), body.end());
  return m;
}

struct Reply {
  std::uint8_t type;
  std::uint32_t replySerial;
  Bytes body;
};

std::size_t Align(std::size_t at, std::size_t to) { return (at + to - 1) / to * to; }

// The reply serial among the header fields, skipping the others' values.
std::uint32_t ReplySerial(const Bytes& m, std::size_t at, std::size_t end) {
  while (at + 4 <= end) {
    at = Align(at, 8);
    if (at + 3 > end) break;
    const std::uint8_t code = m[at];
    const std::uint8_t length = m[at + 1];
    if (length != 1) return 0;
    const char type = static_cast<char>(m[at + 2]);
    at += 4;
    if (type == 'u') {
      at = Align(at, 4);
      if (at + 4 > end) return 0;
      if (code == 5) return GetU32(m, at);
      at += 4;
    } else if (type == 's' || type == 'o') {
      at = Align(at, 4);
      if (at + 4 > end) return 0;
      at += 4 + GetU32(m, at) + 1;
    } else if (type == 'g') {
      if (at >= end) return 0;
      at += 1 + m[at] + 1;
    } else {
      return 0;
    }
  }
  return 0;
}

// Takes one whole message off the front of `in`, if one is there.
std::optional<Reply> TakeMessage(Bytes& in) {
  if (in.size() < 16 || in[0] != 'l') return std::nullopt;
  const std::size_t fieldsEnd = 16 + GetU32(in, 12);
  const std::size_t bodyStart = Align(fieldsEnd, 8);
  const std::size_t total = bodyStart + GetU32(in, 4);
  if (in.size() < total) return std::nullopt;
  Reply reply{in[1], ReplySerial(in, 16, fieldsEnd),
              Bytes(in.begin() + static_cast<std::ptrdiff_t>(bodyStart),
                    in.begin() + static_cast<std::ptrdiff_t>(total))};
  in.erase(in.begin(), in.begin() + static_cast<std::ptrdiff_t>(total));
  return reply;
}

// A Get's answer: a variant holding a boolean.
bool TrueBoolean(const Reply& reply) {
  const Bytes& b = reply.body;
  return reply.type == 2 && b.size() >= 8 && b[0] == 1 && b[1] == 'b' &&
         GetU32(b, 4) != 0;
}

bool Authenticate(int fd, Bytes& in, Clock::time_point deadline) {
  std::string hello = std::string(1, '\0') + "AUTH EXTERNAL ";
  for (const char c : std::to_string(getuid())) {
    static constexpr char kHex[] = "0123456789abcdef";
    hello += kHex[(c >> 4) & 0xF];
    hello += kHex[c & 0xF];
  }
  hello += "\r\n";
  if (!SendAll(fd, hello.data(), hello.size(), deadline)) return false;
  for (;;) {
    const auto end = std::find(in.begin(), in.end(), '\n');
    if (end != in.end()) {
      const bool ok = in.size() >= 3 && in[0] == 'O' && in[1] == 'K' && in[2] == ' ';
      in.erase(in.begin(), end + 1);
      return ok && SendAll(fd, "BEGIN\r\n", 7, deadline);
    }
    if (!Receive(fd, in, deadline)) return false;
  }
}

}  // namespace

bool SessionBusSaysAccessible(std::string_view address, std::chrono::milliseconds limit) {
  const Clock::time_point deadline = Clock::now() + limit;
  const std::optional<sockaddr_un> place = SocketAddress(address);
  if (!place) return false;
  const Socket socket = Connect(*place, deadline);
  Bytes in;
  if (socket.fd() < 0 || !Authenticate(socket.fd(), in, deadline)) return false;
  constexpr std::string_view kBus = "org.a11y.Bus", kPath = "/org/a11y/bus",
                             kProperties = "org.freedesktop.DBus.Properties";
  Bytes out = Call(1, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                   "org.freedesktop.DBus", "Hello", {});
  for (const std::uint32_t serial : {2u, 3u}) {
    const Bytes get =
        Call(serial, kBus, kPath, kProperties, "Get",
             {"org.a11y.Status", serial == 2 ? "IsEnabled" : "ScreenReaderEnabled"});
    out.insert(out.end(), get.begin(), get.end());
  }
  if (!SendAll(socket.fd(), out.data(), out.size(), deadline)) return false;
  int answered = 0;
  while (answered < 2) {
    while (std::optional<Reply> reply = TakeMessage(in)) {
      if (reply->replySerial != 2 && reply->replySerial != 3) continue;
      if (TrueBoolean(*reply)) return true;
      ++answered;
    }
    if (answered < 2 && !Receive(socket.fd(), in, deadline)) return false;
  }
  return false;
}

bool AccessibilityTurnedOff() {
  const char* off = std::getenv("NO_AT_BRIDGE");
  return off != nullptr && std::strcmp(off, "1") == 0;
}

bool SessionBusWantsAccessibility() {
  constexpr std::chrono::milliseconds kBusPatience{500};  // a local bus answers at once
  const char* session = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  return session != nullptr && SessionBusSaysAccessible(session, kBusPatience);
}

}  // namespace veskaro::accessible
