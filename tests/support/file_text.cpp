/*
 * Reads a file whole, in binary mode, by streaming its buffer into a string.
 */
#include "tests/support/file_text.h"

#include <fstream>
#include <sstream>

namespace veskaro::e2e {

std::string FileText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace veskaro::e2e
