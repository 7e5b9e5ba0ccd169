/*
 * Feeds blobs built by Blob to DoubleClickSettingsFrom. Whenever a value is missing, out of range,
 * of the wrong type or unreadable, the result falls back to 400 ms and 5 pixels. Records of other
 * kinds are skipped by their lengths. A blob cut short still yields the records that end before
 * the cut.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/x11/x11_xsettings_parse.h"
#include "xsettings_blob.h"

namespace veskaro::x11 {
namespace {

TEST(XSettingsTest, DoubleClickValuesInEitherByteOrderAfterOtherRecords) {
  for (bool msb : {false, true}) {
    SCOPED_TRACE(msb ? "MSB first" : "LSB first");
    // The string and colour records come first, so the parser must step over records of both other
    // types before reaching the integers.
    const auto bytes = Blob(msb)
                           .String("Net/ThemeName", "Adwaita")
                           .Colour("Gtk/Colour")
                           .Integer("Net/DoubleClickTime", 250)
                           .Integer("Net/DoubleClickDistance", 8)
                           .Bytes();
    const DoubleClickSettings s = DoubleClickSettingsFrom(bytes);
    EXPECT_EQ(s.timeMs, 250u);
    EXPECT_EQ(s.distance, 8);
  }
}

TEST(XSettingsTest, UnusableValuesFallBackToTheDefaults) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::uint32_t timeMs;
    std::int32_t distance;
  };
  // The second record is 36 bytes: a 4-byte header, the 23-byte name padded to 24, the serial and
  // the value. Dropping 6 bytes cuts off its value and half its serial.
  const auto full = Blob(false)
                        .Integer("Net/DoubleClickTime", 1234)
                        .Integer("Net/DoubleClickDistance", 3)
                        .Bytes();
  // Cut inside the second record: the first still counts.
  const std::vector<std::uint8_t> cut(full.begin(), full.end() - 6);
  // A zero time and a negative distance each fall back on their own default, as does a string
  // record under the time's name.
  const Case cases[] = {
      {"empty", {}, 400, 5},
      {"no such names", Blob(false).Integer("Net/CursorBlink", 1).Bytes(), 400, 5},
      {"zero time, negative distance",
       Blob(true)
           .Integer("Net/DoubleClickTime", 0)
           .Integer("Net/DoubleClickDistance", -2)
           .Bytes(),
       400, 5},
      {"cut off", cut, 1234, 5},
      {"bad byte order", {7, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}, 400, 5},
      {"a string where the integer should be",
       Blob(false).String("Net/DoubleClickTime", "fast").Bytes(), 400, 5},
  };
  for (const Case& c : cases) {
    const DoubleClickSettings s = DoubleClickSettingsFrom(c.bytes);
    EXPECT_EQ(s.timeMs, c.timeMs) << c.name;
    EXPECT_EQ(s.distance, c.distance) << c.name;
  }
}

TEST(XSettingsTest, HugeCountDoesNotReadPastTheBlob) {
  auto bytes = Blob(false).Integer("Net/DoubleClickTime", 300).Bytes();
  // Bytes 8 to 11 hold the record count, after the byte-order byte, its padding and the serial.
  // The one real record must still be read.
  bytes[8] = bytes[9] = bytes[10] = bytes[11] = 0xFF;  // claims 4 billion records
  EXPECT_EQ(DoubleClickSettingsFrom(bytes).timeMs, 300u);
}

}  // namespace
}  // namespace veskaro::x11
