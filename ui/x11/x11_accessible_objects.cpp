/*
 * Builds the ATK objects the module exposes: an application whose one child is the frame, and one
 * node per host entry. A node's GType follows its role: the frame gets the window interface, a
 * push button gets a click action, and a canvas is a bare node. Nothing is cached; every answer is
 * worked out on demand from the shared Model. Children come from its object list and states from
 * its last shown state. Extents and clicks go through the host's callbacks along with the host's
 * context. Types are registered on first use.
 */
#include "ui/x11/x11_accessible_objects.h"

namespace veskaro::x11::accessible {
namespace {

// Every object of the tree but the application: the model it answers from
// and its index in the host's list.
struct Node {
  // The AtkObject stays first so a pointer to the instance can be cast to Node, as AsNode does.
  AtkObject parent;
  Model* model;
  int index;
};
struct NodeClass {
  AtkObjectClass parent;
};

struct Application {
  AtkObject parent;
  Model* model;
  // The frame is stored without taking a reference of its own.
  AtkObject* frame;
};
struct ApplicationClass {
  AtkObjectClass parent;
};

GType NodeType();
GType ButtonType();
GType FrameType();
GType ApplicationType();

Node* AsNode(gpointer object) { return static_cast<Node*>(object); }

const VeskaroAccessibleHost& HostOf(gpointer object) {
  return *AsNode(object)->model->host;
}

// The node's index must be below the host's object count, since it indexes the host's roles array
// directly.
VeskaroAccessibleRole RoleOf(gpointer object) {
  return HostOf(object).roles[AsNode(object)->index];
}

// --- the object: children, place among them, states -----------------------

// Only the frame has children: the model's other objects, in order.
gint NodeChildCount(AtkObject* object) {
  const Node* node = AsNode(object);
  // Objects 1 to n-1 are the frame's children, so with 4 objects the frame reports 3 and child i
  // is objects[i + 1].
  if (node->index != 0) return 0;
  return static_cast<gint>(node->model->objects.size()) - 1;
}

AtkObject* NodeRefChild(AtkObject* object, gint i) {
  if (i < 0 || i >= NodeChildCount(object)) return nullptr;
  // The caller receives its own reference, as ATK's ref_child expects.
  return ATK_OBJECT(
      g_object_ref(AsNode(object)->model->objects[static_cast<std::size_t>(i) + 1]));
}

gint NodeIndexInParent(AtkObject* object) {
  const int index = AsNode(object)->index;
  // A child's place is one less than its host index, because the frame at 0 is not its own child;
  // the frame itself reports 0.
  return index == 0 ? 0 : index - 1;
}

AtkStateSet* NodeRefStateSet(AtkObject* object) {
  AtkStateSet* set = atk_state_set_new();
  // Every object is enabled, sensitive, visible and showing; only the role's states below vary.
  for (const AtkStateType s :
       {ATK_STATE_ENABLED, ATK_STATE_SENSITIVE, ATK_STATE_VISIBLE, ATK_STATE_SHOWING}) {
    atk_state_set_add_state(set, s);
  }
  const Node* node = AsNode(object);
  const VeskaroAccessibleState& shown = node->model->state;
  switch (RoleOf(object)) {
    case kVeskaroFrame:
      if (shown.active) atk_state_set_add_state(set, ATK_STATE_ACTIVE);
      break;
    case kVeskaroPushButton:
      atk_state_set_add_state(set, ATK_STATE_FOCUSABLE);
      // A button shows focus only while the window is active, so a button focused in an inactive
      // window reports no focus.
      if (shown.active && shown.focused == node->index) {
        atk_state_set_add_state(set, ATK_STATE_FOCUSED);
      }
      break;
    case kVeskaroCanvas:
      break;
  }
  return set;
}

// What toolkits tell of their objects: whose they are and, for the frame,
// what kind of window it is.
AtkAttributeSet* WithAttribute(AtkAttributeSet* set, const char* name,
                               const char* value) {
  // The attribute and its strings are allocated with GLib, so the caller can free the set with
  // atk_attribute_set_free.
  auto* attribute = static_cast<AtkAttribute*>(g_malloc(sizeof(AtkAttribute)));
  attribute->name = g_strdup(name);
  attribute->value = g_strdup(value);
  return g_slist_append(set, attribute);
}

AtkAttributeSet* NodeGetAttributes(AtkObject* object) {
  AtkAttributeSet* set =
      WithAttribute(nullptr, "toolkit", HostOf(object).applicationName);
  if (RoleOf(object) == kVeskaroFrame) set = WithAttribute(set, "window-type", "normal");
  return set;
}

// --- the component: extents from the real windows -------------------------

bool BoxOf(gpointer object, int index, VeskaroAccessibleBox& box) {
  const VeskaroAccessibleHost& host = HostOf(object);
  // Uses the host's extents callback with the host's context; false when the host cannot place the
  // object.
  return host.extents(host.context, index, &box);
}

void NodeGetExtents(AtkComponent* component, gint* x, gint* y, gint* width, gint* height,
                    AtkCoordType coordinates) {
  // The caller gets -1 for every value when the object cannot be placed.
  VeskaroAccessibleBox box{-1, -1, -1, -1};
  const int index = AsNode(component)->index;
  // Screen coordinates pass through unchanged; otherwise the frame's box is subtracted. A button
  // at 120,340 in a frame at 100,300 gives 20,40, and the frame itself gives 0,0.
  if (BoxOf(component, index, box) && coordinates != ATK_XY_SCREEN) {
    // Relative to the top-level window, which is also every child's parent.
    VeskaroAccessibleBox frame{0, 0, 0, 0};
    // When the frame cannot be placed, a child's box is reset to the unplaced -1 values.
    if (index == 0)
      frame = box;
    else if (!BoxOf(component, 0, frame))
      box = {-1, -1, -1, -1};
    box.x -= frame.x;
    box.y -= frame.y;
  }
  if (x) *x = box.x;
  if (y) *y = box.y;
  if (width) *width = box.width;
  if (height) *height = box.height;
}

AtkLayer NodeGetLayer(AtkComponent* component) {
  // The frame sits in the window layer, and every other object in the widget layer.
  return RoleOf(component) == kVeskaroFrame ? ATK_LAYER_WINDOW : ATK_LAYER_WIDGET;
}

void NodeInitComponent(AtkComponentIface* iface) {
  iface->get_extents = NodeGetExtents;
  iface->get_layer = NodeGetLayer;
}

// --- the push button's one action -----------------------------------------

constexpr char kClick[] = "click";

// Buttons have one action, "click" at index 0; other indices get FALSE or null.
gint ButtonActionCount(AtkAction*) { return 1; }

gboolean ButtonDoAction(AtkAction* action, gint i) {
  if (i != 0) return FALSE;
  const VeskaroAccessibleHost& host = HostOf(action);
  // Forwards the press to the host under the button's host index; TRUE is returned whatever the
  // press does.
  host.press(host.context, AsNode(action)->index);
  return TRUE;
}

const gchar* ButtonActionName(AtkAction*, gint i) { return i == 0 ? kClick : nullptr; }
const gchar* ButtonActionDescription(AtkAction*, gint i) {
  return i == 0 ? "Clicks the button" : nullptr;
}

void ButtonInitAction(AtkActionIface* iface) {
  iface->get_n_actions = ButtonActionCount;
  iface->do_action = ButtonDoAction;
  iface->get_name = ButtonActionName;
  // The same name serves as the localized name.
  iface->get_localized_name = ButtonActionName;
  iface->get_description = ButtonActionDescription;
}

// The frame's signals ("activate", …) come with the interface's defaults.
void FrameInitWindow(AtkWindowIface*) {}

// --- the application ------------------------------------------------------

gint ApplicationChildCount(AtkObject* object) {
  // Once closing is set, the application reports no children, so the bridge's shut-down finds no
  // window to announce.
  return static_cast<Application*>(static_cast<gpointer>(object))->model->closing ? 0 : 1;
}

AtkObject* ApplicationRefChild(AtkObject* object, gint i) {
  if (i < 0 || i >= ApplicationChildCount(object)) return nullptr;
  // The frame is handed out with a new reference for the caller.
  return ATK_OBJECT(
      g_object_ref(static_cast<Application*>(static_cast<gpointer>(object))->frame));
}

// The application itself reports an empty state set.
AtkStateSet* ApplicationRefStateSet(AtkObject*) { return atk_state_set_new(); }

// --- the types ------------------------------------------------------------

void NodeInit(Node*) {}
void NodeClassInit(NodeClass* klass) {
  // These overrides are inherited by the button and frame types, which derive from this type and
  // have no class init of their own.
  AtkObjectClass* object = ATK_OBJECT_CLASS(klass);
  object->get_n_children = NodeChildCount;
  object->ref_child = NodeRefChild;
  object->get_index_in_parent = NodeIndexInParent;
  object->ref_state_set = NodeRefStateSet;
  object->get_attributes = NodeGetAttributes;
}
void ApplicationInit(Application*) {}
void ApplicationClassInit(ApplicationClass* klass) {
  AtkObjectClass* object = ATK_OBJECT_CLASS(klass);
  // The application keeps ATK's default index in parent; only its children and states are
  // overridden.
  object->get_n_children = ApplicationChildCount;
  object->ref_child = ApplicationRefChild;
  object->ref_state_set = ApplicationRefStateSet;
}

GType RegisterOnce(GType parent, const char* name, guint classSize,
                   GClassInitFunc classInit, guint instanceSize,
                   GInstanceInitFunc instanceInit) {
  // A name can be registered only once, which is why each type function caches its result in a
  // function-local static.
  return g_type_register_static_simple(parent, g_intern_static_string(name), classSize,
                                       classInit, instanceSize, instanceInit,
                                       GTypeFlags{});
}

void AddInterface(GType type, GType iface, GInterfaceInitFunc init) {
  const GInterfaceInfo info{init, nullptr, nullptr};
  g_type_add_interface_static(type, iface, &info);
}

GType NodeType() {
  // The static local registers the type once per process. It also adds the component interface, so
  // nodes, frames and buttons all answer extents and layer.
  static const GType type = [] {
    const GType t = RegisterOnce(
        ATK_TYPE_OBJECT, "VeskaroAccessible", sizeof(NodeClass),
        reinterpret_cast<GClassInitFunc>(reinterpret_cast<void (*)()>(NodeClassInit)),
        sizeof(Node),
        reinterpret_cast<GInstanceInitFunc>(reinterpret_cast<void (*)()>(NodeInit)));
    AddInterface(t, ATK_TYPE_COMPONENT,
                 reinterpret_cast<GInterfaceInitFunc>(
                     reinterpret_cast<void (*)()>(NodeInitComponent)));
    return t;
  }();
  return type;
}

GType ButtonType() {
  static const GType type = [] {
    // A button shares Node's class and instance sizes and has no init functions; it only adds the
    // action interface.
    const GType t = RegisterOnce(NodeType(), "VeskaroAccessibleButton", sizeof(NodeClass),
                                 nullptr, sizeof(Node), nullptr);
    AddInterface(t, ATK_TYPE_ACTION,
                 reinterpret_cast<GInterfaceInitFunc>(
                     reinterpret_cast<void (*)()>(ButtonInitAction)));
    return t;
  }();
  return type;
}

GType FrameType() {
  static const GType type = [] {
    const GType t = RegisterOnce(NodeType(), "VeskaroAccessibleFrame", sizeof(NodeClass),
                                 nullptr, sizeof(Node), nullptr);
    AddInterface(t, ATK_TYPE_WINDOW,
                 reinterpret_cast<GInterfaceInitFunc>(
                     reinterpret_cast<void (*)()>(FrameInitWindow)));
    return t;
  }();
  return type;
}

GType ApplicationType() {
  static const GType type = RegisterOnce(
      ATK_TYPE_OBJECT, "VeskaroAccessibleApplication", sizeof(ApplicationClass),
      reinterpret_cast<GClassInitFunc>(
          reinterpret_cast<void (*)()>(ApplicationClassInit)),
      sizeof(Application),
      reinterpret_cast<GInstanceInitFunc>(reinterpret_cast<void (*)()>(ApplicationInit)));
  return type;
}

// Canvas and any unlisted role fall back to the plain node type.
GType TypeFor(VeskaroAccessibleRole role) {
  switch (role) {
    case kVeskaroFrame:
      return FrameType();
    case kVeskaroPushButton:
      return ButtonType();
    case kVeskaroCanvas:
      break;
  }
  return NodeType();
}

AtkRole AtkRoleFor(VeskaroAccessibleRole role) {
  switch (role) {
    case kVeskaroFrame:
      return ATK_ROLE_FRAME;
    case kVeskaroPushButton:
      return ATK_ROLE_PUSH_BUTTON;
    case kVeskaroCanvas:
      break;
  }
  // Canvas and any unlisted role map to ATK's canvas role.
  return ATK_ROLE_CANVAS;
}

}  // namespace

AtkObject* NewApplication(Model& model, AtkObject* frame) {
  // The model and frame are set straight after construction, since the instance init leaves them
  // unset.
  auto* app = static_cast<Application*>(g_object_new(ApplicationType(), nullptr));
  app->model = &model;
  app->frame = frame;
  AtkObject* object = ATK_OBJECT(app);
  atk_object_set_role(object, ATK_ROLE_APPLICATION);
  atk_object_set_name(object, model.host->applicationName);
  // This makes the application the frame's parent, which links the root to the tree.
  atk_object_set_parent(frame, object);
  return object;
}

AtkObject* NewObject(Model& model, int index, AtkObject* frame) {
  const VeskaroAccessibleRole role = model.host->roles[index];
  // The index must lie within the host's roles and names.
  Node* node = AsNode(g_object_new(TypeFor(role), nullptr));
  node->model = &model;
  node->index = index;
  AtkObject* object = ATK_OBJECT(node);
  atk_object_set_role(object, AtkRoleFor(role));
  atk_object_set_name(object, model.host->names[index]);
  // The frame itself is built with a null frame, so it gets no parent here; NewApplication sets it
  // later.
  if (frame != nullptr) atk_object_set_parent(object, frame);
  return object;
}

}  // namespace veskaro::x11::accessible
