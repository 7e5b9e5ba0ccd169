#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace veskaro::bench {

// Sway's window events, read from its IPC socket as they come: "new" when a
// view maps, that is when its first buffer is committed, "close" when it
// goes.
class SwayWindowEvents {
 public:
  explicit SwayWindowEvents(const std::filesystem::path& ipcSocket);
  ~SwayWindowEvents();
  SwayWindowEvents(const SwayWindowEvents&) = delete;
  SwayWindowEvents& operator=(const SwayWindowEvents&) = delete;

  // The moment (NowMs) the next event of this change came, or nothing if
  // `deadlineMs` passed first; events of other changes are skipped.
  std::optional<double> WaitFor(const std::string& change, double deadlineMs);
  // Forgets the events that have come so far.
  void Drop();

 private:
  // The next message's payload, or nothing by the deadline.
  std::optional<std::string> Next(double deadlineMs);
  bool Readable(double deadlineMs) const;
  void Read(void* data, std::size_t size);
  void Send(std::uint32_t type, const std::string& payload);

  int socket_ = -1;
};

}  // namespace veskaro::bench
