/*
 * Collects the code points of a UTF-8 string into a new fontconfig character set, one decoded
 * character at a time.
 */
#include "ui/fontconfig/fontconfig_characters.h"

namespace veskaro {

FcCharSet* CharactersOf(std::string_view text) {
  FcCharSet* set = FcCharSetCreate();
  std::size_t at = 0;
  while (at < text.size()) {
    FcChar32 ch = 0;
    const int used = FcUtf8ToUcs4(reinterpret_cast<const FcChar8*>(text.data() + at), &ch,
                                  static_cast<int>(text.size() - at));
    // A result of zero or less means the bytes at `at` do not decode, so the characters before
    // them are kept and the rest are dropped.
    if (used <= 0) break;
    if (ch >= 0x20) FcCharSetAddChar(set, ch);
    at += static_cast<std::size_t>(used);
  }
  return set;
}

}  // namespace veskaro
