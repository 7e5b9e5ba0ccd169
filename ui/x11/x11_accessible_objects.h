#pragma once

// The ATK objects of the accessibility module (built into the module only).

#include <atk/atk.h>

#include <vector>

#include "ui/x11/x11_accessible_abi.h"

namespace veskaro::x11::accessible {

// What the objects answer from: the host, the program's state as last
// shown, and the objects in the host's order (the frame first).
struct Model {
  const VeskaroAccessibleHost* host = nullptr;
  VeskaroAccessibleState state{-1, false};
  std::vector<AtkObject*> objects;
  // Shut-down has begun: the application shows no windows any more.
  bool closing = false;
};

// The application object, whose only child is the frame.
AtkObject* NewApplication(Model& model, AtkObject* frame);
// Object `index` of the host's list; the frame (0) first, then its children
// with the frame as their parent.
AtkObject* NewObject(Model& model, int index, AtkObject* frame);

}  // namespace veskaro::x11::accessible
