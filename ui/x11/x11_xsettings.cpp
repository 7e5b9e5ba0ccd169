#include "ui/x11/x11_xsettings.h"

#include <cstdint>
#include <string_view>
#include <vector>

#include "ui/x11/x11_desktop_scale.h"
#include "ui/x11/x11_xsettings_parse.h"

namespace veskaro::x11 {

DesktopSettings ReadDesktopSettings(const Connection& connection) {
  const Atoms& a = connection.atoms();
  const Window manager = XGetSelectionOwner(connection.display(), a.xsettingsOwner);
  std::vector<std::uint8_t> blob;
  if (manager != None) {
    // The manager may have gone since it was named.
    const ForeignReads foreign(connection.display());
    blob = connection.Bytes(manager, a.xsettingsSettings, a.xsettingsSettings);
  }
  // Xlib fetched the resources with the connection: no round trip here.
  const char* resources = XResourceManagerString(connection.display());
  return {DoubleClickSettingsFrom(blob),
          DesktopScale(resources != nullptr ? std::string_view(resources) : "", blob)};
}

}  // namespace veskaro::x11
