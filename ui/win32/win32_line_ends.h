#pragma once

#include <string>
#include <string_view>

namespace veskaro::win32 {

// `text` with each line feed made CR LF: a message box shows its text as it
// is, and breaks lines only there.
inline std::string WithCrLf(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  for (const char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

}  // namespace veskaro::win32
