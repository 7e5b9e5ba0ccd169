#pragma once

#include <wayland-server-core.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace veskaro::e2e {

// A Wayland server of the tests' own that offers wl_compositor and wl_shm
// and nothing else: a compositor without the shell and the seat the
// program needs. It serves from a thread of the test until it goes.
class BareCompositor {
 public:
  BareCompositor();
  ~BareCompositor();
  BareCompositor(const BareCompositor&) = delete;
  BareCompositor& operator=(const BareCompositor&) = delete;

  // What a client needs to find it.
  Environment ClientEnvironment() const;
  const std::string& socketName() const { return socketName_; }
  // How many clients have connected so far: proof that one asked.
  int clients() const { return clients_.load(); }

 private:
  template <const struct wl_interface* Type>
  static void Bind(struct wl_client* client, void* data, std::uint32_t version,
                   std::uint32_t id);
  void Serve();

  TempDir runtime_;
  std::string socketName_ = "wayland-bare";
  wl_display* display_ = nullptr;
  std::atomic<bool> stop_{false};
  std::atomic<int> clients_{0};
  struct Arrivals {
    wl_listener listener;
    BareCompositor* self;
  } arrivals_{};
  std::thread server_;
};

}  // namespace veskaro::e2e
