#pragma once

#include <sys/types.h>

#include <vector>

namespace veskaro::bench {

// What a client has yet to read from its sockets, in bytes. A compositor
// cuts off a client whose socket fills, so a flood must not run further
// ahead of the client than this lets it see.
class Backlog {
 public:
  // Copies of the client's sockets as they are now, through a pidfd.
  explicit Backlog(pid_t client);
  ~Backlog();
  Backlog(const Backlog&) = delete;
  Backlog& operator=(const Backlog&) = delete;

  long Bytes() const;

 private:
  std::vector<int> sockets_;
};

}  // namespace veskaro::bench
