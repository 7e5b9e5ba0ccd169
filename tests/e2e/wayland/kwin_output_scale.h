#pragma once

#include <filesystem>

namespace veskaro::e2e {

// Sets the scale of the one output of the kwin listening at `socket`,
// through KDE's output management, as the desktop's settings would; true
// once kwin has applied it, false when it refuses. Throws when kwin offers
// no output management.
bool SetOutputScale(const std::filesystem::path& socket, double scale);

}  // namespace veskaro::e2e
