// The accessibility module: the program's objects on the AT-SPI bus through
// ATK's bridge, driven from the program's loop through GLib's main context.
#include <atk-bridge.h>
#include <atk/atk.h>

#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include "ui/x11/x11_accessible_abi.h"
#include "ui/x11/x11_accessible_objects.h"

namespace veskaro::x11::accessible {
namespace {

struct Tree {
  Model model;
  AtkObject* application = nullptr;
  GMainContext* context = nullptr;
  gint priority = 0;
  std::vector<GPollFD> waits;
  std::vector<pollfd> plain;
  // What the bridge has been told, which lags the model until the bridge
  // listens: it does so only once it has met the registry.
  VeskaroAccessibleState announced{-1, false};
};

// ATK asks its toolkit for the root through class functions without
// context: there is one tree per process.
Tree* theTree = nullptr;

// --- the toolkit's side of ATK: the root and the bridge's listeners -------

std::map<guint, std::pair<guint, gulong>>& Listeners() {
  static std::map<guint, std::pair<guint, gulong>> listeners;
  return listeners;
}

// The bridge listens for "Toolkit:Type:signal", or "window:signal" for the
// signals of the window interface, as other toolkits understand them.
guint AddGlobalListener(GSignalEmissionHook hook, const gchar* eventType) {
  gchar** parts = g_strsplit(eventType, ":", 3);
  const bool window = parts[0] != nullptr && g_strcmp0(parts[0], "window") == 0;
  const gchar* typeName = window ? "AtkWindow" : (parts[0] ? parts[1] : nullptr);
  const gchar* signal = window ? parts[1] : (parts[1] ? parts[2] : nullptr);
  guint id = 0;
  const GType type = typeName ? g_type_from_name(typeName) : 0;
  const guint signalId = type && signal ? g_signal_lookup(signal, type) : 0;
  if (signalId != 0) {
    static guint last = 0;
    id = ++last;
    const gulong hookId =
        g_signal_add_emission_hook(signalId, 0, hook, g_strdup(eventType), g_free);
    Listeners()[id] = {signalId, hookId};
  }
  g_strfreev(parts);
  return id;
}

void RemoveGlobalListener(guint id) {
  const auto found = Listeners().find(id);
  if (found == Listeners().end()) return;
  g_signal_remove_emission_hook(found->second.first, found->second.second);
  Listeners().erase(found);
}

// The bridge's key listeners, which see every key before the program does.
struct KeyListener {
  AtkKeySnoopFunc function;
  gpointer data;
};

std::map<guint, KeyListener>& KeyListeners() {
  static std::map<guint, KeyListener> listeners;
  return listeners;
}

guint AddKeyListener(AtkKeySnoopFunc function, gpointer data) {
  static guint last = 0;
  KeyListeners()[++last] = {function, data};
  return last;
}

void RemoveKeyListener(guint id) { KeyListeners().erase(id); }

// Every listener hears the key, as toolkits do, even once one consumed it.
bool HandKey(const VeskaroAccessibleKey& key) {
  AtkKeyEventStruct event{};
  event.type = key.pressed ? ATK_KEY_EVENT_PRESS : ATK_KEY_EVENT_RELEASE;
  event.state = key.modifiers;
  event.keyval = key.keysym;
  event.string = const_cast<gchar*>(key.text);
  event.length = static_cast<gint>(std::strlen(key.text));
  event.keycode = static_cast<guint16>(key.keycode);
  event.timestamp = key.time;
  std::vector<KeyListener> listeners;
  for (const auto& entry : KeyListeners()) listeners.push_back(entry.second);
  bool consumed = false;
  for (const KeyListener& l : listeners) consumed |= l.function(&event, l.data) != FALSE;
  return consumed;
}

AtkObject* Root() { return theTree ? theTree->application : nullptr; }
const gchar* ToolkitName() { return theTree ? theTree->model.host->applicationName : ""; }
const gchar* ToolkitVersion() {
  return theTree ? theTree->model.host->toolkitVersion : "";
}

void BecomeTheToolkit() {
  // Every type the bridge may name must exist before it looks them up.
  for (const GType type : {atk_object_get_type(), atk_component_get_type(),
                           atk_action_get_type(), atk_window_get_type()}) {
    if (G_TYPE_IS_INTERFACE(type))
      g_type_default_interface_ref(type);
    else
      g_type_class_ref(type);
  }
  auto* util = static_cast<AtkUtilClass*>(g_type_class_ref(ATK_TYPE_UTIL));
  util->add_global_event_listener = AddGlobalListener;
  util->remove_global_event_listener = RemoveGlobalListener;
  util->add_key_event_listener = AddKeyListener;
  util->remove_key_event_listener = RemoveKeyListener;
  util->get_root = Root;
  util->get_toolkit_name = ToolkitName;
  util->get_toolkit_version = ToolkitVersion;
}

// --- showing the program's state ------------------------------------------

// The object that holds the focus on the screen: none while inactive.
int FocusOnScreen(const VeskaroAccessibleState& state) {
  return state.active ? state.focused : -1;
}

AtkObject* ObjectAt(Tree& tree, int index) {
  if (index < 0 || index >= static_cast<int>(tree.model.objects.size())) return nullptr;
  return tree.model.objects[static_cast<std::size_t>(index)];
}

void Announce(Tree& tree, VeskaroAccessibleState now) {
  const VeskaroAccessibleState was = tree.announced;
  tree.announced = now;
  AtkObject* frame = tree.model.objects.front();
  AtkObject* lost = ObjectAt(tree, FocusOnScreen(was));
  AtkObject* gained = ObjectAt(tree, FocusOnScreen(now));
  if (lost != nullptr && lost != gained) {
    atk_object_notify_state_change(lost, ATK_STATE_FOCUSED, FALSE);
  }
  if (was.active != now.active) {
    atk_object_notify_state_change(frame, ATK_STATE_ACTIVE, now.active);
    g_signal_emit_by_name(frame, now.active ? "activate" : "deactivate");
  }
  if (gained != nullptr && gained != lost) {
    atk_object_notify_state_change(gained, ATK_STATE_FOCUSED, TRUE);
  }
}

void Show(Tree& tree, VeskaroAccessibleState now) {
  tree.model.state = now;
  if (!Listeners().empty()) Announce(tree, now);
}

// The state the bridge missed while it was not listening yet.
void CatchUp(Tree& tree) {
  const VeskaroAccessibleState& now = tree.model.state;
  if (Listeners().empty()) return;
  if (now.focused != tree.announced.focused || now.active != tree.announced.active) {
    Announce(tree, now);
  }
}

void Release(Tree* tree) {
  if (tree->application) g_object_unref(tree->application);
  for (AtkObject* object : tree->model.objects) g_object_unref(object);
  if (tree->context) g_main_context_release(tree->context);
  delete tree;
}

}  // namespace
}  // namespace veskaro::x11::accessible

using veskaro::x11::accessible::theTree;
using veskaro::x11::accessible::Tree;
namespace a11y = veskaro::x11::accessible;

extern "C" {

__attribute__((visibility("default"))) VeskaroAccessibleTree* veskaro_accessible_open(
    const VeskaroAccessibleHost* host) {
  if (theTree != nullptr || host == nullptr || host->objectCount < 1) return nullptr;
  a11y::BecomeTheToolkit();
  auto* tree = new Tree;
  tree->model.host = host;
  AtkObject* frame = nullptr;
  for (int i = 0; i < host->objectCount; ++i) {
    tree->model.objects.push_back(a11y::NewObject(tree->model, i, frame));
    if (i == 0) frame = tree->model.objects.front();
  }
  tree->application = a11y::NewApplication(tree->model, frame);
  tree->context = g_main_context_default();
  if (!g_main_context_acquire(tree->context)) tree->context = nullptr;
  theTree = tree;
  if (tree->context == nullptr || atk_bridge_adaptor_init(nullptr, nullptr) != 0) {
    theTree = nullptr;
    a11y::Release(tree);
    return nullptr;
  }
  return reinterpret_cast<VeskaroAccessibleTree*>(tree);
}

__attribute__((visibility("default"))) int veskaro_accessible_prepare(
    VeskaroAccessibleTree* handle, const pollfd** fds, int* timeoutMs) {
  Tree& tree = *reinterpret_cast<Tree*>(handle);
  g_main_context_prepare(tree.context, &tree.priority);
  gint timeout = -1;
  gint count = 0;
  do {
    tree.waits.resize(static_cast<std::size_t>(count) + 4);
    count = g_main_context_query(tree.context, tree.priority, &timeout, tree.waits.data(),
                                 static_cast<gint>(tree.waits.size()));
  } while (count > static_cast<gint>(tree.waits.size()));
  tree.waits.resize(static_cast<std::size_t>(count));
  tree.plain.clear();
  for (const GPollFD& w : tree.waits) {
    tree.plain.push_back({w.fd, static_cast<short>(w.events), 0});
  }
  if (timeout >= 0 && (*timeoutMs < 0 || timeout < *timeoutMs)) *timeoutMs = timeout;
  *fds = tree.plain.data();
  return count;
}

__attribute__((visibility("default"))) void veskaro_accessible_dispatch(
    VeskaroAccessibleTree* handle, const pollfd* fds, int count) {
  Tree& tree = *reinterpret_cast<Tree*>(handle);
  for (int i = 0; i < count && i < static_cast<int>(tree.waits.size()); ++i) {
    tree.waits[static_cast<std::size_t>(i)].revents =
        static_cast<gushort>(fds[i].revents);
  }
  if (g_main_context_check(tree.context, tree.priority, tree.waits.data(),
                           static_cast<gint>(tree.waits.size()))) {
    g_main_context_dispatch(tree.context);
  }
  a11y::CatchUp(tree);
}

__attribute__((visibility("default"))) void veskaro_accessible_show(
    VeskaroAccessibleTree* handle, VeskaroAccessibleState state) {
  a11y::Show(*reinterpret_cast<Tree*>(handle), state);
}

__attribute__((visibility("default"))) bool veskaro_accessible_hand_key(
    VeskaroAccessibleTree*, const VeskaroAccessibleKey* key) {
  return key != nullptr && key->text != nullptr && a11y::HandKey(*key);
}

__attribute__((visibility("default"))) void veskaro_accessible_close(
    VeskaroAccessibleTree* handle) {
  // Quirk: the bridge's clean-up announces every window of the root as
  // deactivated and destroyed, after the registry has let the application
  // go, which screen readers take for a broken application. A closing
  // application shows no windows, as a toolkit's does when its process ends.
  reinterpret_cast<Tree*>(handle)->model.closing = true;
  atk_bridge_adaptor_cleanup();
  theTree = nullptr;
  a11y::Release(reinterpret_cast<Tree*>(handle));
}

}  // extern "C"
