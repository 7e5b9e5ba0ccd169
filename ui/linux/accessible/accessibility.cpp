/*
 * Builds a flat list of the window's objects for the loaded accessibility module: the frame at
 * index 0, then the visible controls in reading order. The host it hands the module points into
 * that list and into this object. Observe gathers focus and activation steps that Show later sends
 * on. AddWaits and AfterWait fit the module's descriptors into the program's wait, and presses the
 * module asks for are queued and then raised as clicks.
 */
#include "ui/linux/accessible/accessibility.h"

#include <algorithm>
#include <utility>

#include "ui/accessible_name.h"
#include "ui/reading_order.h"

namespace veskaro::accessible {

namespace {

constexpr char kApplicationName[] = "Veskaro";
constexpr char kVersion[] = VESKARO_VERSION;

VeskaroAccessibleRole RoleOf(ControlKind kind) {
  return kind == ControlKind::Button ? kVeskaroPushButton : kVeskaroCanvas;
}

}  // namespace

std::unique_ptr<Accessibility> Accessibility::Start(const AccessibleWindow& window) {
  std::unique_ptr<AccessibleModule> module = AccessibleModule::Load();
  if (!module) return nullptr;
  // The constructor is private, so the object is created with new here rather than with
  // make_unique.
  std::unique_ptr<Accessibility> a11y(new Accessibility(window, std::move(module)));
  // The host passed here points into this heap object's vectors and into the object itself, which
  // therefore must stay where it is for the tree's lifetime.
  a11y->tree_ = a11y->module_->open(&a11y->host_);
  // A null tree leaves tree_ null, so the destructor does not call close.
  if (a11y->tree_ == nullptr) return nullptr;
  return a11y;
}

Accessibility::Accessibility(const AccessibleWindow& window,
                             std::unique_ptr<AccessibleModule> module)
    : window_(&window), module_(std::move(module)) {
  Describe(kWindowDescription);
  host_.context = this;
  host_.applicationName = kApplicationName;
  host_.toolkitVersion = kVersion;
  // Describe must fill the lists before the pointers below are taken; growing them afterwards
  // would leave the module holding stale pointers.
  host_.objectCount = static_cast<int>(ids_.size());
  host_.names = namePointers_.data();
  host_.roles = roles_.data();
  host_.extents = [](void* self, int object, VeskaroAccessibleBox* box) {
    return static_cast<const Accessibility*>(self)->Extents(object, *box);
  };
  host_.press = [](void* self, int object) {
    auto* a11y = static_cast<Accessibility*>(self);
    // Index 0 is the frame, so a press on it, or on an index out of range, queues nothing.
    if (object > 0 && object < static_cast<int>(a11y->ids_.size())) {
      a11y->presses_.push_back(a11y->ids_[static_cast<std::size_t>(object)]);
    }
  };
}

Accessibility::~Accessibility() {
  if (tree_ != nullptr) module_->close(tree_);
}

// The frame, then the controls a user can see, in reading order, which is
// also the order Tab visits them in.
void Accessibility::Describe(const WindowDescription& description) {
  ids_.push_back(ControlId::MainWindow);
  names_.emplace_back(description.window.title);
  roles_.push_back(kVeskaroFrame);
  const ReadingOrder order = MakeReadingOrder(description);
  for (std::size_t i = 0; i < order.size; ++i) {
    const ControlEntry& control = description.Control(order.members[i]);
    ids_.push_back(control.id);
    names_.emplace_back(AccessibleName(control));
    roles_.push_back(RoleOf(control.kind));
  }
  for (const std::string& name : names_) namePointers_.push_back(name.c_str());
}

bool Accessibility::Extents(int object, VeskaroAccessibleBox& box) const {
  if (window_ == nullptr || object < 0 || object >= static_cast<int>(ids_.size())) {
    return false;
  }
  return window_->Extents(ids_[static_cast<std::size_t>(object)], box);
}

void Accessibility::Observe() {
  if (window_ == nullptr) return;
  const auto found = std::find(ids_.begin(), ids_.end(), window_->focused());
  // A focused control that is not in the list, such as a hidden one, becomes -1.
  const int focused = found == ids_.end() ? -1 : static_cast<int>(found - ids_.begin());
  const VeskaroAccessibleState now{focused, window_->active()};
  // Only changes are queued, so repeated events that leave the same state add no step.
  if (now.focused == observed_.focused && now.active == observed_.active) return;
  observed_ = now;
  steps_.push_back(now);
}

void Accessibility::Show() {
  Observe();  // the state it starts with
  // The module receives the steps in the order they happened, so it can announce each difference
  // in turn.
  for (const VeskaroAccessibleState& step : steps_) module_->show(tree_, step);
  steps_.clear();
}

bool Accessibility::Consumes(const VeskaroAccessibleKey& key) {
  // Once detached, keys are no longer offered to the module.
  return window_ != nullptr && module_->handKey(tree_, &key);
}

void Accessibility::AddWaits(std::vector<pollfd>& fds, std::int64_t& limit) {
  const pollfd* mine = nullptr;
  int timeoutMs = -1;
  const int count = module_->prepare(tree_, &mine, &timeoutMs);
  // The index where the module's descriptors begin lets AfterWait find them again in the shared
  // array.
  firstWait_ = fds.size();
  waitCount_ = static_cast<std::size_t>(std::max(count, 0));
  fds.insert(fds.end(), mine, mine + waitCount_);
  if (timeoutMs < 0) return;
  // The timeout is converted from milliseconds to the limit's nanoseconds: 250 ms becomes
  // 250,000,000 ns. It can only lower the limit or set one where there was none.
  const std::int64_t ns = std::int64_t{timeoutMs} * 1'000'000;
  if (limit < 0 || ns < limit) limit = ns;
}

void Accessibility::AfterWait(std::span<const pollfd> fds, EventDispatcher& events) {
  // If the array is too short to hold the recorded range, the module is not dispatched and its
  // queued presses wait for a later round.
  if (firstWait_ + waitCount_ > fds.size()) return;
  module_->dispatch(tree_, fds.data() + firstWait_, static_cast<int>(waitCount_));
  // Taken first: a click may lead to anything, never to this list changing
  // under the loop.
  const std::vector<ControlId> presses = std::exchange(presses_, {});
  for (const ControlId id : presses) events.Raise(id, Event::Clicked);
}

}  // namespace veskaro::accessible
