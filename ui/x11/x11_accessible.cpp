#include "ui/x11/x11_accessible.h"

#include <algorithm>
#include <utility>

#include "ui/accessible_name.h"
#include "ui/reading_order.h"
#include "ui/x11/x11_accessible_switch.h"

namespace veskaro::x11 {

namespace {

constexpr char kApplicationName[] = "Veskaro";
constexpr char kVersion[] = VESKARO_VERSION;

VeskaroAccessibleRole RoleOf(ControlKind kind) {
  return kind == ControlKind::Button ? kVeskaroPushButton : kVeskaroCanvas;
}

}  // namespace

std::unique_ptr<Accessibility> Accessibility::Start(const Connection& connection,
                                                    const Form& form) {
  if (!DesktopWantsAccessibility(connection)) return nullptr;
  std::unique_ptr<AccessibleModule> module = AccessibleModule::Load();
  if (!module) return nullptr;
  std::unique_ptr<Accessibility> a11y(
      new Accessibility(connection, form, std::move(module)));
  a11y->tree_ = a11y->module_->open(&a11y->host_);
  if (a11y->tree_ == nullptr) return nullptr;
  return a11y;
}

Accessibility::Accessibility(const Connection& connection, const Form& form,
                             std::unique_ptr<AccessibleModule> module)
    : connection_(connection), form_(&form), module_(std::move(module)) {
  Describe(kWindowDescription);
  host_.context = this;
  host_.applicationName = kApplicationName;
  host_.toolkitVersion = kVersion;
  host_.objectCount = static_cast<int>(ids_.size());
  host_.names = namePointers_.data();
  host_.roles = roles_.data();
  host_.extents = [](void* self, int object, VeskaroAccessibleBox* box) {
    return static_cast<const Accessibility*>(self)->Extents(object, *box);
  };
  host_.press = [](void* self, int object) {
    auto* a11y = static_cast<Accessibility*>(self);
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

// The window's real place, asked of the server: it follows moves and is in
// device pixels whatever the scale.
bool Accessibility::Extents(int object, VeskaroAccessibleBox& box) const {
  if (form_ == nullptr || object < 0 || object >= static_cast<int>(ids_.size())) {
    return false;
  }
  const Window window = form_->WindowOf(ids_[static_cast<std::size_t>(object)]);
  Display* display = connection_.display();
  Window root = None, child = None;
  int x = 0, y = 0;
  unsigned width = 0, height = 0, border = 0, depth = 0;
  if (window == None ||
      !XGetGeometry(display, window, &root, &x, &y, &width, &height, &border, &depth) ||
      !XTranslateCoordinates(display, window, root, 0, 0, &x, &y, &child)) {
    return false;
  }
  box = {x, y, static_cast<int>(width), static_cast<int>(height)};
  return true;
}

void Accessibility::Observe() {
  if (form_ == nullptr) return;
  const auto found = std::find(ids_.begin(), ids_.end(), form_->focused());
  const int focused = found == ids_.end() ? -1 : static_cast<int>(found - ids_.begin());
  const VeskaroAccessibleState now{focused, form_->active()};
  if (now.focused == observed_.focused && now.active == observed_.active) return;
  observed_ = now;
  steps_.push_back(now);
}

void Accessibility::Show() {
  Observe();  // the state it starts with
  for (const VeskaroAccessibleState& step : steps_) module_->show(tree_, step);
  steps_.clear();
}

// The key as toolkits describe it: the text it types when that is visible
// (or held with Ctrl), else the keysym's name, which screen readers echo.
bool Accessibility::Consumes(XKeyEvent& event) {
  if (form_ == nullptr || event.send_event) return false;  // forged input reaches nobody
  char typed[16] = {};
  KeySym keysym = NoSymbol;
  const int length = XLookupString(&event, typed, sizeof typed - 1, &keysym, nullptr);
  const bool visible = length > 0 && (static_cast<unsigned char>(typed[0]) > ' ' ||
                                      (event.state & ControlMask) != 0);
  const char* name = XKeysymToString(keysym);
  const VeskaroAccessibleKey key{event.type == KeyPress,
                                 event.state,
                                 static_cast<unsigned>(keysym),
                                 event.keycode,
                                 static_cast<unsigned>(event.time),
                                 visible ? typed : (name != nullptr ? name : "")};
  return module_->handKey(tree_, &key);
}

void Accessibility::AddWaits(std::vector<pollfd>& fds, std::int64_t& limit) {
  const pollfd* mine = nullptr;
  int timeoutMs = -1;
  const int count = module_->prepare(tree_, &mine, &timeoutMs);
  firstWait_ = fds.size();
  waitCount_ = static_cast<std::size_t>(std::max(count, 0));
  fds.insert(fds.end(), mine, mine + waitCount_);
  if (timeoutMs < 0) return;
  const std::int64_t ns = std::int64_t{timeoutMs} * 1'000'000;
  if (limit < 0 || ns < limit) limit = ns;
}

void Accessibility::AfterWait(std::span<const pollfd> fds, EventDispatcher& events) {
  if (firstWait_ + waitCount_ > fds.size()) return;
  module_->dispatch(tree_, fds.data() + firstWait_, static_cast<int>(waitCount_));
  // Taken first: a click may lead to anything, never to this list changing
  // under the loop.
  const std::vector<ControlId> presses = std::exchange(presses_, {});
  for (const ControlId id : presses) events.Raise(id, Event::Clicked);
}

}  // namespace veskaro::x11
