/*
 * Cuts the executable's path, read from /proc/self/exe, after its last slash.
 */
#include "ui/posix/posix_program_folder.h"

#include <unistd.h>

#include <array>

namespace veskaro {

std::string ProgramFolder() {
  std::array<char, 4096> path{};
  const ssize_t n = readlink("/proc/self/exe", path.data(), path.size() - 1);
  if (n <= 0) return {};
  const std::string program(path.data(), static_cast<std::size_t>(n));
  // With no slash, rfind gives npos and npos + 1 is 0, so the result is empty.
  return program.substr(0, program.rfind('/') + 1);
}

}  // namespace veskaro
