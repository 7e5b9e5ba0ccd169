/*
 * Builds the client's half of the EXTERNAL authentication and reads the server's one-line answer,
 * both as plain bytes.
 */
#include "ui/linux/dbus/dbus_auth.h"

#include <algorithm>

namespace veskaro::dbus {

std::string Greeting(unsigned uid) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hello = std::string(1, '\0') + "AUTH EXTERNAL ";
  // The uid goes as the hex of its decimal digits' bytes: uid 1000 becomes 31303030.
  for (const char c : std::to_string(uid)) {
    hello += kDigits[(c >> 4) & 0xF];
    hello += kDigits[c & 0xF];
  }
  return hello + "\r\nBEGIN\r\n";
}

Acceptance TakeAcceptance(Bytes& in) {
  const auto end = std::find(in.begin(), in.end(), '\n');
  if (end == in.end()) return in.size() > 512 ? Acceptance::Refused : Acceptance::Waiting;
  const bool ok = in.size() >= 3 && in[0] == 'O' && in[1] == 'K' && in[2] == ' ';
  in.erase(in.begin(), end + 1);
  return ok ? Acceptance::Accepted : Acceptance::Refused;
}

}  // namespace veskaro::dbus
