/*
 * Wraps Xft and fontconfig for the X11 text path: OpenFontFor picks a font whose charset covers
 * the given text, TextColour allocates one Xft colour for its lifetime, Measure and FontMeasure
 * size strings, and TextPainter draws them on one drawable. A null font is tolerated throughout,
 * giving zero sizes and drawing nothing.
 */
#include "ui/x11/x11_text.h"

#include <fontconfig/fontconfig.h>

#include "ui/fontconfig/fontconfig_characters.h"

namespace veskaro::x11 {

namespace {

// The view need not end in a zero byte, so every caller passes its length alongside.
const FcChar8* Utf8(std::string_view text) {
  return reinterpret_cast<const FcChar8*>(text.data());
}

}  // namespace

FontOwner OpenFontFor(const Connection& connection, std::string_view text,
                      double pixelSize) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
  FcPatternAddDouble(pattern, FC_PIXEL_SIZE, pixelSize);
  FcCharSet* characters = CharactersOf(text);
  FcPatternAddCharSet(pattern, FC_CHARSET, characters);
  // The pattern keeps its own copy of the charset, so the local one is released at once.
  FcCharSetDestroy(characters);
  FcResult result = FcResultNoMatch;
  FcPattern* match =
      XftFontMatch(connection.display(), connection.screen(), pattern, &result);
  FcPatternDestroy(pattern);
  if (match == nullptr) return {};
  XftFont* font = XftFontOpenPattern(connection.display(), match);
  if (font == nullptr) FcPatternDestroy(match);  // opened fonts own their pattern
  return FontOwner(connection.display(), font);
}

TextColour::TextColour(const Connection& connection, std::uint32_t rgb)
    : connection_(connection) {
  XRenderColor value{};
  // Multiplying by 0x101 widens 8-bit channels to 16 bits exactly: 0xFF becomes 0xFFFF and 0x80
  // becomes 0x8080.
  value.red = static_cast<unsigned short>(((rgb >> 16) & 0xFF) * 0x101);
  value.green = static_cast<unsigned short>(((rgb >> 8) & 0xFF) * 0x101);
  value.blue = static_cast<unsigned short>((rgb & 0xFF) * 0x101);
  value.alpha = 0xFFFF;
  // Recorded so that the destructor frees the colour only when it was allocated.
  allocated_ = XftColorAllocValue(connection.display(), connection.visual(),
                                  connection.colormap(), &value, &colour_);
}

TextColour::~TextColour() {
  if (allocated_) {
    XftColorFree(connection_.display(), connection_.visual(), connection_.colormap(),
                 &colour_);
  }
}

TextSize Measure(const Connection& connection, XftFont* font, std::string_view text) {
  if (font == nullptr) return {0, 0, 0};
  XGlyphInfo extents{};
  XftTextExtentsUtf8(connection.display(), font, Utf8(text),
                     static_cast<int>(text.size()), &extents);
  // The width is the pen advance, and the ascent and descent are the font's, not the string's.
  return {extents.xOff, font->ascent, font->descent};
}

drawn::FontMetrics FontMeasure::Metrics() const {
  if (font_ == nullptr) return {0, 0, 0};
  return {font_->ascent, font_->descent, font_->height};
}

TextPainter::TextPainter(const Connection& connection, Drawable target)
    : draw_(connection.display(),
            XftDrawCreate(connection.display(), target, connection.visual(),
                          connection.colormap())) {}

void TextPainter::Draw(XftFont* font, const TextColour& colour, int x, int baseline,
                       std::string_view text) {
  if (font == nullptr || !draw_) return;
  XftDrawStringUtf8(draw_.get(), &colour.get(), font, x, baseline, Utf8(text),
                    static_cast<int>(text.size()));
}

}  // namespace veskaro::x11
