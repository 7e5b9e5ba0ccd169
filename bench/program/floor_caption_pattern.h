#pragma once

#include <fontconfig/fontconfig.h>

#include "floor_look.h"

namespace veskaro::bench {

// The pattern the program asks fontconfig for: its GUI font at its size,
// covering every caption. The caller destroys it.
inline FcPattern* CaptionPattern() {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
  FcPatternAddDouble(pattern, FC_PIXEL_SIZE, kFloorTextPixels);
  FcCharSet* characters = FcCharSetCreate();
  for (const char* c = kFloorCaptions; *c != '\0'; ++c) FcCharSetAddChar(characters, *c);
  FcPatternAddCharSet(pattern, FC_CHARSET, characters);
  FcCharSetDestroy(characters);
  return pattern;
}

}  // namespace veskaro::bench
