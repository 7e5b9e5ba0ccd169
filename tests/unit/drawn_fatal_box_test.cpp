// The drawn fatal-error box: its lines, its layout at any scale, what
// dismisses it and what it paints.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "raster_painter.h"
#include "ui/drawn/fatal_box.h"
#include "ui/drawn/shades.h"

namespace veskaro::drawn {
namespace {

using testing::RasterPainter;
using Lines = std::vector<std::string>;

TEST(FatalBoxTest, SplitsTheTextAtLineFeeds) {
  struct Case {
    std::string_view text;
    Lines lines;
  };
  const Case cases[] = {
      {"", {}},
      {"one", {"one"}},
      {"one\n", {"one"}},
      {"\n", {""}},
      {"运行时出错!\n\n错误信息：载入启动窗口失败\n",
       {"运行时出错!", "", "错误信息：载入启动窗口失败"}},
      {"a\n\nb", {"a", "", "b"}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitLines(c.text), c.lines) << c.text;
}

// Whatever the text and the scale: the text beside the sign and inside the
// box, above the OK button, which is centred at the bottom; never narrower
// than the least width; its size whole multiples of the unit asked for.
TEST(FatalBoxTest, LayoutHoldsTheTextTheSignAndTheButton) {
  struct Case {
    const char* name;
    std::int64_t dpi;
    Lines lines;
    FontMetrics font;
    int unit = 1;
  };
  const Lines shortText{"a", "", "b"};
  const Lines longText{"运行时出错!", "", std::string(60, 'x')};
  const Case cases[] = {
      {"short at 96 DPI", 96, shortText, {10, 3, 15}},
      {"long at 96 DPI", 96, longText, {10, 3, 15}},
      {"short at 192 DPI", 192, shortText, {20, 6, 30}},
      {"long at 144 DPI", 144, longText, {15, 4, 22}},
      {"many lines", 96, Lines(12, "line"), {10, 3, 15}},
      {"no font", 120, longText, {0, 0, 0}},
      // Text widths and line heights that leave odd sizes, at buffer scales.
      {"odd width at 192 DPI, unit 2", 192, Lines{std::string(61, 'x')}, {21, 6, 31}, 2},
      {"odd height at 192 DPI, unit 2", 192, Lines(7, "line"), {21, 6, 31}, 2},
      {"odd sizes at 288 DPI, unit 3",
       288,
       Lines{std::string(61, 'x'), "a", "b", "c"},
       {31, 8, 44},
       3},
      {"no unit", 96, shortText, {10, 3, 15}, 0},
  };
  for (const Case& c : cases) {
    const Scale scale = Scale::FromDpi(c.dpi);
    const RasterPainter font(1, 1, c.font);
    const FatalBoxLayout l = LayOutFatalBox(scale, c.lines, font, c.unit);
    int widest = 0;
    for (const std::string& line : c.lines)
      widest = std::max(widest, font.TextWidth(line));
    const int margin = scale.ToDevice(14);
    EXPECT_GE(l.width, scale.ToDevice(200)) << c.name;
    EXPECT_GE(l.lineHeight, 1) << c.name;
    EXPECT_EQ(l.sign.left, margin) << c.name;
    EXPECT_EQ(l.sign.width, scale.ToDevice(32)) << c.name;
    EXPECT_GT(l.textLeft, l.sign.right()) << c.name;
    EXPECT_LE(l.textLeft + widest + margin, l.width) << c.name;
    const int textBottom =
        l.firstBaseline - c.font.ascent + l.lineHeight * static_cast<int>(c.lines.size());
    EXPECT_LE(std::max(textBottom, l.sign.bottom()), l.ok.top) << c.name;
    EXPECT_EQ(l.ok.bottom(), l.height - margin) << c.name;
    EXPECT_LE(std::abs(l.ok.left - (l.width - l.ok.right())), 1) << c.name;
    EXPECT_EQ(l.ok.width, scale.ToDevice(80)) << c.name;
    const int unit = std::max(c.unit, 1);
    EXPECT_EQ(l.width % unit, 0) << c.name;
    EXPECT_EQ(l.height % unit, 0) << c.name;
    // No more than the unit asks: less than a unit more than without one.
    const FatalBoxLayout plain = LayOutFatalBox(scale, c.lines, font);
    EXPECT_LT(l.width - plain.width, unit) << c.name;
    EXPECT_LT(l.height - plain.height, unit) << c.name;
    EXPECT_GE(l.width, plain.width) << c.name;
    EXPECT_GE(l.height, plain.height) << c.name;
  }
}

TEST(FatalBoxTest, ReturnSpaceEscOkAndTheCloseBoxDismissIt) {
  struct Case {
    const char* name;
    void (*act)(FatalBox&);
    bool dismissed;
  };
  const Case cases[] = {
      {"Return", [](FatalBox& b) { b.OnKey(Key::Return); }, true},
      {"Space", [](FatalBox& b) { b.OnKey(Key::Space); }, true},
      {"Esc", [](FatalBox& b) { b.OnKey(Key::Escape); }, true},
      {"Tab", [](FatalBox& b) { b.OnKey(Key::Tab); }, false},
      {"F1", [](FatalBox& b) { b.OnKey(Key::F1); }, false},
      {"another key", [](FatalBox& b) { b.OnKey(Key::Other); }, false},
      {"OK clicked", [](FatalBox& b) { b.OnOkClicked(); }, true},
      {"close box", [](FatalBox& b) { b.OnCloseRequest(); }, true},
  };
  for (const Case& c : cases) {
    const RasterPainter font(1, 1);
    FatalBox box(LayOutFatalBox(Scale{}, {"text"}, font), {"text"});
    ASSERT_FALSE(box.dismissed());
    c.act(box);
    EXPECT_EQ(box.dismissed(), c.dismissed) << c.name;
  }
}

// The red sign with a white cross of round-ended strokes, then each line
// one line height below the one before.
TEST(FatalBoxTest, PaintsTheSignAndEveryLine) {
  const Scale scale = Scale::FromDpi(192);
  const Lines lines{"运行时出错!", "", "错误信息：x"};
  RasterPainter measure(1, 1, {20, 6, 30});
  const FatalBoxLayout layout = LayOutFatalBox(scale, lines, measure);
  FatalBox box(layout, lines);
  RasterPainter p(layout.width, layout.height, {20, 6, 30});
  box.Paint(p);
  ASSERT_EQ(p.circles().size(), 1u);
  EXPECT_NE(p.circles()[0].colour, shade::kFace);
  EXPECT_EQ(p.circles()[0].left, layout.sign.left);
  EXPECT_EQ(p.circles()[0].diameter, layout.sign.width);
  EXPECT_EQ(p.wideLines(), (std::vector<int>{scale.ToDevice(3), scale.ToDevice(3)}));
  ASSERT_EQ(p.texts().size(), lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(p.texts()[i].text, lines[i]);
    EXPECT_EQ(p.texts()[i].x, layout.textLeft);
    EXPECT_EQ(p.texts()[i].baseline, layout.firstBaseline + 30 * static_cast<int>(i));
  }
}

}  // namespace
}  // namespace veskaro::drawn
