#include "ui/linux/portal/settings_reader.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "ui/posix/posix_clock.h"

namespace veskaro::portal {

namespace {

// The unix socket of the first usable entry of a bus address
// ("unix:path=…" or "unix:abstract=…", entries split by ';'), and its size.
std::optional<std::pair<sockaddr_un, socklen_t>> SocketAddress(std::string_view address) {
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
      const auto size =
          offset == 1
              ? static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + value.size())
              : static_cast<socklen_t>(sizeof place);
      return std::pair{place, size};
    }
  }
  return std::nullopt;
}

}  // namespace

std::unique_ptr<SettingsReader> SettingsReader::Start(std::string_view address) {
  const auto place = SocketAddress(address);
  if (!place) return nullptr;
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return nullptr;
  const bool connected =
      connect(fd, reinterpret_cast<const sockaddr*>(&place->first), place->second) == 0;
  if (!connected && errno != EINPROGRESS && errno != EAGAIN) {
    close(fd);
    return nullptr;
  }
  std::unique_ptr<SettingsReader> reader(new SettingsReader(fd, !connected));
  // The first words go at once, so that the answer comes while the program
  // starts.
  if (connected) reader->Handle(POLLOUT);
  return reader;
}

std::unique_ptr<SettingsReader> SettingsReader::StartForSession() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  return address != nullptr ? Start(address) : nullptr;
}

SettingsReader::SettingsReader(int fd, bool connecting)
    : fd_(fd), connecting_(connecting), client_(static_cast<unsigned>(getuid())) {}

SettingsReader::~SettingsReader() { Close(); }

void SettingsReader::Close() noexcept {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  client_.Closed();
}

short SettingsReader::Events() const noexcept {
  return static_cast<short>(POLLIN | (connecting_ || client_.sending() ? POLLOUT : 0));
}

void SettingsReader::AddWait(std::vector<pollfd>& fds) const {
  if (fd_ >= 0) fds.push_back({fd_, Events(), 0});
}

void SettingsReader::AfterWait(std::span<const pollfd> fds) {
  if (fd_ < 0) return;
  for (const pollfd& f : fds) {
    if (f.fd == fd_ && f.revents != 0) return Handle(f.revents);
  }
}

void SettingsReader::WaitUntilSettled(std::int64_t deadlineNs) {
  while (fd_ >= 0 && !client_.settled()) {
    const std::int64_t left = std::max<std::int64_t>(deadlineNs - MonotonicNow(), 0);
    pollfd p{fd_, Events(), 0};
    const int ms = static_cast<int>((left + 999'999) / 1'000'000);
    const int ready = poll(&p, 1, ms);
    if (ready < 0 && errno != EINTR) return Close();
    if (ready > 0) Handle(p.revents);
    if (ready == 0 || left == 0) return;
  }
}

// Whatever the socket takes and gives now; on any failure the connection
// goes, with the values it brought.
void SettingsReader::Handle(short revents) {
  if (connecting_ && (revents & (POLLOUT | POLLERR | POLLHUP)) != 0) {
    int error = 0;
    socklen_t length = sizeof error;
    if (getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0)
      return Close();
    connecting_ = false;
  }
  if (connecting_) return;
  dbus::Bytes& out = client_.outgoing();
  while (!out.empty()) {
    const ssize_t n = send(fd_, out.data(), out.size(), MSG_NOSIGNAL);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) break;
    if (n <= 0) return Close();
    out.erase(out.begin(), out.begin() + n);
  }
  if ((revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
    std::uint8_t buffer[4096];
    for (;;) {
      const ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && errno == EAGAIN) break;
      if (n <= 0) return Close();
      client_.Received(buffer, static_cast<std::size_t>(n));
    }
    // What it answered may call for more.
    if (!out.empty()) Handle(POLLOUT);
  }
  if (client_.finished()) Close();
}

}  // namespace veskaro::portal
