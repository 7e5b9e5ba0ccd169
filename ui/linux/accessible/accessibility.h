#pragma once

#include <poll.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "ui/event_dispatcher.h"
#include "ui/linux/accessible/accessible_abi.h"
#include "ui/linux/accessible/accessible_loader.h"
#include "ui/window_description.h"

namespace veskaro::accessible {

// What a backend tells assistive technologies of its window.
class AccessibleWindow {
 public:
  virtual ~AccessibleWindow() = default;
  virtual ControlId focused() const = 0;
  virtual bool active() const = 0;
  // The control's box (the main window's for MainWindow) in the window
  // system's pixels: on the screen where it tells, else within the window,
  // which then stands at 0,0. False when it has none.
  virtual bool Extents(ControlId id, VeskaroAccessibleBox& box) const = 0;
};

// The window and its controls as assistive technologies see them. Every
// call into the module comes from the loop, between handlers: Show after
// the waiting events, the module's own work after the wait, and the clicks
// it asked for are raised from there too.
class Accessibility {
 public:
  // Null unless the module comes up; `window` outlives it or is detached.
  static std::unique_ptr<Accessibility> Start(const AccessibleWindow& window);
  ~Accessibility();
  Accessibility(const Accessibility&) = delete;
  Accessibility& operator=(const Accessibility&) = delete;

  // The windows are gone; the objects have no place from now on.
  void Detach() noexcept { window_ = nullptr; }
  // Notes, after each event, the focus and activation it left, so that
  // every step is announced even when several events come at once.
  void Observe();
  // Announces the steps noted since last time.
  void Show();
  // Hands a key to the assistive technologies before the program acts on
  // it; true when one of them consumed it.
  bool Consumes(const VeskaroAccessibleKey& key);
  // Adds the module's descriptors to the wait and shortens its limit
  // (nanoseconds, -1 for none) to the module's deadline.
  void AddWaits(std::vector<pollfd>& fds, std::int64_t& limit);
  // The module's work after the wait, then the clicks it asked for.
  void AfterWait(std::span<const pollfd> fds, EventDispatcher& events);

 private:
  Accessibility(const AccessibleWindow& window, std::unique_ptr<AccessibleModule> module);
  void Describe(const WindowDescription& description);
  bool Extents(int object, VeskaroAccessibleBox& box) const;

  const AccessibleWindow* window_;
  std::unique_ptr<AccessibleModule> module_;
  std::vector<ControlId> ids_;
  std::vector<std::string> names_;
  std::vector<const char*> namePointers_;
  std::vector<VeskaroAccessibleRole> roles_;
  VeskaroAccessibleHost host_{};
  VeskaroAccessibleTree* tree_ = nullptr;
  std::size_t firstWait_ = 0, waitCount_ = 0;
  std::vector<ControlId> presses_;
  VeskaroAccessibleState observed_{-1, false};
  std::vector<VeskaroAccessibleState> steps_;
};

}  // namespace veskaro::accessible
