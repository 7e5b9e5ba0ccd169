/*
 * Builds an XSETTINGS blob for the parser tests. Integer, String and Colour each append one record
 * to bytes_ and count it in records_. Bytes() then prepends the header: the byte-order byte,
 * padding, a serial and the record count. All multi-byte numbers go through Card, in the byte
 * order chosen at construction.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace veskaro {

// Builds the blob a settings manager publishes, in either byte order.
class Blob {
 public:
  explicit Blob(bool msbFirst) : msb_(msbFirst) {}

  Blob& Integer(const std::string& name, std::int32_t value) {
    Header(0, name);
    // A negative value keeps its two's-complement bits through the cast.
    Card(static_cast<std::uint32_t>(value), 4);
    return *this;
  }
  Blob& String(const std::string& name, const std::string& value) {
    Header(1, name);
    Card(static_cast<std::uint32_t>(value.size()), 4);
    Text(value);
    return *this;
  }
  Blob& Colour(const std::string& name) {
    Header(2, name);
    // Four 16-bit channels, each 0xFFFF.
    for (int i = 0; i < 4; ++i) Card(0xFFFF, 2);
    return *this;
  }
  std::vector<std::uint8_t> Bytes() const {
    // The header is built in a second Blob so that Card writes it in the same byte order.
    Blob head(msb_);
    head.bytes_ = {static_cast<std::uint8_t>(msb_ ? 1 : 0), 0, 0, 0};
    head.Card(7, 4);  // serial
    head.Card(records_, 4);
    head.bytes_.insert(head.bytes_.end(), bytes_.begin(), bytes_.end());
    return head.bytes_;
  }

 private:
  void Header(std::uint8_t type, const std::string& name) {
    ++records_;
    bytes_.push_back(type);
    bytes_.push_back(0);
    Card(static_cast<std::uint32_t>(name.size()), 2);
    Text(name);
    Card(0, 4);  // last-change serial
  }
  // Writes the low n bytes of v. For v = 0x0102 and n = 2, MSB first gives 01 02 and LSB first
  // gives 02 01.
  void Card(std::uint32_t v, int n) {
    for (int i = 0; i < n; ++i) {
      const int shift = 8 * (msb_ ? n - 1 - i : i);
      bytes_.push_back(static_cast<std::uint8_t>(v >> shift));
    }
  }
  // Pads the whole buffer to a multiple of 4. This lines up because a record header is 4 bytes: a
  // 13-byte name makes 17 bytes, padded to 20.
  void Text(const std::string& s) {
    bytes_.insert(bytes_.end(), s.begin(), s.end());
    while (bytes_.size() % 4 != 0) bytes_.push_back(0);
  }

  bool msb_;
  std::uint32_t records_ = 0;
  std::vector<std::uint8_t> bytes_;
};

}  // namespace veskaro
