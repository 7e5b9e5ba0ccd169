#pragma once

#include <memory>

#include "ui/x11/x11_accessible_abi.h"

namespace veskaro::x11 {

// The accessibility module, loaded from beside the program (or from its
// library folder when installed), and its entry points.
class AccessibleModule {
 public:
  // Null when the module, or a library it needs, is not there.
  static std::unique_ptr<AccessibleModule> Load();
  ~AccessibleModule();
  AccessibleModule(const AccessibleModule&) = delete;
  AccessibleModule& operator=(const AccessibleModule&) = delete;

  VeskaroAccessibleOpen open = nullptr;
  VeskaroAccessiblePrepare prepare = nullptr;
  VeskaroAccessibleDispatch dispatch = nullptr;
  VeskaroAccessibleShow show = nullptr;
  VeskaroAccessibleHandKey handKey = nullptr;
  VeskaroAccessibleClose close = nullptr;

 private:
  explicit AccessibleModule(void* handle) : handle_(handle) {}
  bool Bind();

  void* handle_;
};

}  // namespace veskaro::x11
