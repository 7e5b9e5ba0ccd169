// The desktop's settings as the settings portal gives them: which values
// the program takes, how the environment overrides them, and the
// conversation with the bus that brings them, whatever the bus or the
// portal sends.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "tests/unit/dbus_builder.h"
#include "ui/linux/portal/desktop_settings.h"
#include "ui/linux/portal/settings_client.h"

// The cases name only the fields they set; the rest are empty on purpose.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace veskaro::portal {
namespace {

using test::Body;
using test::Header;
using test::MessageOf;

// The dpi1024 value of a scale factor of one, so a factor f maps to f * kUnit; for example
// TextOf(0.5) gives kUnit / 2.
constexpr std::int64_t kUnit = Scale::kBaseDpi * 1024;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

dbus::Basic Real(double d) { return {.type = "d", .real = d}; }
// Both the signed and the unsigned fields get the same bits, so the case's type signature alone
// decides which field is read; for "t" with -48 the unsigned field holds 2^64 - 48.
dbus::Basic Integer(const char* type, std::int64_t i) {
  return {.type = type, .integer = i, .unsignedInteger = static_cast<std::uint64_t>(i)};
}
dbus::Basic Text(const char* s) { return {.type = "s", .text = s}; }

// One key and value passed to TakeSetting on empty PortalValues, and the values expected
// afterwards.
struct SettingCase {
  const char* name;
  const char* key;
  dbus::Basic value;
  PortalValues expected;
};

Scale TextOf(double factor) {
  return Scale::FromDpi1024(std::llround(factor * static_cast<double>(kUnit)));
}

// The accepted values as the cases show them: a text factor only as a double from 0.5 to 10, a
// cursor size only as an integer from 1 to 256, and a cursor theme only as a non-empty string that
// is neither ".." nor contains a '/'. Every other key is ignored.
const SettingCase kSettingCases[] = {
    {"FactorOneAndAHalf", "text-scaling-factor", Real(1.5), {.textScale = TextOf(1.5)}},
    {"FactorOneAndAQuarter",
     "text-scaling-factor",
     Real(1.25),
     {.textScale = TextOf(1.25)}},
    {"FactorBelowOne", "text-scaling-factor", Real(0.8), {.textScale = TextOf(0.8)}},
    {"FactorHalfIsTheLeast",
     "text-scaling-factor",
     Real(0.5),
     {.textScale = TextOf(0.5)}},
    {"FactorBelowHalf", "text-scaling-factor", Real(0.4), {}},
    {"FactorTenIsTheLargest", "text-scaling-factor", Real(10), {.textScale = TextOf(10)}},
    {"FactorZero", "text-scaling-factor", Real(0), {}},
    {"FactorNegative", "text-scaling-factor", Real(-1.5), {}},
    {"FactorNaN", "text-scaling-factor", Real(kNaN), {}},
    {"FactorInfinite", "text-scaling-factor", Real(kInfinity), {}},
    {"FactorHundred", "text-scaling-factor", Real(100), {}},
    {"FactorTiny", "text-scaling-factor", Real(1e-300), {}},
    {"FactorAsInteger", "text-scaling-factor", Integer("i", 2), {}},
    {"FactorAsString", "text-scaling-factor", Text("1.5"), {}},
    {"SizeInt", "cursor-size", Integer("i", 48), {.cursorSize = 48}},
    {"SizeUnsigned", "cursor-size", Integer("u", 32), {.cursorSize = 32}},
    {"SizeLargest", "cursor-size", Integer("i", 256), {.cursorSize = 256}},
    {"SizeZero", "cursor-size", Integer("i", 0), {}},
    {"SizeNegative", "cursor-size", Integer("i", -24), {}},
    {"SizeHundredsTooMany", "cursor-size", Integer("i", 257), {}},
    {"SizeHuge64Bit", "cursor-size", Integer("x", std::int64_t{1} << 40), {}},
    {"SizeUnsignedWraps", "cursor-size", Integer("t", -48), {}},
    {"SizeAsDouble", "cursor-size", Real(48), {}},
    {"SizeAsString", "cursor-size", Text("48"), {}},
    {"Theme", "cursor-theme", Text("Adwaita"), {.cursorTheme = "Adwaita"}},
    {"ThemeEmpty", "cursor-theme", Text(""), {}},
    {"ThemePath", "cursor-theme", Text("../../etc"), {}},
    {"ThemeDotDot", "cursor-theme", Text(".."), {}},
    {"ThemeAsInteger", "cursor-theme", Integer("i", 3), {}},
    {"AnotherKey", "font-name", Text("Cantarell 11"), {}},
};

class PortalSettingTest : public ::testing::TestWithParam<SettingCase> {};

// Each case starts from empty values, so an empty expectation means the value was refused.
TEST_P(PortalSettingTest, TakesOnlyUsableValuesOfItsKeys) {
  PortalValues values;
  TakeSetting(GetParam().key, GetParam().value, values);
  EXPECT_EQ(values, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Values, PortalSettingTest, ::testing::ValuesIn(kSettingCases),
                         [](const auto& info) { return std::string(info.param.name); });

// TakeSetting returns whether the values changed. Taking the same value again returns false, and
// an unusable value for a key clears the value the key had before, which also counts as a change.
TEST(PortalSettingTest, AnUnusableValueTakesBackAnEarlierOne) {
  PortalValues values;
  EXPECT_TRUE(TakeSetting("text-scaling-factor", Real(1.5), values));
  EXPECT_TRUE(TakeSetting("cursor-size", Integer("i", 48), values));
  EXPECT_FALSE(TakeSetting("cursor-size", Integer("i", 48), values)) << "no change";
  EXPECT_TRUE(TakeSetting("text-scaling-factor", Real(kNaN), values));
  EXPECT_TRUE(TakeSetting("cursor-size", Integer("i", 0), values));
  EXPECT_EQ(values, PortalValues{});
}

// Null environment strings stand for unset variables; the expected choice is a theme name and a
// size.
struct CursorCase {
  const char* name;
  const char* envTheme;
  const char* envSize;
  PortalValues portal;
  CursorChoice expected;
};

// With nothing usable the choice is an empty theme and size 24. A non-empty environment variable
// wins over the portal, but a size of "0", "1000" or "32px" is ignored like an empty one.
const CursorCase kCursorCases[] = {
    {"Defaults", nullptr, nullptr, {}, {"", 24}},
    {"PortalOnly",
     nullptr,
     nullptr,
     {.cursorTheme = "Adwaita", .cursorSize = 48},
     {"Adwaita", 48}},
    {"EnvironmentWins",
     "DMZ-White",
     "32",
     {.cursorTheme = "Adwaita", .cursorSize = 48},
     {"DMZ-White", 32}},
    {"EnvironmentSizeOnly",
     nullptr,
     "32",
     {.cursorTheme = "Adwaita", .cursorSize = 48},
     {"Adwaita", 32}},
    {"EnvironmentThemeOnly", "DMZ-White", nullptr, {.cursorSize = 48}, {"DMZ-White", 48}},
    {"EmptyEnvironmentSaysNothing",
     "",
     "",
     {.cursorTheme = "Adwaita", .cursorSize = 48},
     {"Adwaita", 48}},
    {"UnusableEnvironmentSizeSaysNothing", nullptr, "0", {.cursorSize = 48}, {"", 48}},
    {"EnvironmentSizeWithJunk", nullptr, "32px", {}, {"", 24}},
    {"EnvironmentSizeTooLarge", nullptr, "1000", {}, {"", 24}},
};

class CursorChoiceTest : public ::testing::TestWithParam<CursorCase> {};

TEST_P(CursorChoiceTest, TheEnvironmentWinsWhereItSaysSomething) {
  const CursorCase& c = GetParam();
  EXPECT_EQ(ChooseCursor(c.envTheme, c.envSize, c.portal), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Choices, CursorChoiceTest, ::testing::ValuesIn(kCursorCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the conversation ---------------------------------------------------------

// What the client sent since last asked: the members it called.
std::vector<std::string> Sent(SettingsClient& client) {
  // Drops the authentication text up to and including BEGIN, then parses the rest as bus messages
  // and returns their members in order.
  dbus::Bytes& out = client.outgoing();
  // The authentication's lines come first, up to BEGIN.
  static constexpr std::string_view kBegin = "BEGIN\r\n";
  const std::string text(out.begin(), out.end());
  // Without a BEGIN the whole buffer is parsed as messages, as it is after the first call.
  if (const auto at = text.find(kBegin); at != std::string::npos)
    out.erase(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(at + kBegin.size()));
  std::vector<std::string> members;
  bool broken = false;
  while (const auto m = dbus::TakeMessage(out, broken)) members.push_back(m->member);
  EXPECT_FALSE(broken);
  // Clears what remains, so the next call sees only what was sent after this one.
  out.clear();
  return members;
}

void Feed(SettingsClient& client, const dbus::Bytes& bytes) {
  client.Received(bytes.data(), bytes.size());
}
void Feed(SettingsClient& client, std::string_view text) {
  Feed(client, dbus::Bytes(text.begin(), text.end()));
}

// A method return answering the call with serial `to`.
dbus::Bytes Reply(std::uint32_t to, std::string signature, const Body& body) {
  return MessageOf({.replySerial = to, .signature = std::move(signature)}, body);
}
// The serials the client gives its calls: Hello, two AddMatch, ReadAll.
constexpr std::uint32_t kReadAll = 4;

// An error reply to serial `to`, with a single string argument.
dbus::Bytes Error(std::uint32_t to, const char* name) {
  return MessageOf(
      {.type = dbus::Type::Error, .replySerial = to, .errorName = name, .signature = "s"},
      Body().String("no"));
}

// a{sa{sv}} with the namespace's entries written by `entries`.
template <typename Entries>
Body Settings(Entries entries, bool big = false,
              std::string_view name = kInterfaceNamespace) {
  // The outer array holds dict entries, and each entry starts on an 8-byte boundary, hence the
  // Pad(8) before each key. OpenArray returns the position its length is written to once
  // CloseArray is reached.
  Body b(big);
  const std::size_t outer = b.OpenArray(8);
  b.Pad(8).String(name);
  const std::size_t inner = b.OpenArray(8);
  entries(b);
  b.CloseArray(inner);
  b.CloseArray(outer);
  return b;
}

// A SettingChanged signal carrying a namespace, a key and the value as a double variant.
dbus::Bytes Changed(std::string_view name, std::string_view key, double factor) {
  return MessageOf({.type = dbus::Type::Signal,
                    .path = "/org/freedesktop/portal/desktop",
                    .interface = "org.freedesktop.portal.Settings",
                    .member = "SettingChanged",
                    .signature = "ssv"},
                   Body().String(name).String(key).VariantDouble(factor));
}

// The whole question goes with the authentication, at once: one round
// trip, whatever the bus answers.
SettingsClient Reading() {
  // The first 32 bytes are the single nul byte, the AUTH EXTERNAL line and BEGIN, all sent before
  // the bus has answered anything.
  SettingsClient client(1000);
  const std::string hello(client.outgoing().begin(), client.outgoing().end());
  EXPECT_EQ(hello.substr(0, 32),
            std::string(1, '\0') + "AUTH EXTERNAL 31303030\r\nBEGIN\r\n");
  // The four calls go out at once, numbered from 1, which is why the ReadAll answer is addressed
  // to serial 4.
  EXPECT_EQ(Sent(client),
            (std::vector<std::string>{"Hello", "AddMatch", "AddMatch", "ReadAll"}));
  // The bus's OK line accepts the authentication. Nothing more is sent, and nothing is settled
  // until ReadAll is answered.
  Feed(client, "OK 0123456789abcdef\r\n");
  EXPECT_EQ(Sent(client), std::vector<std::string>{});
  EXPECT_FALSE(client.settled());
  return client;
}

// The namespace's entries, including one string-array value that the parser must skip to reach the
// entries after it.
const auto kGnomeLarge = [](Body& b) {
  b.Pad(8).String("cursor-size").VariantInt(48);
  // Values of other types are read over.
  b.Pad(8).String("avatar-directories").Signature("as");
  // A string array aligns to 4, not to 8 as the dict entries do.
  const std::size_t list = b.OpenArray(4);
  b.String("/a").String("/b");
  b.CloseArray(list);
  b.Pad(8).String("text-scaling-factor").VariantDouble(1.5);
  b.Pad(8).String("cursor-theme").VariantString("Adwaita");
};

TEST(SettingsClientTest, ReadsThePortalsValuesAndHearsTheirChanges) {
  SettingsClient client = Reading();
  // One reply settles the client, but the client is not finished: it keeps listening for changes,
  // and TakeChanged reports each change once.
  Feed(client, Reply(kReadAll, "a{sa{sv}}", Settings(kGnomeLarge)));
  ASSERT_TRUE(client.settled());
  EXPECT_FALSE(client.finished());
  EXPECT_TRUE(client.TakeChanged());
  EXPECT_EQ(client.values(), (PortalValues{TextOf(1.5), "Adwaita", 48}));
  Feed(client, Changed(kInterfaceNamespace, "text-scaling-factor", 1.25));
  EXPECT_TRUE(client.TakeChanged());
  EXPECT_EQ(client.values().textScale, TextOf(1.25));
  // The right key in another namespace changes nothing.
  Feed(client, Changed("org.gnome.desktop.a11y", "text-scaling-factor", 2));
  EXPECT_FALSE(client.TakeChanged()) << "another namespace's key";
  // A NaN in a signal clears the earlier factor, just as TakeSetting does.
  Feed(client, Changed(kInterfaceNamespace, "text-scaling-factor", kNaN));
  EXPECT_TRUE(client.TakeChanged());
  EXPECT_EQ(client.values().textScale, std::nullopt) << "back to no factor";
}

// The call starts no portal: where none owns its name, the bus answers for
// it, and the conversation ends there.
TEST(SettingsClientTest, EndsWhenNoPortalOwnsItsName) {
  // Either error name, answered by the bus in the portal's place, settles and finishes the client
  // with empty values and nothing more sent.
  for (const char* name : {"org.freedesktop.DBus.Error.NameHasNoOwner",
                           "org.freedesktop.DBus.Error.ServiceUnknown"}) {
    SettingsClient client = Reading();
    Feed(client, Error(kReadAll, name));
    EXPECT_TRUE(client.settled()) << name;
    EXPECT_TRUE(client.finished()) << name;
    EXPECT_EQ(Sent(client), std::vector<std::string>{});
    EXPECT_EQ(client.values(), PortalValues{});
  }
}

TEST(SettingsClientTest, EveryByteAloneGivesTheSameValuesInEitherByteOrder) {
  for (const bool big : {false, true}) {
    SettingsClient client = Reading();
    const dbus::Bytes values = Reply(kReadAll, "a{sa{sv}}", Settings(kGnomeLarge, big));
    // Feeding one byte at a time checks that partial messages are kept until complete, in both
    // byte orders.
    for (const std::uint8_t byte : values) client.Received(&byte, 1);
    EXPECT_TRUE(client.settled()) << big;
    EXPECT_EQ(client.values(), (PortalValues{TextOf(1.5), "Adwaita", 48})) << big;
  }
}

// Whatever goes wrong, the first answer is settled and the values are the
// defaults, or what is usable of them.
struct FaultCase {
  const char* name;
  // Fed in order after Reading has authenticated and sent the calls.
  std::vector<dbus::Bytes> replies;  // after the values were asked for
  PortalValues expected;
  // Whether the client should end the conversation, as it must on bytes that are not a message.
  bool finished = false;
};

dbus::Bytes Truncated(dbus::Bytes m) {
  // The body claims an array longer than the body.
  m[m.size() - Settings(kGnomeLarge).bytes().size()] = 0xFF;
  return m;
}

// Faults in the answer still settle the client; only unparseable streams finish it.
std::vector<FaultCase> FaultCases() {
  return {
      {"AnError",
       {MessageOf({.type = dbus::Type::Error,
                   .replySerial = kReadAll,
                   .errorName = "org.freedesktop.DBus.Error.UnknownMethod",
                   .signature = "s"},
                  Body().String("no such method"))},
       {}},
      {"TheWrongSignature", {Reply(kReadAll, "a{sv}", Body().U32(0))}, {}},
      {"WrongTypesAmongRightOnes",
       {Reply(kReadAll, "a{sa{sv}}", Settings([](Body& b) {
                // Only the theme has a usable type and value, so it alone is kept.
                b.Pad(8).String("text-scaling-factor").VariantString("large");
                b.Pad(8).String("cursor-size").VariantDouble(48);
                b.Pad(8).String("cursor-theme").VariantString("Adwaita");
              }))},
       {.cursorTheme = "Adwaita"}},
      {"AbsurdValues",
       {Reply(kReadAll, "a{sa{sv}}", Settings([](Body& b) {
                b.Pad(8).String("text-scaling-factor").VariantDouble(100);
                // Both values have the right types but lie out of range, so neither is kept.
                b.Pad(8).String("cursor-size").VariantInt(-48);
              }))},
       {}},
      {"AnotherNamespaceOnly",
       {Reply(kReadAll, "a{sa{sv}}", Settings(kGnomeLarge, false, "org.example"))},
       {}},
      {"AnArrayLongerThanTheBody",
       {Truncated(Reply(kReadAll, "a{sa{sv}}", Settings(kGnomeLarge)))},
       {}},
      {"ThePortalGoneBeforeItAnswered",
       {MessageOf(
           {.type = dbus::Type::Signal,
            .path = "/org/freedesktop/DBus",
            .interface = "org.freedesktop.DBus",
            .member = "NameOwnerChanged",
            .signature = "sss"},
           Body().String("org.freedesktop.portal.Desktop").String(":1.5").String(""))},
       {}},
      {"NoMessageAtAll",
       {dbus::Bytes{'x', 'y', 'z', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
       {},
       true},
      {"AMessageClaimingGigabytes",
       {dbus::Bytes{'l', 2, 0, 1, 0xFF, 0xFF, 0xFF, 0x7F, 1, 0, 0, 0, 0, 0, 0, 0}},
       {},
       true},
  };
}

class SettingsClientFaultTest : public ::testing::TestWithParam<FaultCase> {};

// Every fault must still settle the client, so startup never waits on a broken portal.
TEST_P(SettingsClientFaultTest, SettlesAtTheDefaultsOrWhatIsUsable) {
  SettingsClient client = Reading();
  for (const dbus::Bytes& reply : GetParam().replies) Feed(client, reply);
  EXPECT_TRUE(client.settled());
  EXPECT_EQ(client.finished(), GetParam().finished);
  EXPECT_EQ(client.values(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Faults, SettingsClientFaultTest,
                         ::testing::ValuesIn(FaultCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Any one byte of the answer spoiled, whatever it makes of it: no read
// beyond what arrived (the sanitizers watch), and only usable values.
TEST(SettingsClientTest, ASpoiledByteAnywhereLeavesOnlyUsableValues) {
  // Every position of the answer is spoiled with each of three byte values, in turn, on a new
  // client each time.
  const dbus::Bytes answer = Reply(kReadAll, "a{sa{sv}}", Settings(kGnomeLarge));
  for (std::size_t at = 0; at < answer.size(); ++at) {
    for (const std::uint8_t spoiled :
         {std::uint8_t{0x00}, std::uint8_t{0x7F}, std::uint8_t{0xFF}}) {
      SettingsClient client = Reading();
      dbus::Bytes bytes = answer;
      bytes[at] = spoiled;
      Feed(client, bytes);
      const PortalValues& v = client.values();
      // Whatever the spoiled answer yields, each value that is present must lie in the range
      // TakeSetting accepts.
      if (v.textScale) {
        EXPECT_GE(v.textScale->dpi1024(), kUnit / 2) << at;
        EXPECT_LE(v.textScale->dpi1024(), 10 * kUnit) << at;
      }
      if (v.cursorSize) {
        EXPECT_TRUE(*v.cursorSize >= 1 && *v.cursorSize <= 256) << at;
      }
      if (v.cursorTheme) {
        EXPECT_FALSE(v.cursorTheme->empty()) << at;
        EXPECT_EQ(v.cursorTheme->find('/'), std::string::npos) << at;
      }
    }
  }
}

TEST(SettingsClientTest, ARefusedAuthenticationEndsIt) {
  SettingsClient client(1000);
  // Clears the authentication and calls already queued, so the final check sees only what is sent
  // after the refusal.
  client.outgoing().clear();
  // The answers to what went ahead of the refusal, were any to come.
  dbus::Bytes refusal{'R', 'E', 'J', 'E', 'C', 'T', 'E', 'D', '\r', '\n'};
  const dbus::Bytes values = Reply(kReadAll, "a{sa{sv}}", Settings(kGnomeLarge));
  refusal.insert(refusal.end(), values.begin(), values.end());
  // The refusal and a well-formed values reply arrive in one chunk, yet the client must settle,
  // finish and send nothing more.
  Feed(client, refusal);
  EXPECT_TRUE(client.settled());
  EXPECT_TRUE(client.finished());
  EXPECT_TRUE(client.outgoing().empty()) << "nothing more is sent";
}

TEST(SettingsClientTest, AClosedConnectionSettlesAtTheDefaults) {
  SettingsClient client = Reading();
  // A closed connection settles and finishes the client with empty values.
  client.Closed();
  EXPECT_TRUE(client.settled());
  EXPECT_TRUE(client.finished());
  EXPECT_EQ(client.values(), PortalValues{});
}

}  // namespace
}  // namespace veskaro::portal
