/*
 * Builds D-Bus wire messages byte by byte for the tests, in either byte order. A Body appends
 * aligned fixed-size integers, strings, signatures, variants and length-prefixed arrays into one
 * byte vector. MessageOf writes the fixed header and the header-field array into a second Body of
 * the same byte order, pads it to 8 and appends the body's bytes. Alignment is counted from the
 * start of each Body's own bytes; a body built on its own lines up correctly because the header
 * before it always ends on an 8-byte boundary.
 */
#pragma once

#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ui/linux/dbus/dbus_wire.h"

// Messages as a bus or a portal would send them, in either byte order, for
// the tests of what the program reads.
namespace veskaro::test {

class Body {
 public:
  explicit Body(bool big = false) : big_(big) {}

  // Appends zero bytes until the size is a multiple of `to`; for example, a size of 5 with Pad(4)
  // adds 3 zeros, and an already aligned size adds none.
  Body& Pad(std::size_t to) {
    while (b_.size() % to != 0) b_.push_back(0);
    return *this;
  }
  Body& Fixed(std::uint64_t v, std::size_t size) {
    Pad(size);
    for (std::size_t i = 0; i < size; ++i) {
      // Byte i of the output takes bits from the low end first in little endian and the high end
      // first in big endian, so U32(0x01020304) writes 04 03 02 01 or 01 02 03 04.
      const std::size_t shift = 8 * (big_ ? size - 1 - i : i);
      b_.push_back(static_cast<std::uint8_t>(v >> shift));
    }
    return *this;
  }
  Body& U32(std::uint32_t v) { return Fixed(v, 4); }
  // A string is its 4-aligned byte length without the terminator, then the bytes, then a NUL; "ab"
  // gives length 2, then 'a', 'b', 0.
  Body& String(std::string_view s) {
    U32(static_cast<std::uint32_t>(s.size()));
    b_.insert(b_.end(), s.begin(), s.end());
    b_.push_back(0);
    return *this;
  }
  // A signature has a one-byte length and no alignment, unlike String.
  Body& Signature(std::string_view s) {
    b_.push_back(static_cast<std::uint8_t>(s.size()));
    b_.insert(b_.end(), s.begin(), s.end());
    b_.push_back(0);
    return *this;
  }
  Body& Double(double d) { return Fixed(std::bit_cast<std::uint64_t>(d), 8); }
  // A variant of a basic type, or with `raw` written after its signature.
  Body& VariantDouble(double d) { return Signature("d").Double(d); }
  Body& VariantInt(std::int32_t i) {
    // The cast keeps the two's-complement bit pattern, so -1 is written as ff ff ff ff.
    return Signature("i").Fixed(static_cast<std::uint32_t>(i), 4);
  }
  Body& VariantString(std::string_view s) { return Signature("s").String(s); }
  // An array: its length's place, then elements; Close fills the length.
  std::size_t OpenArray(std::size_t alignment) {
    U32(0);
    // Taken after U32, so it points at the placeholder itself even when U32 had to pad first.
    const std::size_t lengthAt = b_.size() - 4;
    Pad(alignment);
    // The array length counts from after the padding to the element alignment, so the start is
    // recorded only after Pad; nested arrays push their own starts.
    starts_.push_back(b_.size());
    return lengthAt;
  }
  Body& CloseArray(std::size_t lengthAt) {
    // Measures from the innermost open array, so CloseArray must be given the lengthAt of the most
    // recent OpenArray.
    const auto length = static_cast<std::uint32_t>(b_.size() - starts_.back());
    starts_.pop_back();
    for (std::size_t i = 0; i < 4; ++i) {
      const std::size_t shift = 8 * (big_ ? 3 - i : i);
      b_[lengthAt + i] = static_cast<std::uint8_t>(length >> shift);
    }
    return *this;
  }
  const dbus::Bytes& bytes() const { return b_; }
  bool big() const { return big_; }

 private:
  bool big_;
  dbus::Bytes b_;
  std::vector<std::size_t> starts_;
};

// An empty string or a replySerial of 0 leaves that header field out of the message.
struct Header {
  dbus::Type type = dbus::Type::Return;
  std::uint32_t serial = 100, replySerial = 0;
  std::string path, interface, member, errorName, signature;
};

// The whole message: header fields, padding, the body.
inline dbus::Bytes MessageOf(const Header& h, const Body& body) {
  Body m(body.big());
  // The fixed header: byte-order mark, message type, flags 0, protocol version 1, body length,
  // serial.
  m.Fixed(body.big() ? 'B' : 'l', 1)
      .Fixed(static_cast<std::uint8_t>(h.type), 1)
      .Fixed(0, 1)
      .Fixed(1, 1)
      .U32(static_cast<std::uint32_t>(body.bytes().size()))
      .U32(h.serial);
  const std::size_t fields = m.OpenArray(8);
  // Each field is 8-aligned: its code byte, a one-letter signature, then the value; a 'g' value is
  // a signature, written with a one-byte length.
  auto text = [&](std::uint8_t code, char type, const std::string& value) {
    if (value.empty()) return;
    m.Pad(8).Fixed(code, 1).Signature(std::string(1, type));
    if (type == 'g')
      m.Signature(value);
    else
      m.String(value);
  };
  text(1, 'o', h.path);
  text(2, 's', h.interface);
  text(3, 's', h.member);
  text(4, 's', h.errorName);
  if (h.replySerial != 0) m.Pad(8).Fixed(5, 1).Signature("u").U32(h.replySerial);
  text(8, 'g', h.signature);
  m.CloseArray(fields);
  // The body begins on an 8-byte boundary, whatever the fields' lengths.
  m.Pad(8);
  dbus::Bytes out = m.bytes();
  out.insert(out.end(), body.bytes().begin(), body.bytes().end());
  return out;
}

}  // namespace veskaro::test
