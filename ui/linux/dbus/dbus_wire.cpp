/*
 * Writes method calls in the D-Bus wire format and reads messages back off a stream of received
 * bytes. Marshal writes the body first, so its length and signature are known before the fixed
 * header and the header fields; it always writes little-endian. TakeMessage checks the 16-byte
 * fixed header and waits for the whole message. It then reads the header fields with a Cursor and
 * removes the message from the stream. Cursor reads by offsets counted from the start of its
 * buffer and checks alignment, zero padding and every length against its end.
 */
#include "ui/linux/dbus/dbus_wire.h"

#include <bit>

namespace veskaro::dbus {

namespace {

// Far more than any answer the program asks for; a peer's claim of more is
// no message of its.
constexpr std::size_t kLongestMessage = 1 << 20;
// D-Bus's own limit on nested containers.
constexpr int kDeepest = 64;

// Pads relative to the start of `b`. That matches message alignment only because the fields begin
// at offset 16 and the body at a multiple of 8.
void Pad(Bytes& b, std::size_t to) {
  while (b.size() % to != 0) b.push_back(0);
}
void PutU32(Bytes& b, std::uint32_t v) {
  Pad(b, 4);
  // Least significant byte first, matching the 'l' byte order that Marshal declares.
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void PutString(Bytes& b, std::string_view s) {
  PutU32(b, static_cast<std::uint32_t>(s.size()));
  b.insert(b.end(), s.begin(), s.end());
  b.push_back(0);
}
void PutSignature(Bytes& b, std::string_view s) {
  // A signature's length is one byte, so nothing pads before it.
  b.push_back(static_cast<std::uint8_t>(s.size()));
  b.insert(b.end(), s.begin(), s.end());
  b.push_back(0);
}

// A header field: its code, then a variant of a string type.
void PutField(Bytes& b, std::uint8_t code, char type, std::string_view value) {
  // Each header field is a struct in an array, so it starts on an 8-byte boundary.
  Pad(b, 8);
  b.push_back(code);
  PutSignature(b, std::string_view(&type, 1));
  if (type == 'g')
    PutSignature(b, value);
  else
    PutString(b, value);
}

std::uint32_t U32At(const Bytes& b, std::size_t at, bool big) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) {
    // Big-endian takes the first byte as most significant, little-endian the last.
    const std::size_t byte =
        big ? at + static_cast<std::size_t>(i) : at + 3 - static_cast<std::size_t>(i);
    v = (v << 8) | b[byte];
  }
  return v;
}

// Alignment of a value whose type starts with `code`; a byte, signature or variant needs none.
std::size_t Alignment(char code) {
  switch (code) {
    case 'n':
    case 'q':
      return 2;
    case 'b':
    case 'i':
    case 'u':
    case 'h':
    case 's':
    case 'o':
    case 'a':
      return 4;
    case 'x':
    case 't':
    case 'd':
    case '(':
    case '{':
      return 8;
    default:
      return 1;
  }
}

// Byte count of a fixed-size type, 0 for strings and containers, which IsBasic relies on.
std::size_t FixedSize(char code) {
  switch (code) {
    case 'y':
      return 1;
    case 'n':
    case 'q':
      return 2;
    case 'b':
    case 'i':
    case 'u':
    case 'h':
      return 4;
    case 'x':
    case 't':
    case 'd':
      return 8;
    default:
      return 0;
  }
}

bool IsBasic(char code) {
  return FixedSize(code) != 0 || code == 's' || code == 'o' || code == 'g';
}

// The length of the single complete type at the front of `s`; 0 when
// there is none.
std::size_t TypeLength(std::string_view s, int depth = 0) {
  // Past kDeepest levels the type counts as invalid, which bounds the recursion.
  if (s.empty() || depth > kDeepest) return 0;
  const char c = s[0];
  if (IsBasic(c) || c == 'v') return 1;
  if (c == 'a') {
    const std::size_t element = TypeLength(s.substr(1), depth + 1);
    return element == 0 ? 0 : 1 + element;
  }
  if (c == '(') {
    std::size_t at = 1;
    while (at < s.size() && s[at] != ')') {
      const std::size_t member = TypeLength(s.substr(at), depth + 1);
      if (member == 0) return 0;
      at += member;
    }
    // A struct needs at least one member and a closing ')': "(is)" gives 4, while "()" and "(i"
    // give 0.
    return at < s.size() && at > 1 ? at + 1 : 0;
  }
  if (c == '{') {
    // A dict entry is a basic key and one complete value in braces: "{sv}" gives 4, while "{vs}"
    // and "{s}" give 0.
    if (s.size() < 4 || !IsBasic(s[1])) return 0;
    const std::size_t value = TypeLength(s.substr(2), depth + 1);
    if (value == 0 || 2 + value >= s.size() || s[2 + value] != '}') return 0;
    return 3 + value;
  }
  return 0;
}

}  // namespace

Bytes Marshal(const Call& call, std::uint32_t serial) {
  Bytes body;
  std::string signature;
  for (const Argument& a : call.arguments) {
    // An array's byte length is known only after its strings are written, so a 0 goes first and
    // the count after it is patched in, little-endian.
    if (a.array) {
      signature += "as";
      PutU32(body, 0);
      const std::size_t lengthAt = body.size() - 4, start = body.size();
      for (const std::string_view s : a.strings) PutString(body, s);
      const auto length = static_cast<std::uint32_t>(body.size() - start);
      for (int i = 0; i < 4; ++i)
        body[lengthAt + static_cast<std::size_t>(i)] =
            static_cast<std::uint8_t>(length >> (8 * i));
    } else {
      signature += 's';
      // A plain argument with no string goes as the empty string.
      PutString(body, a.strings.empty() ? std::string_view{} : a.strings.front());
    }
  }
  Bytes m{'l', static_cast<std::uint8_t>(Type::MethodCall), 0x2 /* no auto-start */, 1};
  PutU32(m, static_cast<std::uint32_t>(body.size()));
  PutU32(m, serial);
  Bytes fields;
  PutField(fields, 1, 'o', call.path);
  if (!call.interface.empty()) PutField(fields, 2, 's', call.interface);
  PutField(fields, 3, 's', call.member);
  PutField(fields, 6, 's', call.destination);
  if (!signature.empty()) PutField(fields, 8, 'g', signature);
  // This length counts the fields without the padding that follows them, which Pad adds before the
  // body.
  PutU32(m, static_cast<std::uint32_t>(fields.size()));
  m.insert(m.end(), fields.begin(), fields.end());
  Pad(m, 8);
  m.insert(m.end(), body.begin(), body.end());
  return m;
}

std::optional<Message> TakeMessage(Bytes& in, bool& broken) {
  // The fixed header is 16 bytes: byte order, type, flags, version, then body length at 4, serial
  // at 8 and the fields' length at 12.
  if (in.size() < 16) return std::nullopt;
  const bool big = in[0] == 'B';
  // Any other first byte or a version other than 1 sets `broken`.
  if ((in[0] != 'l' && !big) || in[3] != 1) {
    broken = true;
    return std::nullopt;
  }
  const std::size_t fieldsLength = U32At(in, 12, big), bodyLength = U32At(in, 4, big);
  // Bounding both lengths keeps the sums below small and keeps a claimed length from holding the
  // caller waiting on a huge buffer.
  if (fieldsLength > kLongestMessage || bodyLength > kLongestMessage) {
    broken = true;
    return std::nullopt;
  }
  const std::size_t fieldsEnd = 16 + fieldsLength;
  // The body starts at the next multiple of 8: fields of 45 bytes end at 61, so the body starts at
  // 64.
  const std::size_t bodyStart = (fieldsEnd + 7) / 8 * 8;
  const std::size_t total = bodyStart + bodyLength;
  // An incomplete message leaves `in` untouched and `broken` unset, so the caller can add bytes
  // and try again.
  if (in.size() < total) return std::nullopt;

  Message m;
  m.type = static_cast<Type>(in[1]);
  m.bigEndian = big;
  m.serial = U32At(in, 8, big);
  // The header fields: an array of (code, variant) from offset 12.
  Cursor fields(in, big, 16, fieldsEnd);
  while (fields.More(fieldsEnd, true)) {
    const std::optional<std::uint8_t> code = fields.Byte();
    const std::optional<Basic> value = fields.Variant();
    if (!code || !value) break;
    const bool text = value->type == "s" || value->type == "o" || value->type == "g";
    switch (*code) {
      case 1:
        if (text) m.path = value->text;
        break;
      case 2:
        if (text) m.interface = value->text;
        break;
      case 3:
        if (text) m.member = value->text;
        break;
      case 4:
        if (text) m.errorName = value->text;
        break;
      case 5:
        // Kept only when the variant is a u, so otherwise replySerial stays 0.
        if (value->type == "u")
          m.replySerial = static_cast<std::uint32_t>(value->unsignedInteger);
        break;
      case 7:
        if (text) m.sender = value->text;
        break;
      case 8:
        if (text) m.signature = value->text;
        break;
      default:
        break;
    }
  }
  // A field that failed to read, or bytes left before fieldsEnd, make the whole stream broken.
  if (!fields.AtEnd()) {
    broken = true;
    return std::nullopt;
  }
  m.body.assign(in.begin() + static_cast<std::ptrdiff_t>(bodyStart),
                in.begin() + static_cast<std::ptrdiff_t>(total));
  in.erase(in.begin(), in.begin() + static_cast<std::ptrdiff_t>(total));
  return m;
}

// --- reading ------------------------------------------------------------------

bool Cursor::Align(std::size_t to) {
  // Rounds at_ up to a multiple of `to` from the buffer's start, within end_ and over zeros only:
  // 13 aligned to 8 gives 16.
  const std::size_t aligned = (at_ + to - 1) / to * to;
  if (!ok_ || aligned > end_) return Fail();
  for (; at_ < aligned; ++at_) {
    if (bytes_[at_] != 0) return Fail();  // padding is zeros
  }
  return true;
}

std::optional<std::uint64_t> Cursor::Fixed(std::size_t size) {
  // end_ - at_ cannot underflow, because Align succeeds only with at_ at most end_.
  if (!Align(size) || end_ - at_ < size) {
    Fail();
    return std::nullopt;
  }
  std::uint64_t v = 0;
  for (std::size_t i = 0; i < size; ++i) {
    const std::size_t byte = big_ ? at_ + i : at_ + size - 1 - i;
    v = (v << 8) | bytes_[byte];
  }
  at_ += size;
  return v;
}

std::optional<std::uint8_t> Cursor::Byte() {
  const auto v = Fixed(1);
  if (!v) return std::nullopt;
  return static_cast<std::uint8_t>(*v);
}

// A string's length (4 bytes, or 1 for a signature), its bytes and a nul.
std::optional<std::string> Cursor::Text(std::size_t lengthSize) {
  const auto length = Fixed(lengthSize);
  // The length is checked against what remains before the nul is indexed, so a claimed length past
  // the end fails.
  if (!length || end_ - at_ < *length + 1 || bytes_[at_ + *length] != 0) {
    Fail();
    return std::nullopt;
  }
  std::string s(bytes_.begin() + static_cast<std::ptrdiff_t>(at_),
                bytes_.begin() + static_cast<std::ptrdiff_t>(at_ + *length));
  if (s.find('\0') != std::string::npos) {
    Fail();
    return std::nullopt;
  }
  at_ += *length + 1;
  return s;
}

std::optional<std::string> Cursor::String() { return Text(4); }

std::optional<bool> Cursor::Boolean() {
  const auto v = Fixed(4);
  // Only 0 and 1 are booleans; any other value fails the cursor.
  if (!v || *v > 1) {
    Fail();
    return std::nullopt;
  }
  return *v == 1;
}

std::optional<std::size_t> Cursor::Array(std::size_t alignment) {
  const auto length = Fixed(4);
  // The length excludes the padding before the first element, so alignment comes before the check.
  // The end is returned in the same offsets as at_.
  if (!length || !Align(alignment) || end_ - at_ < *length) {
    Fail();
    return std::nullopt;
  }
  return at_ + *length;
}

bool Cursor::More(std::size_t end, bool entries) {
  if (!ok_ || at_ >= end) return false;
  // The padding before each dict entry is read here, and a padding failure ends the loop too.
  return !entries || Align(8);
}

std::optional<Basic> Cursor::Variant() {
  const std::optional<std::string> signature = Text(1);
  // The signature must be exactly one complete type: "i" passes, while "ii" and "a" fail.
  if (!signature || signature->empty() || TypeLength(*signature) != signature->size()) {
    Fail();
    return std::nullopt;
  }
  Basic value;
  value.type = *signature;
  const char code = (*signature)[0];
  // A fixed-size value keeps its raw bits in unsignedInteger. The signed types get their
  // sign-extended value in integer, the unsigned ones the raw value, and a double reinterprets the
  // bits.
  if (signature->size() == 1 && FixedSize(code) != 0) {
    const auto raw = Fixed(FixedSize(code));
    if (!raw) return std::nullopt;
    value.unsignedInteger = *raw;
    switch (code) {
      case 'n':
        value.integer = static_cast<std::int16_t>(*raw);
        break;
      case 'i':
        value.integer = static_cast<std::int32_t>(*raw);
        break;
      case 'x':
        value.integer = static_cast<std::int64_t>(*raw);
        break;
      case 'd':
        value.real = std::bit_cast<double>(*raw);
        break;
      default:
        value.integer = static_cast<std::int64_t>(*raw);
        break;
    }
    if (code == 'b' && *raw > 1) {
      Fail();
      return std::nullopt;
    }
    return value;
  }
  if (code == 's' || code == 'o' || code == 'g') {
    const auto text = Text(code == 'g' ? 1 : 4);
    if (!text) return std::nullopt;
    value.text = *text;
    return value;
  }
  // A container is only read over, so the cursor lands after it and the Basic keeps just the
  // signature.
  std::string_view type = *signature;
  if (!Skip(type, 1)) return std::nullopt;
  return value;
}

bool Cursor::Skip(std::string_view& type, int depth) {
  // Each false here leaves the cursor failed, so a caller need check only once.
  if (!ok_ || type.empty() || depth > kDeepest) return Fail();
  const char code = type[0];
  if (const std::size_t size = FixedSize(code); size != 0) {
    type.remove_prefix(1);
    return Fixed(size).has_value();
  }
  switch (code) {
    case 's':
    case 'o':
    case 'g':
      type.remove_prefix(1);
      return Text(code == 'g' ? 1 : 4).has_value();
    case 'v': {
      type.remove_prefix(1);
      const std::optional<std::string> inner = Text(1);
      // A nested variant's type must be one complete type; depth grows, so nesting stops at
      // kDeepest.
      if (!inner || inner->empty() || TypeLength(*inner) != inner->size()) return Fail();
      std::string_view innerType = *inner;
      return Skip(innerType, depth + 1);
    }
    case 'a': {
      // The whole array type is consumed before the elements are read, so `type` points past it
      // however the read ends.
      const std::size_t length = TypeLength(type);
      if (length == 0) return Fail();
      const std::string_view element = type.substr(1, length - 1);
      type.remove_prefix(length);
      // The array aligns to its element's first code, even when it has no elements.
      const std::optional<std::size_t> end = Array(Alignment(element[0]));
      if (!end) return false;
      while (ok_ && at_ < *end) {
        std::string_view each = element;
        if (!Skip(each, depth + 1)) return false;
      }
      // The elements must end exactly at the array's claimed end; one that runs over it fails.
      return ok_ && at_ == *end ? true : Fail();
    }
    case '(':
    case '{': {
      const std::size_t length = TypeLength(type);
      // Structs and dict entries align to 8; their members, the type between the brackets, are
      // read one complete type at a time.
      if (length == 0 || !Align(8)) return Fail();
      std::string_view members = type.substr(1, length - 2);
      type.remove_prefix(length);
      while (!members.empty()) {
        if (!Skip(members, depth + 1)) return false;
      }
      return true;
    }
    default:
      return Fail();
  }
}

}  // namespace veskaro::dbus
