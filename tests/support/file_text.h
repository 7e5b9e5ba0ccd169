#pragma once

#include <filesystem>
#include <string>

namespace veskaro::e2e {

// The whole of a file, as bytes; empty when it cannot be read.
std::string FileText(const std::filesystem::path& file);

}  // namespace veskaro::e2e
