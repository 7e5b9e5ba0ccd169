#pragma once

#include <gio/gio.h>

#include <memory>
#include <string>

namespace veskaro::e2e {

struct GUnref {
  void operator()(gpointer p) const noexcept { g_object_unref(p); }
};
struct VariantUnref {
  void operator()(GVariant* p) const noexcept { g_variant_unref(p); }
};
using Bus = std::unique_ptr<GDBusConnection, GUnref>;
using Variant = std::unique_ptr<GVariant, VariantUnref>;

// How long a call to kwin may take before the test gives up on it.
inline constexpr int kCallLimitMs = 10'000;

// The session bus at `address`, where kwin answers. Throws when there is
// none.
Bus ConnectToBus(const std::string& address);

// The error's text, freeing it.
std::string Message(GError* error);

}  // namespace veskaro::e2e
