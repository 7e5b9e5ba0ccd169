#pragma once

#include <fontconfig/fontconfig.h>

namespace veskaro::bench {

// The pattern the program asks fontconfig for: its GUI font, 12 pixels,
// covering every caption. The caller destroys it.
inline FcPattern* CaptionPattern() {
  static constexpr char kCaptions[] = "playclear";
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
  FcPatternAddDouble(pattern, FC_PIXEL_SIZE, 12);
  FcCharSet* characters = FcCharSetCreate();
  for (const char* c = kCaptions; *c != '\0'; ++c) FcCharSetAddChar(characters, *c);
  FcPatternAddCharSet(pattern, FC_CHARSET, characters);
  FcCharSetDestroy(characters);
  return pattern;
}

}  // namespace veskaro::bench
