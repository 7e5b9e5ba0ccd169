/*
 * Follows sway's window events over its IPC socket, in the i3 IPC wire format of a fixed header
 * followed by a payload. The constructor connects and subscribes to window events, and must
 * succeed before anything else is read. Every read goes through Next, which reads a header and
 * then the whole payload it announces, so the stream stays aligned on message boundaries. WaitFor
 * and Drop both consume messages through Next: WaitFor until one of the wanted change arrives,
 * Drop until none is waiting.
 */
#include "sway_events.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "clock.h"

namespace veskaro::bench {

namespace {

// The magic is sent and received without its terminating zero, hence the size minus one.
constexpr char kMagic[] = "i3-ipc";
constexpr std::size_t kMagicSize = sizeof kMagic - 1;
constexpr std::uint32_t kSubscribe = 2;

// Packed, the header is exactly the 6 magic bytes and two 4-byte fields, 14 bytes with no padding,
// matching the wire layout; length and type go in host byte order.
struct Header {
  char magic[kMagicSize];
  std::uint32_t length, type;
} __attribute__((packed));

// The event's own change comes first, before the container's fields:
// `"change": "new"`, with any blanks around the colon.
std::string ChangeOf(const std::string& payload) {
  const std::size_t key = payload.find("\"change\"");
  if (key == std::string::npos) return "";
  // If no colon follows the key, find(':') gives npos and the search for a quote from npos also
  // gives npos, so the result is empty. For `{"change": "new", ...}` the text between the next two
  // quotes is `new`.
  const std::size_t open = payload.find('"', payload.find(':', key));
  if (open == std::string::npos) return "";
  const std::size_t close = payload.find('"', open + 1);
  return close == std::string::npos ? "" : payload.substr(open + 1, close - open - 1);
}

}  // namespace

SwayWindowEvents::SwayWindowEvents(const std::filesystem::path& ipcSocket) {
  socket_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The address was zeroed, and at most the size minus one bytes are copied, so the path stays
  // terminated.
  std::strncpy(address.sun_path, ipcSocket.c_str(), sizeof address.sun_path - 1);
  if (socket_ < 0 || connect(socket_, reinterpret_cast<const sockaddr*>(&address),
                             sizeof address) != 0) {
    throw std::runtime_error("cannot reach sway at " + ipcSocket.string());
  }
  // The subscription's reply is the first message after connecting; it is only accepted if it
  // holds `true`, and up to 10 s are allowed for it.
  Send(kSubscribe, "[\"window\"]");
  const std::optional<std::string> reply = Next(NowMs() + 10'000);
  if (!reply || reply->find("true") == std::string::npos) {
    throw std::runtime_error("sway took no subscription to window events");
  }
}

SwayWindowEvents::~SwayWindowEvents() {
  if (socket_ >= 0) close(socket_);
}

void SwayWindowEvents::Send(std::uint32_t type, const std::string& payload) {
  Header header{};
  std::memcpy(header.magic, kMagic, kMagicSize);
  header.length = static_cast<std::uint32_t>(payload.size());
  header.type = type;
  // Header and payload go out in one write, so a partial write counts as failure.
  std::string message(reinterpret_cast<const char*>(&header), sizeof header);
  message += payload;
  if (write(socket_, message.data(), message.size()) !=
      static_cast<ssize_t>(message.size())) {
    throw std::runtime_error("cannot write to sway's IPC socket");
  }
}

bool SwayWindowEvents::Readable(double deadlineMs) const {
  pollfd p{socket_, POLLIN, 0};
  const double left = std::max(0.0, deadlineMs - NowMs());
  // The wait is clamped at zero and rounded up to whole milliseconds, so a deadline 0.3 ms away
  // still polls for 1 ms rather than not at all. A poll error counts as not readable.
  return poll(&p, 1, static_cast<int>(std::ceil(left))) > 0;
}

void SwayWindowEvents::Read(void* data, std::size_t size) {
  auto* at = static_cast<char*>(data);
  // Each chunk waits up to 10 s afresh; a read of zero bytes means sway closed the socket.
  while (size > 0) {
    if (!Readable(NowMs() + 10'000))
      throw std::runtime_error("sway's message was cut short");
    const ssize_t n = read(socket_, at, size);
    if (n <= 0) throw std::runtime_error("sway closed its IPC socket");
    at += n;
    size -= static_cast<std::size_t>(n);
  }
}

// A message once begun is read whole, whatever the deadline, so that the
// next read starts on a header.
std::optional<std::string> SwayWindowEvents::Next(double deadlineMs) {
  if (!Readable(deadlineMs)) return std::nullopt;
  Header header{};
  Read(&header, sizeof header);
  // The payload length comes from the header just read, so a message with an empty payload yields
  // an empty string.
  std::string payload(header.length, '\0');
  Read(payload.data(), payload.size());
  return payload;
}

std::optional<double> SwayWindowEvents::WaitFor(const std::string& change,
                                                double deadlineMs) {
  while (const std::optional<std::string> payload = Next(deadlineMs)) {
    // The moment is taken as soon as the message is read, before its payload is parsed.
    const double at = NowMs();
    if (ChangeOf(*payload) == change) return at;
  }
  return std::nullopt;
}

void SwayWindowEvents::Drop() {
  // A deadline of now polls without waiting, so this reads exactly the messages already waiting.
  while (Next(NowMs())) {
  }
}

}  // namespace veskaro::bench
