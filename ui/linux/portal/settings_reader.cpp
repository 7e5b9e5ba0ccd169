/*
 * Connects to the session bus and shuttles bytes between its socket and a SettingsClient, which
 * decides what to send and what the answers mean. Start sends the client's first bytes at once;
 * after that, either WaitUntilSettled waits up to a deadline, or an outer loop polls through
 * AddWait and AfterWait. Every exchange passes through Took. Took feeds what came to the client,
 * sends any reply straight away, and closes the socket on failure or once the client is finished.
 * in_ is emptied after each handoff, so the client sees each byte once.
 */
#include "ui/linux/portal/settings_reader.h"

#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <utility>

#include "ui/posix/posix_clock.h"

namespace veskaro::portal {

std::unique_ptr<SettingsReader> SettingsReader::Start(std::string_view address) {
  std::optional<dbus::BusSocket> socket = dbus::BusSocket::Connect(address);
  if (!socket) return nullptr;
  std::unique_ptr<SettingsReader> reader(new SettingsReader(std::move(*socket)));
  // The question goes at once, so that the answer comes while the program
  // starts.
  reader->Took(
      reader->socket_.Exchange(POLLOUT, reader->client_.outgoing(), reader->in_));
  return reader;
}

std::unique_ptr<SettingsReader> SettingsReader::StartForSession() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  return address != nullptr ? Start(address) : nullptr;
}

SettingsReader::SettingsReader(dbus::BusSocket socket)
    : socket_(std::move(socket)), client_(static_cast<unsigned>(getuid())) {}

SettingsReader::~SettingsReader() { Close(); }

void SettingsReader::Close() noexcept {
  socket_.Close();
  in_.clear();
  client_.Closed();
}

void SettingsReader::AddWait(std::vector<pollfd>& fds) const {
  if (socket_.open()) fds.push_back({socket_.fd(), socket_.Events(client_.sending()), 0});
}

void SettingsReader::AfterWait(std::span<const pollfd> fds) {
  if (!socket_.open()) return;
  for (const pollfd& f : fds) {
    if (f.fd == socket_.fd() && f.revents != 0) {
      Took(socket_.Exchange(f.revents, client_.outgoing(), in_));
      return;
    }
  }
}

void SettingsReader::WaitUntilSettled(std::int64_t deadlineNs) {
  // Each pass waits on the socket until the deadline. `late` is read before the wait, so a
  // deadline already past (TakeWaiting's 0) still allows one pass over what is ready, and then the
  // loop stops.
  while (socket_.open() && !client_.settled()) {
    const bool late = MonotonicNow() >= deadlineNs;
    const auto waited = socket_.WaitAndExchange(deadlineNs, client_.outgoing(), in_);
    if (waited == dbus::BusSocket::Waited::TimedOut) return;
    if (!Took(waited == dbus::BusSocket::Waited::Exchanged) || late) return;
  }
}

// On any failure the connection goes, with the values it brought; what
// the client answered goes out at once.
bool SettingsReader::Took(bool exchanged) {
  if (!exchanged) {
    Close();
    return false;
  }
  if (!in_.empty()) {
    client_.Received(in_.data(), in_.size());
    in_.clear();
    if (client_.sending() && !socket_.Exchange(POLLOUT, client_.outgoing(), in_)) {
      Close();
      return false;
    }
  }
  if (client_.finished()) {
    Close();
    return false;
  }
  return true;
}

}  // namespace veskaro::portal
