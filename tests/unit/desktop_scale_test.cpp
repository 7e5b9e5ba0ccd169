/*
 * Checks how the desktop's DPI is read, in 1024ths of a dot per inch. XftDpi1024 parses the
 * Xft.dpi entry out of resource text. DesktopScale tries a usable resource first, then the Xft/DPI
 * setting of an XSETTINGS blob built by Blob, then falls back to 96 dpi. Zero, negative,
 * unparseable and too-large values fall through to the next source.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ui/x11/x11_desktop_scale.h"
#include "xsettings_blob.h"

namespace veskaro::x11 {
namespace {

struct ResourceCase {
  const char* name;
  std::string text;
  // Dots per inch times 1024, or nullopt when no entry parses.
  std::optional<std::int64_t> dpi1024;
};

class XftDpiTest : public ::testing::TestWithParam<ResourceCase> {};

TEST_P(XftDpiTest, ReadsTheValue) {
  EXPECT_EQ(XftDpi1024(GetParam().text), GetParam().dpi1024) << GetParam().text;
}

// Fractions round to the nearest 1024th: 120.5 gives 120 * 1024 + 512, 96.0004 adds only 0.41 and
// rounds to 0, and 144.999... rounds up to 145. Too many digits clamp to a billion dpi, a negative
// value is returned as it stands, and only the Xft class matches, case and all.
INSTANTIATE_TEST_SUITE_P(
    Resources, XftDpiTest,
    ::testing::Values(
        ResourceCase{"Integer", "Xft.dpi:\t192\n", 192 * 1024},
        ResourceCase{"Fractional", "Xft.dpi:\t120.5\n", 120 * 1024 + 512},
        ResourceCase{"FractionRoundsToNearest1024th", "Xft.dpi: 96.0004\n", 96 * 1024},
        ResourceCase{"LongFraction", "Xft.dpi: 144.99999999999999\n", 145 * 1024},
        ResourceCase{"NoWholePart", "Xft.dpi: .5\n", 512},
        ResourceCase{"AmongOthers",
                     "*customization:\t-color\nXft.antialias:\t1\nXft.dpi:\t144\n"
                     "Xft.hintstyle:\thintslight\n",
                     144 * 1024},
        ResourceCase{"LastLineWithoutNewline", "Xft.hinting: 1\nXft.dpi: 120",
                     120 * 1024},
        ResourceCase{"LooseBinding", "Xft*dpi: 168\n", 168 * 1024},
        ResourceCase{"BlanksAround", "  Xft.dpi  :   132  \n", 132 * 1024},
        ResourceCase{"LastEntryWins", "Xft.dpi: 120\nXft.dpi: 192\n", 192 * 1024},
        ResourceCase{"Zero", "Xft.dpi: 0\n", 0},
        ResourceCase{"Negative", "Xft.dpi: -96\n", -96 * 1024},
        ResourceCase{"Huge", "Xft.dpi: 99999999999999999999999\n",
                     std::int64_t{1'000'000'000} * 1024},
        ResourceCase{"Missing", "Xft.antialias: 1\n", std::nullopt},
        ResourceCase{"Empty", "", std::nullopt},
        ResourceCase{"OtherProgramsDpi", "XTerm.dpi: 192\nxft.dpi: 192\n", std::nullopt},
        ResourceCase{"NotANumber", "Xft.dpi: big\n", std::nullopt},
        ResourceCase{"TrailingUnit", "Xft.dpi: 120dpi\n", std::nullopt},
        ResourceCase{"TwoDots", "Xft.dpi: 1.2.0\n", std::nullopt},
        ResourceCase{"Exponent", "Xft.dpi: 1e2\n", std::nullopt},
        ResourceCase{"OnlySign", "Xft.dpi: -\n", std::nullopt},
        ResourceCase{"NoValue", "Xft.dpi:\n", std::nullopt},
        ResourceCase{"NoColon", "Xft.dpi 192\n", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

struct ScaleCase {
  const char* name;
  std::string resources;
  // Already in 1024ths, as an XSETTINGS Xft/DPI value is.
  std::optional<std::int32_t> published;  // XSETTINGS Xft/DPI, when there is one
  std::int64_t dpi1024;
};

class DesktopScaleTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(DesktopScaleTest, PicksTheFirstUsableSetting) {
  // Both byte orders of the blob must give the same result.
  for (bool msb : {false, true}) {
    Blob blob(msb);
    // An unrelated setting comes first, so the reader has to step over entries to find Xft/DPI.
    blob.String("Net/ThemeName", "Adwaita");
    if (GetParam().published) blob.Integer("Xft/DPI", *GetParam().published);
    EXPECT_EQ(DesktopScale(GetParam().resources, blob.Bytes()).dpi1024(),
              GetParam().dpi1024);
  }
}

// 96 dpi, the result when no source is usable.
constexpr std::int64_t kBase = 96 * 1024;

// Either source counts only above 0 and up to 960 dpi: 960 is kept, 961 falls to the base; an
// XSETTINGS value of -1 is taken as unset.
INSTANTIATE_TEST_SUITE_P(
    Settings, DesktopScaleTest,
    ::testing::Values(
        ScaleCase{"NoSettingAtAll", "", std::nullopt, kBase},
        ScaleCase{"ResourceAlone", "Xft.dpi: 192\n", std::nullopt, 192 * 1024},
        ScaleCase{"ResourceBeforeXSettings", "Xft.dpi: 120.5\n", 192 * 1024,
                  120 * 1024 + 512},
        ScaleCase{"XSettingsAlone", "", 144 * 1024, 144 * 1024},
        ScaleCase{"XSettingsFractional", "", 168 * 1024 + 1, 168 * 1024 + 1},
        ScaleCase{"BadResourceFallsToXSettings", "Xft.dpi: big\n", 144 * 1024,
                  144 * 1024},
        ScaleCase{"ZeroResourceFallsToXSettings", "Xft.dpi: 0\n", 120 * 1024, 120 * 1024},
        ScaleCase{"ZeroResource", "Xft.dpi: 0\n", std::nullopt, kBase},
        ScaleCase{"NegativeResource", "Xft.dpi: -192\n", std::nullopt, kBase},
        ScaleCase{"AbsurdResource", "Xft.dpi: 961\n", std::nullopt, kBase},
        ScaleCase{"LargestUsable", "Xft.dpi: 960\n", std::nullopt, 960 * 1024},
        ScaleCase{"NotANumber", "Xft.dpi: twice\n", std::nullopt, kBase},
        ScaleCase{"XSettingsUnset", "", -1, kBase},
        ScaleCase{"XSettingsZero", "", 0, kBase},
        ScaleCase{"XSettingsAbsurd", "", 961 * 1024, kBase}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DesktopScaleTest, BrokenXSettingsBlobIsNoSetting) {
  // Cutting two bytes off the end leaves the last entry incomplete, so the whole blob counts as no
  // setting.
  std::vector<std::uint8_t> blob = Blob(false).Integer("Xft/DPI", 192 * 1024).Bytes();
  blob.resize(blob.size() - 2);
  EXPECT_EQ(DesktopScale("", blob), Scale{});
  EXPECT_EQ(DesktopScale("", {}), Scale{});
}

}  // namespace
}  // namespace veskaro::x11
