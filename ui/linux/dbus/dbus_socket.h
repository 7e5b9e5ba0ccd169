#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "ui/linux/dbus/dbus_wire.h"

namespace veskaro::dbus {

// The unix socket of a bus, non-blocking: its owner waits on it in a loop
// of its own, or for a bounded while, and hands bytes to and from it.
class BusSocket {
 public:
  // Starts connecting to the first usable entry of `address`
  // (DBUS_SESSION_BUS_ADDRESS's form: "unix:path=…" or
  // "unix:abstract=…", entries split by ';'); none when there is none or
  // the connection fails at once.
  static std::optional<BusSocket> Connect(std::string_view address);
  BusSocket(BusSocket&& other) noexcept;
  BusSocket& operator=(BusSocket&& other) noexcept;
  ~BusSocket() { Close(); }
  BusSocket(const BusSocket&) = delete;
  BusSocket& operator=(const BusSocket&) = delete;

  bool open() const noexcept { return fd_ >= 0; }
  int fd() const noexcept { return fd_; }
  // What to wait for: input always, room to write while connecting or
  // while there is something to send.
  short Events(bool sending) const noexcept;
  // After a wait with `revents`: finishes connecting, sends what it can of
  // `out` (erasing what went) and appends to `in` what came. False once
  // the connection failed or ended; it is closed then.
  bool Exchange(short revents, Bytes& out, Bytes& in);
  enum class Waited { Exchanged, TimedOut, Failed };
  // Waits once for the socket, at most until `deadlineNs` on the
  // monotonic clock (not at all when that has passed), then exchanges.
  Waited WaitAndExchange(std::int64_t deadlineNs, Bytes& out, Bytes& in);
  void Close() noexcept;

 private:
  BusSocket(int fd, bool connecting) noexcept : fd_(fd), connecting_(connecting) {}

  int fd_ = -1;
  bool connecting_ = false;
};

}  // namespace veskaro::dbus
