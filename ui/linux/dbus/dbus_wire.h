#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// D-Bus messages as bytes, the few kinds the program sends and reads, with
// no library and no socket: what a peer sends is read with every length
// and offset checked against what arrived.
namespace veskaro::dbus {

using Bytes = std::vector<std::uint8_t>;

enum class Type : std::uint8_t { MethodCall = 1, Return = 2, Error = 3, Signal = 4 };

// One argument of a call: a string, or an array of strings.
struct Argument {
  std::vector<std::string_view> strings;
  bool array = false;
};

// A method call, little-endian, without auto-start: a service that is not
// running stays so.
struct Call {
  std::string_view destination, path, interface, member;
  std::vector<Argument> arguments;
};
Bytes Marshal(const Call& call, std::uint32_t serial);

// One message as read: the header fields the program looks at, and the body.
struct Message {
  Type type{};
  bool bigEndian = false;
  std::uint32_t serial = 0;
  std::uint32_t replySerial = 0;  // 0: none
  std::string path, interface, member, errorName, sender, signature;
  Bytes body;
};

// The whole message at the front of `in`, taken off it. Nothing while it
// is incomplete; `broken` set when the front is no message at all, after
// which the stream cannot be read on.
std::optional<Message> TakeMessage(Bytes& in, bool& broken);

// A value of a basic type, as a variant carries it; a container is read
// over, and kept as its signature only.
struct Basic {
  std::string type;  // its signature
  std::int64_t integer = 0;
  std::uint64_t unsignedInteger = 0;
  double real = 0;
  std::string text;
};

// Reads a body value by value, by the types the caller expects. Once
// anything does not fit, every later read fails.
class Cursor {
 public:
  explicit Cursor(const Message& message)
      : Cursor(message.body, message.bigEndian, 0, message.body.size()) {}
  // Over bytes `at` to `end` of `bytes`, which are aligned as from its start.
  Cursor(const Bytes& bytes, bool bigEndian, std::size_t at, std::size_t end)
      : bytes_(bytes), big_(bigEndian), at_(at), end_(end) {}

  bool ok() const noexcept { return ok_; }
  bool AtEnd() const noexcept { return ok_ && at_ == end_; }
  std::optional<std::uint8_t> Byte();
  std::optional<std::string> String();
  std::optional<bool> Boolean();
  std::optional<Basic> Variant();
  // Starts an array whose elements align to `alignment`: where it ends, to
  // hand to More.
  std::optional<std::size_t> Array(std::size_t alignment);
  // Whether another element of the array that ends at `end` follows; a
  // dict entry's start is aligned to 8.
  bool More(std::size_t end, bool entries);

 private:
  bool Align(std::size_t to);
  std::optional<std::uint64_t> Fixed(std::size_t size);
  std::optional<std::string> Text(std::size_t lengthSize);
  // Reads over one value of the complete type at the front of `type`,
  // which it consumes.
  bool Skip(std::string_view& type, int depth);
  bool Fail() noexcept { return ok_ = false; }

  const Bytes& bytes_;
  bool big_;
  std::size_t at_ = 0;
  std::size_t end_;
  bool ok_ = true;
};

}  // namespace veskaro::dbus
