/*
 * Lays out and paints the fatal-error box. LayOutFatalBox turns the message lines, a scale and a
 * font's measures into device-pixel places. A FatalBox keeps that layout with the lines to paint
 * them, and dismissed() turns true after Return, Space, Esc, the OK button or a close request.
 */
#include "ui/drawn/fatal_box.h"

#include <algorithm>

#include "ui/drawn/shades.h"

namespace veskaro::drawn {

namespace {

constexpr int kMargin = 14;
constexpr int kSign = 32;  // the stop sign's diameter
constexpr int kGap = 12;
constexpr int kOkWidth = 80, kOkHeight = 26;
constexpr int kMinWidth = 200;
constexpr int kLineHeightWithoutFont = 14;
constexpr int kStroke = 3;
constexpr Rgb kSignRed = 0xD42A2A;

int WidestLine(const TextMeasure& font, const std::vector<std::string>& lines) {
  int widest = 0;
  for (const std::string& line : lines) widest = std::max(widest, font.TextWidth(line));
  return widest;
}

}  // namespace

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::string line;
  for (const char c : text) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  // A trailing line feed adds no empty line: "a\nb\n" and "a\nb" both give two lines, and an empty
  // text gives none.
  if (!line.empty()) lines.push_back(line);
  return lines;
}

FatalBoxLayout LayOutFatalBox(const Scale& scale, const std::vector<std::string>& lines,
                              const TextMeasure& font, int unit) {
  // Clamped so that `whole` never divides by zero.
  unit = std::max(unit, 1);
  // Rounds up to the next multiple of unit: with unit 2, a width of 201 becomes 202.
  const auto whole = [unit](int n) { return (n + unit - 1) / unit * unit; };
  const int margin = scale.ToDevice(kMargin), sign = scale.ToDevice(kSign),
            gap = scale.ToDevice(kGap);
  const int okWidth = scale.ToDevice(kOkWidth), okHeight = scale.ToDevice(kOkHeight);
  const FontMetrics metrics = font.Metrics();
  // A painter without a font reports zero metrics, so each line still takes a fixed logical
  // height.
  const int lineHeight = metrics.lineHeight > 0 ? metrics.lineHeight
                                                : scale.ToDevice(kLineHeightWithoutFont);
  const int width =
      whole(std::max({margin + sign + gap + WidestLine(font, lines) + margin,
                      okWidth + 2 * margin, scale.ToDevice(kMinWidth)}));
  // The sign and the text block share the rows above the OK button, so the taller of the two
  // decides. The OK button's top is counted up from the rounded bottom, so any rounding adds space
  // above it.
  const int height =
      whole(margin + std::max(sign, lineHeight * static_cast<int>(lines.size())) + gap +
            okHeight + margin);
  return {.width = width,
          .height = height,
          .sign = {margin, margin, sign, sign},
          .stroke = scale.ToDevice(kStroke),
          .arm = scale.ToDevice(kSign / 4),
          .textLeft = margin + sign + gap,
          .firstBaseline = margin + metrics.ascent,
          .lineHeight = lineHeight,
          .ok = {(width - okWidth) / 2, height - margin - okHeight, okWidth, okHeight}};
}

void FatalBox::Paint(Painter& painter) const {
  const Rect& s = layout_.sign;
  painter.FillCircle(kSignRed, s.left, s.top, s.width);
  const int cx = s.left + s.width / 2, cy = s.top + s.height / 2, arm = layout_.arm;
  painter.Line(shade::kHighlight, layout_.stroke, cx - arm, cy - arm, cx + arm, cy + arm);
  painter.Line(shade::kHighlight, layout_.stroke, cx - arm, cy + arm, cx + arm, cy - arm);
  int baseline = layout_.firstBaseline;
  for (const std::string& line : lines_) {
    // Without a font Text draws nothing, though the layout has still left room for the lines.
    painter.Text(layout_.textLeft, baseline, line);
    baseline += layout_.lineHeight;
  }
}

void FatalBox::OnKey(Key key) noexcept {
  if (key == Key::Return || key == Key::Space || key == Key::Escape) dismissed_ = true;
}

}  // namespace veskaro::drawn
