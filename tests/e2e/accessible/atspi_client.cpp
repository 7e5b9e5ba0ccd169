#include "tests/e2e/accessible/atspi_client.h"

#include <atspi/atspi.h>

#include <stdexcept>
#include <utility>

#include "tests/support/wait.h"

namespace veskaro::e2e {

namespace {

// Takes the string and the error: the value, or empty on error.
std::string Taken(gchar* text, GError* error) {
  if (error != nullptr) g_error_free(error);
  if (text == nullptr) return {};
  std::string s(text);
  g_free(text);
  return s;
}

bool Failed(GError* error) {
  if (error == nullptr) return false;
  g_error_free(error);
  return true;
}

std::optional<Rect> Extents(AtspiAccessible* object, AtspiCoordType type) {
  AtspiComponent* component = atspi_accessible_get_component_iface(object);
  if (component == nullptr) return std::nullopt;
  GError* error = nullptr;
  AtspiRect* r = atspi_component_get_extents(component, type, &error);
  g_object_unref(component);
  if (Failed(error) || r == nullptr) return std::nullopt;
  const Rect rect{r->x, r->y, r->width, r->height};
  g_free(r);
  return rect;
}

}  // namespace

AccessibleObject::AccessibleObject(AtspiAccessible* object) : object_(object) {
  if (object_ == nullptr) throw std::runtime_error("no accessible object");
}
AccessibleObject::AccessibleObject(const AccessibleObject& other)
    : object_(static_cast<AtspiAccessible*>(g_object_ref(other.object_))) {}
AccessibleObject::~AccessibleObject() { g_object_unref(object_); }

std::string AccessibleObject::Name() const {
  GError* error = nullptr;
  gchar* name = atspi_accessible_get_name(object_, &error);
  return Taken(name, error);
}

std::string AccessibleObject::Role() const {
  GError* error = nullptr;
  gchar* role = atspi_accessible_get_role_name(object_, &error);
  return Taken(role, error);
}

std::vector<std::string> AccessibleObject::States() const {
  atspi_accessible_clear_cache(object_);
  AtspiStateSet* set = atspi_accessible_get_state_set(object_);
  std::vector<std::string> names;
  GArray* states = atspi_state_set_get_states(set);
  for (guint i = 0; i < states->len; ++i) {
    const auto state = g_array_index(states, AtspiStateType, i);
    GEnumClass* klass = static_cast<GEnumClass*>(g_type_class_ref(ATSPI_TYPE_STATE_TYPE));
    GEnumValue* value = g_enum_get_value(klass, state);
    names.emplace_back(value ? value->value_nick : "?");
    g_type_class_unref(klass);
  }
  g_array_free(states, TRUE);
  g_object_unref(set);
  return names;
}

std::map<std::string, std::string> AccessibleObject::Attributes() const {
  std::map<std::string, std::string> attributes;
  GError* error = nullptr;
  GHashTable* table = atspi_accessible_get_attributes(object_, &error);
  if (Failed(error) || table == nullptr) return attributes;
  GHashTableIter i;
  gpointer name = nullptr, value = nullptr;
  g_hash_table_iter_init(&i, table);
  while (g_hash_table_iter_next(&i, &name, &value)) {
    attributes[static_cast<const char*>(name)] = static_cast<const char*>(value);
  }
  g_hash_table_unref(table);
  return attributes;
}

bool AccessibleObject::Has(const std::string& state) const {
  for (const std::string& s : States()) {
    if (s == state) return true;
  }
  return false;
}

int AccessibleObject::ChildCount() const {
  GError* error = nullptr;
  const gint n = atspi_accessible_get_child_count(object_, &error);
  return Failed(error) ? -1 : n;
}

std::optional<AccessibleObject> AccessibleObject::Child(int index) const {
  GError* error = nullptr;
  AtspiAccessible* child = atspi_accessible_get_child_at_index(object_, index, &error);
  if (Failed(error) || child == nullptr) {
    if (child != nullptr) g_object_unref(child);
    return std::nullopt;
  }
  return AccessibleObject(child);
}

std::vector<AccessibleObject> AccessibleObject::Children() const {
  std::vector<AccessibleObject> children;
  for (int i = 0, n = ChildCount(); i < n; ++i) {
    if (auto child = Child(i)) children.push_back(*child);
  }
  return children;
}

std::optional<Rect> AccessibleObject::ScreenExtents() const {
  return Extents(object_, ATSPI_COORD_TYPE_SCREEN);
}
std::optional<Rect> AccessibleObject::WindowExtents() const {
  return Extents(object_, ATSPI_COORD_TYPE_WINDOW);
}

std::vector<std::string> AccessibleObject::Actions() const {
  std::vector<std::string> names;
  AtspiAction* action = atspi_accessible_get_action_iface(object_);
  if (action == nullptr) return names;
  GError* error = nullptr;
  const gint n = atspi_action_get_n_actions(action, &error);
  if (!Failed(error)) {
    for (gint i = 0; i < n; ++i) {
      gchar* name = atspi_action_get_action_name(action, i, &error);
      names.push_back(Taken(name, error));
      error = nullptr;
    }
  }
  g_object_unref(action);
  return names;
}

bool AccessibleObject::Do(int index) const {
  AtspiAction* action = atspi_accessible_get_action_iface(object_);
  if (action == nullptr) return false;
  GError* error = nullptr;
  const gboolean done = atspi_action_do_action(action, index, &error);
  g_object_unref(action);
  return !Failed(error) && done;
}

pid_t AccessibleObject::ProcessId() const {
  GError* error = nullptr;
  const guint pid = atspi_accessible_get_process_id(object_, &error);
  return Failed(error) ? -1 : static_cast<pid_t>(pid);
}

std::string AccessibleObject::BusName() const {
  const AtspiApplication* app = ATSPI_OBJECT(object_)->app;
  return app != nullptr && app->bus_name != nullptr ? app->bus_name : "";
}
std::string AccessibleObject::Path() const { return ATSPI_OBJECT(object_)->path; }

AtspiClient::AtspiClient() {
  if (atspi_init() > 1) throw std::runtime_error("AT-SPI cannot start");
  // An application that takes no calls (behind a modal box) answers late.
  atspi_set_timeout(2'000, 2'000);
}

AtspiClient::~AtspiClient() {
  if (listener_ != nullptr) g_object_unref(listener_);
}

AccessibleObject AtspiClient::WaitForApplication(pid_t pid) {
  AtspiAccessible* desktop = atspi_get_desktop(0);
  std::optional<AccessibleObject> found;
  WaitUntil([&] {
    Pump();
    GError* error = nullptr;
    const gint n = atspi_accessible_get_child_count(desktop, &error);
    if (Failed(error)) return false;
    for (gint i = 0; i < n && !found; ++i) {
      AtspiAccessible* app = atspi_accessible_get_child_at_index(desktop, i, &error);
      if (Failed(error) || app == nullptr) continue;
      AccessibleObject candidate(app);
      if (candidate.ProcessId() == pid) found.emplace(candidate);
    }
    return found.has_value();
  });
  g_object_unref(desktop);
  if (!found)
    throw std::runtime_error("the program never appeared on the accessibility bus");
  return *found;
}

// Names are asked for later, from Pump: a call from inside the event
// would dispatch again underneath it. The sender is noted now, while its
// application is still known.
void AtspiClient::OnEvent(void* event, void* self) {
  auto* e = static_cast<AtspiEvent*>(event);
  AtspiAccessible* source =
      e->source ? static_cast<AtspiAccessible*>(g_object_ref(e->source)) : nullptr;
  const AtspiApplication* app = source ? ATSPI_OBJECT(source)->app : nullptr;
  static_cast<AtspiClient*>(self)->arrived_.push_back(
      {e->type, source, e->detail1,
       app != nullptr && app->bus_name != nullptr ? app->bus_name : ""});
  g_boxed_free(ATSPI_TYPE_EVENT, e);
}

void AtspiClient::Listen(const std::string& type) {
  if (listener_ == nullptr) {
    listener_ = atspi_event_listener_new(
        reinterpret_cast<AtspiEventListenerCB>(reinterpret_cast<void (*)()>(OnEvent)),
        this, nullptr);
  }
  GError* error = nullptr;
  if (!atspi_event_listener_register(listener_, type.c_str(), &error) || Failed(error)) {
    throw std::runtime_error("cannot listen for " + type);
  }
}

void AtspiClient::Pump() {
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
  for (Arrived& a : std::exchange(arrived_, {})) {
    if (a.source == nullptr) continue;
    const AccessibleObject source(a.source);
    events_.push_back({{a.type, source.Name(), a.detail1}, a.application});
  }
}

std::ostream& operator<<(std::ostream& out, const AtspiClient::Seen& seen) {
  return out << seen.type << " " << seen.source << " " << seen.detail1;
}

}  // namespace veskaro::e2e
