#pragma once

#include <filesystem>
#include <string>

namespace veskaro::e2e {

// Has kwin on the session bus at `busAddress` load the JavaScript in `file`
// under the file's name, which must be new to it, and start it. Its print()
// goes to kwin's standard error. Throws when kwin refuses it.
void RunKwinScript(const std::string& busAddress, const std::filesystem::path& file);

}  // namespace veskaro::e2e
