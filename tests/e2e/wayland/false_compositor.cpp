/*
 * Stands up a listening Unix socket in a temporary runtime directory and serves it from one
 * background thread, which accepts clients, drains whatever they send and answers each according
 * to the chosen Behaviour, or hangs up at once. The constructor binds the socket before the thread
 * starts. The destructor raises stop_, joins the thread and only then closes the listener the
 * thread polls. ClientEnvironment points a client's XDG_RUNTIME_DIR and WAYLAND_DISPLAY at that
 * socket.
 */
#include "tests/e2e/wayland/false_compositor.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace veskaro::e2e {

namespace {

// Writes until every byte is out, or until send fails or returns zero; MSG_NOSIGNAL turns a peer
// that already hung up into an error return rather than SIGPIPE.
void SendAll(int fd, const std::vector<std::uint8_t>& bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += static_cast<std::size_t>(n);
  }
}

// Bytes that parse as no run of messages: the same every run.
std::vector<std::uint8_t> Garbage() {
  std::vector<std::uint8_t> bytes(4096);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    bytes[i] = static_cast<std::uint8_t>((i * 37 + 11) % 251);
  }
  return bytes;
}

// wl_display (object 1) error, 64 bytes long by its header; 12 come.
std::vector<std::uint8_t> HalfAMessage() {
  const std::uint32_t words[] = {1, (64u << 16) | 0u, 1};
  std::vector<std::uint8_t> bytes(sizeof words);
  std::memcpy(bytes.data(), words, sizeof words);
  return bytes;
}

}  // namespace

FalseCompositor::FalseCompositor(Behaviour behaviour) : behaviour_(behaviour) {
  const std::string path = (runtime_.path() / socketName_).string();
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The path must leave room for its terminating NUL, which the memcpy below copies along with it.
  if (path.size() >= sizeof address.sun_path) throw std::runtime_error("path too long");
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  listener_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener_ < 0 ||
      bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener_, 8) != 0) {
    if (listener_ >= 0) close(listener_);
    throw std::runtime_error("the false compositor has no socket");
  }
  server_ = std::thread([this] { Serve(); });
}

FalseCompositor::~FalseCompositor() {
  stop_ = true;
  server_.join();
  close(listener_);
}

Environment FalseCompositor::ClientEnvironment() const {
  return {{"XDG_RUNTIME_DIR", runtime_.path().string()},
          {"WAYLAND_DISPLAY", socketName_}};
}

// Each client is kept open until it hangs up or the compositor goes,
// with what it sends read, so that only the answers are missing.
void FalseCompositor::Serve() {
  std::vector<int> clients;
  while (!stop_) {
    std::vector<pollfd> fds{{listener_, POLLIN, 0}};
    for (const int c : clients) fds.push_back({c, POLLIN, 0});
    // The 20 ms timeout lets the loop notice stop_ within that time even when no client is
    // connected; a timeout or a poll error just starts the next pass.
    if (poll(fds.data(), fds.size(), 20) <= 0) continue;
    for (std::size_t i = 1; i < fds.size(); ++i) {
      char sink[4096];
      // Any event on a client, a hang-up included, leads to one read; a read of zero or less means
      // the peer is gone, so it is closed and dropped.
      if (fds[i].revents != 0 && read(fds[i].fd, sink, sizeof sink) <= 0) {
        close(fds[i].fd);
        std::erase(clients, fds[i].fd);
      }
    }
    if ((fds[0].revents & POLLIN) == 0) continue;
    const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    // Counted before the behaviour is applied, so a ClosesAtOnce client still shows in clients().
    ++clients_;
    if (behaviour_ == Behaviour::ClosesAtOnce) {
      close(client);
      continue;
    }
    Answer(client);
    clients.push_back(client);
  }
  for (const int c : clients) close(c);
}

void FalseCompositor::Answer(int client) const {
  if (behaviour_ == Behaviour::GarbageThenSilent) SendAll(client, Garbage());
  if (behaviour_ == Behaviour::HeaderPromisingMore) SendAll(client, HalfAMessage());
}

}  // namespace veskaro::e2e
