#pragma once

// The plain C boundary between the program and its accessibility module,
// which the program loads only when the desktop asks for accessibility: the
// module alone links ATK, its AT-SPI bridge and GLib.

#include <poll.h>

extern "C" {

enum VeskaroAccessibleRole {
  kVeskaroFrame,
  kVeskaroPushButton,
  kVeskaroCanvas,
};

struct VeskaroAccessibleBox {
  int x, y, width, height;
};

// What the program tells the module about itself. Callbacks run only while
// the module dispatches, from the program's loop.
struct VeskaroAccessibleHost {
  void* context;
  const char* applicationName;
  const char* toolkitVersion;
  // Index 0 is the frame; the others are its children in reading order.
  int objectCount;
  const char* const* names;
  const VeskaroAccessibleRole* roles;
  // The object's box on the screen in the window system's pixels (within
  // the window, which stands at 0,0, where it tells no place on the
  // screen); false when it has none.
  bool (*extents)(void* context, int object, VeskaroAccessibleBox* box);
  // An assistive technology pressed the object; the program raises the
  // click later, from its loop.
  void (*press)(void* context, int object);
};

// What the program shows: which object has the keyboard focus, and whether
// the frame is the active window.
struct VeskaroAccessibleState {
  int focused;
  bool active;
};

// A key press or release as the window system reported it, in X's terms,
// before the program acts on it.
struct VeskaroAccessibleKey {
  bool pressed;
  unsigned modifiers;  // the X state mask
  unsigned keysym;     // with the modifiers applied: Shift+Tab is ISO_Left_Tab
  unsigned keycode;
  unsigned time;     // the window system's milliseconds
  const char* text;  // what it types, else the keysym's name ("Tab", "space")
};

struct VeskaroAccessibleTree;

// Null when the accessibility bus cannot be reached.
typedef VeskaroAccessibleTree* (*VeskaroAccessibleOpen)(
    const VeskaroAccessibleHost* host);
// The descriptors the module waits on (its own array, valid until the next
// call) and how many; lowers `timeoutMs` (-1: none) to its own deadline.
typedef int (*VeskaroAccessiblePrepare)(VeskaroAccessibleTree* tree, const pollfd** fds,
                                        int* timeoutMs);
// After the wait, with those descriptors as the wait returned them.
typedef void (*VeskaroAccessibleDispatch)(VeskaroAccessibleTree* tree, const pollfd* fds,
                                          int count);
// Announces the differences from the state given last.
typedef void (*VeskaroAccessibleShow)(VeskaroAccessibleTree* tree,
                                      VeskaroAccessibleState state);
// Hands the key to the assistive technologies' listeners and waits for
// their answer, as long as the bridge allows; true when one consumed it.
typedef bool (*VeskaroAccessibleHandKey)(VeskaroAccessibleTree* tree,
                                         const VeskaroAccessibleKey* key);
// Shut-down has begun: from now on the tree announces nothing, not even
// the window's departure.
typedef void (*VeskaroAccessibleClose)(VeskaroAccessibleTree* tree);

}  // extern "C"
