/*
 * Asks fontconfig for a sans-serif face at a pixel size that covers the characters of the given
 * text, and hands the best match to cairo as a font face.
 */
#include "ui/wayland/wayland_font.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

#include "ui/fontconfig/fontconfig_characters.h"

namespace veskaro::wayland {

Owned<cairo_font_face_t> OpenFontFor(std::string_view text, double pixels) {
  const Owned<FcPattern> pattern(FcPatternCreate());
  FcPatternAddString(pattern.get(), FC_FAMILY,
                     reinterpret_cast<const FcChar8*>("sans-serif"));
  FcPatternAddDouble(pattern.get(), FC_PIXEL_SIZE, pixels);
  const Owned<FcCharSet> characters(CharactersOf(text));
  FcPatternAddCharSet(pattern.get(), FC_CHARSET, characters.get());
  // The configuration's and the default substitutions fill in the pattern before matching, as
  // fontconfig's matching expects; without them user settings and defaults are ignored.
  FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  const Owned<FcPattern> match(FcFontMatch(nullptr, pattern.get(), &result));
  if (!match) return nullptr;
  // Cairo keeps its own copy of the pattern.
  return Owned<cairo_font_face_t>(cairo_ft_font_face_create_for_pattern(match.get()));
}

}  // namespace veskaro::wayland
