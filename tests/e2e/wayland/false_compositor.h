#pragma once

#include <atomic>
#include <string>
#include <thread>

#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace veskaro::e2e {

// A socket where a compositor should be, whose peer does not behave as one.
class FalseCompositor {
 public:
  enum class Behaviour {
    Silent,               // accepts, reads, never writes
    GarbageThenSilent,    // 4 KB that are no messages, then nothing
    HeaderPromisingMore,  // a message header whose body never comes
    ClosesAtOnce,         // accepts and hangs up
  };

  explicit FalseCompositor(Behaviour behaviour);
  ~FalseCompositor();
  FalseCompositor(const FalseCompositor&) = delete;
  FalseCompositor& operator=(const FalseCompositor&) = delete;

  Environment ClientEnvironment() const;
  const std::string& socketName() const { return socketName_; }
  // How many clients have connected so far: proof that one asked.
  int clients() const { return clients_.load(); }

 private:
  void Serve();
  void Answer(int client) const;

  const Behaviour behaviour_;
  TempDir runtime_;
  std::string socketName_ = "wayland-false";
  int listener_ = -1;
  std::atomic<bool> stop_{false};
  std::atomic<int> clients_{0};
  std::thread server_;
};

}  // namespace veskaro::e2e
