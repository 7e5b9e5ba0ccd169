/*
 * Fakes a pen display and a touchscreen for a compositor. For each device it writes a udev
 * database entry, an umockdev description of the device and its input parent, and a recording of
 * the evdev ioctl answers, then loads them into one umockdev testbed. After that, each method
 * writes one frame, built by Frame from Ev events, straight to a faked node, with positions turned
 * from layout pixels into device units by Unit. The constructor also writes a libinput quirks
 * file. CompositorEnvironment passes the testbed root, the preload libraries and the quirks folder
 * to a compositor started after construction.
 */
#include "tests/e2e/wayland/fake_devices.h"

#include <linux/input-event-codes.h>
#include <linux/input.h>
#include <sys/stat.h>
#include <time.h>
#include <umockdev.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace veskaro::e2e {

namespace {

// Device units in a logical pixel of the layout.
constexpr int kUnits = 25;
// Every frame of a pen that tells its serial keeps one tool (as a Wacom).
constexpr int kPenSerial = 0x5e71a1;
constexpr const char* kPenNode = "/dev/input/event50";
constexpr const char* kTouchNode = "/dev/input/event51";
constexpr const char* kPenName = "Veskaro Test Pen Display";

// One absolute axis: its minimum is always 0, and resolution is in units per millimetre (0 when
// unknown).
struct AbsAxis {
  int code, maximum, resolution;
};

// Everything both the ioctl recording and the udev record are made from, so the two always agree.
struct DeviceSpec {
  std::string name;
  int number;  // eventN, inputN; its minor is 64 + N
  int product;
  std::vector<int> keys;
  std::vector<AbsAxis> axes;
  std::vector<int> misc;
  std::string udevType;
  int slots;  // multitouch slots, 0 for none
};

// Two upper-case hex digits per byte, high nibble first; for example, the byte 0xA5 becomes "A5".
std::string Hex(const std::vector<std::uint8_t>& bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (const std::uint8_t b : bytes) {
    text += kDigits[b >> 4];
    text += kDigits[b & 15];
  }
  return text;
}

// Code c sets bit c % 8 of byte c / 8, so every code must be below bytes * 8; for example,
// BTN_TOUCH (330) sets bit 2 of byte 41.
std::vector<std::uint8_t> Bits(std::size_t bytes, const std::vector<int>& codes) {
  std::vector<std::uint8_t> bits(bytes);
  for (const int c : codes) bits[static_cast<std::size_t>(c / 8)] |= 1 << (c % 8);
  return bits;
}

template <typename T>
void Put(std::vector<std::uint8_t>& out, T value) {
  // Copies the value's bytes in host byte order, which is how the kernel hands ioctl structures
  // back.
  const auto* p = reinterpret_cast<const std::uint8_t*>(&value);
  out.insert(out.end(), p, p + sizeof value);
}

// The kernel's form in sysfs: longs in hex, the highest first.
std::string SysfsBits(std::size_t bytes, const std::vector<int>& codes) {
  const std::vector<std::uint8_t> bits = Bits(bytes, codes);
  std::vector<std::uint64_t> longs;
  // Packs the bytes into little-endian 64-bit words, the lowest word first.
  for (std::size_t i = 0; i < bits.size(); i += 8) {
    std::uint64_t word = 0;
    for (std::size_t j = 0; j < 8 && i + j < bits.size(); ++j) {
      word |= std::uint64_t{bits[i + j]} << (8 * j);
    }
    longs.push_back(word);
  }
  while (longs.size() > 1 && longs.back() == 0) longs.pop_back();
  std::ostringstream text;
  text << std::hex;
  for (auto it = longs.rbegin(); it != longs.rend(); ++it) {
    if (it != longs.rbegin()) text << ' ';
    text << *it;
  }
  return text.str();
}

std::vector<int> EventTypes(const DeviceSpec& d) {
  std::vector<int> types{EV_SYN, EV_KEY, EV_ABS};
  if (!d.misc.empty()) types.push_back(EV_MSC);
  return types;
}

std::vector<int> AxisCodes(const DeviceSpec& d) {
  std::vector<int> codes;
  for (const AbsAxis& a : d.axes) codes.push_back(a.code);
  return codes;
}

// The answers to the EVIOCG* questions libevdev asks, in umockdev's
// record format, with the sizes libevdev 1.13 asks them with.
std::string IoctlRecord(const DeviceSpec& d) {
  std::ostringstream out;
  // The name goes out padded with zeros to the 255 bytes asked for, but its recorded length is the
  // name plus its NUL.
  std::vector<std::uint8_t> name(d.name.begin(), d.name.end());
  name.push_back(0);
  const std::size_t nameSize = name.size();
  name.resize(255);
  out << "EVIOCGNAME(0) " << nameSize << ' ' << Hex(name) << '\n';
  out << "EVIOCGPHYS(0) 1 " << Hex(std::vector<std::uint8_t>(255)) << '\n';
  out << "EVIOCGUNIQ(0) 1 " << Hex(std::vector<std::uint8_t>(255)) << '\n';
  std::vector<std::uint8_t> id;
  for (const std::uint16_t v :
       {std::uint16_t{BUS_USB}, std::uint16_t{0x1234},
        static_cast<std::uint16_t>(d.product), std::uint16_t{1}}) {
    Put(id, v);
  }
  out << "EVIOCGID 0 " << Hex(id) << '\n';
  std::vector<std::uint8_t> version;
  Put(version, std::int32_t{0x010001});
  out << "EVIOCGVERSION 0 " << Hex(version) << '\n';
  out << "EVIOCGPROP(0) 8 " << Hex(Bits(8, {INPUT_PROP_DIRECT})) << '\n';
  out << "EVIOCGBIT(0) 8 " << Hex(Bits(8, EventTypes(d))) << '\n';
  // The map iterates in ascending type order, so the EVIOCGBIT lines come in code order, and types
  // the device lacks still get an all-zero answer.
  const std::map<int, std::size_t> sizes{{EV_KEY, 96}, {EV_REL, 8}, {EV_ABS, 8},
                                         {EV_MSC, 8},  {EV_SW, 8},  {EV_LED, 8},
                                         {EV_SND, 8},  {EV_FF, 16}};
  for (const auto& [type, size] : sizes) {
    const std::vector<int> codes = type == EV_KEY   ? d.keys
                                   : type == EV_ABS ? AxisCodes(d)
                                   : type == EV_MSC ? d.misc
                                                    : std::vector<int>{};
    out << "EVIOCGBIT(" << type << ") " << size << ' ' << Hex(Bits(size, codes)) << '\n';
  }
  out << "EVIOCGKEY(0) 96 " << Hex(std::vector<std::uint8_t>(96)) << '\n';
  out << "EVIOCGLED(0) 8 " << Hex(std::vector<std::uint8_t>(8)) << '\n';
  out << "EVIOCGSW(0) 8 " << Hex(std::vector<std::uint8_t>(8)) << '\n';
  for (const AbsAxis& a : d.axes) {
    std::vector<std::uint8_t> info;
    // The six fields of struct input_absinfo in order: value, minimum, maximum, fuzz, flat,
    // resolution.
    for (const std::int32_t v : {0, 0, a.maximum, 0, 0, a.resolution}) Put(info, v);
    out << "EVIOCGABS(" << a.code << ") 0 " << Hex(info) << '\n';
  }
  // Asked axis by axis, in the order of their codes; umockdev answers
  // questions of one name in the order recorded.
  for (const AbsAxis& a : d.axes) {
    // Only the multitouch axes after ABS_MT_SLOT have per-slot values, and only a device with
    // slots is asked for them.
    if (d.slots == 0 || a.code <= ABS_MT_SLOT) continue;
    std::vector<std::uint8_t> slots;
    // Each answer starts with the axis code, followed by one value per slot. A tracking id of -1
    // marks every slot as empty at start.
    Put(slots, static_cast<std::uint32_t>(a.code));
    for (int i = 0; i < d.slots; ++i) {
      Put(slots, std::int32_t{a.code == ABS_MT_TRACKING_ID ? -1 : 0});
    }
    out << "EVIOCGMTSLOTS(0) 0 " << Hex(slots) << '\n';
  }
  return out.str();
}

// The device and its input parent as umockdev describes them, with the
// properties udev would give them.
std::string UdevRecord(const DeviceSpec& d) {
  const std::string n = std::to_string(d.number);
  // The minor comes from the device number: event51 gives minor 115.
  const std::string minor = std::to_string(64 + d.number);
  const std::string abs = SysfsBits(8, AxisCodes(d)), key = SysfsBits(96, d.keys),
                    prop = SysfsBits(8, {INPUT_PROP_DIRECT}),
                    ev = SysfsBits(8, EventTypes(d));
  std::ostringstream product;
  // The bus, vendor, product and version in hex, separated by slashes, matching the id attributes
  // written below.
  product << "3/1234/" << std::hex << d.product << "/1";
  std::ostringstream out;
  // Two records: the event node with its udev properties, then the inputN parent that the device
  // link points to, with the capability bitmaps in the sysfs form.
  out << "P: /devices/virtual/input/input" << n << "/event" << n << '\n'
      << "N: input/event" << n << '\n'
      << "E: DEVNAME=/dev/input/event" << n << '\n'
      << "E: ID_INPUT=1\n"
      << "E: " << d.udevType << "=1\n"
      << "E: ID_SERIAL=noserial\n"
      << "E: MAJOR=13\n"
      << "E: MINOR=" << minor << '\n'
      << "E: SUBSYSTEM=input\n"
      << "A: dev=13:" << minor << '\n'
      << "L: device=../../input" << n << "\n\n"
      << "P: /devices/virtual/input/input" << n << '\n'
      << "E: ABS=" << abs << '\n'
      << "E: EV=" << ev << '\n'
      << "E: ID_INPUT=1\n"
      << "E: " << d.udevType << "=1\n"
      << "E: KEY=" << key << '\n'
      << "E: NAME=\"" << d.name << "\"\n"
      << "E: PRODUCT=" << product.str() << '\n'
      << "E: PROP=" << prop << '\n'
      << "E: SUBSYSTEM=input\n"
      << "E: TAGS=:seat:\n"
      << "A: name=" << d.name << '\n'
      << "A: phys=\nA: uniq=\n"
      << "A: properties=" << prop << '\n'
      << "A: capabilities/abs=" << abs << '\n'
      << "A: capabilities/ev=" << ev << '\n'
      << "A: capabilities/key=" << key << '\n'
      << "A: id/bustype=0003\nA: id/vendor=1234\n"
      << "A: id/product=" << std::hex << d.product << std::dec << '\n'
      << "A: id/version=0001\n\n";
  return out.str();
}

void WriteFile(const std::filesystem::path& file, const std::string& text) {
  std::ofstream out(file);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

// Quirk: with no udevd, libudev calls a device without an entry in udev's
// database uninitialised, and libinput skips it; the entry has to be where
// libudev looks, which only root may write.
void EnterInUdevDatabase(int number) {
  const std::filesystem::path folder = "/run/udev/data";
  std::error_code error;
  // A failure to create the folder is not reported here; it shows up when the entry cannot be
  // written.
  std::filesystem::create_directories(folder, error);
  // The entry is named after the character device's major and minor, so it matches the node
  // UdevRecord describes.
  const std::filesystem::path entry = folder / ("c13:" + std::to_string(64 + number));
  std::ofstream out(entry);
  out << "I:1\nE:ID_INPUT=1\nG:seat\nQ:seat\nV:1\n";
  if (!out) {
    throw std::runtime_error("cannot write " + entry.string() +
                             ": the faked devices need root for udev's database");
  }
}

// The centre of a pixel's 25 units: pixel 10 covers units 250 to 274 and gives 262.
int Unit(int pixel) { return pixel * kUnits + kUnits / 2; }

}  // namespace

// Holds the testbed reference and drops it on destruction. Keeping it out of the header keeps
// umockdev.h out of the header too.
struct FakeDevices::Testbed {
  UMockdevTestbed* bed = nullptr;
  ~Testbed() {
    if (bed != nullptr) g_object_unref(bed);
  }
};

namespace {

// One frame of events, closed by a report, stamped with the monotonic
// clock as the kernel stamps them.
std::vector<unsigned char> Frame(std::initializer_list<input_event> events) {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  std::vector<input_event> frame(events);
  // The closing SYN_REPORT makes the events one frame. Every event, the report included, gets the
  // same time stamp.
  frame.push_back({{}, EV_SYN, SYN_REPORT, 0});
  for (input_event& e : frame) {
    e.input_event_sec = now.tv_sec;
    e.input_event_usec = now.tv_nsec / 1000;
  }
  const auto* bytes = reinterpret_cast<const unsigned char*>(frame.data());
  return {bytes, bytes + frame.size() * sizeof(input_event)};
}

// The time stays zero; Frame stamps it.
input_event Ev(int type, int code, int value) {
  return {{}, static_cast<std::uint16_t>(type), static_cast<std::uint16_t>(code), value};
}

}  // namespace

FakeDevices::FakeDevices(int width, int height) : testbed_(std::make_unique<Testbed>()) {
  // Units run from 0 to width * 25 - 1, so each pixel has 25 of them; a width of 4 gives a maximum
  // of 99.
  const int xMax = width * kUnits - 1, yMax = height * kUnits - 1;
  const DeviceSpec pen{
      kPenName,
      50,
      0x5678,
      {BTN_TOOL_PEN, BTN_TOOL_RUBBER, BTN_TOUCH, BTN_STYLUS, BTN_STYLUS2},
      {{ABS_X, xMax, 100}, {ABS_Y, yMax, 100}, {ABS_PRESSURE, 4095, 0}},
      {MSC_SERIAL},
      "ID_INPUT_TABLET",
      0};
  // Ten slots, matching the ABS_MT_SLOT maximum of 9. The single-touch X and Y axes are there as
  // well, because the touch methods send both kinds.
  const DeviceSpec touch{"Veskaro Test Touchscreen",
                         51,
                         0x5679,
                         {BTN_TOUCH},
                         {{ABS_X, xMax, 100},
                          {ABS_Y, yMax, 100},
                          {ABS_MT_SLOT, 9, 0},
                          {ABS_MT_POSITION_X, xMax, 100},
                          {ABS_MT_POSITION_Y, yMax, 100},
                          {ABS_MT_TRACKING_ID, 65535, 0}},
                         {},
                         "ID_INPUT_TOUCHSCREEN",
                         10};
  testbed_->bed = umockdev_testbed_new();
  for (const auto& [device, node] :
       {std::pair{&pen, kPenNode}, std::pair{&touch, kTouchNode}}) {
    EnterInUdevDatabase(device->number);
    GError* error = nullptr;
    // Each device's recording gets its own file, named after its udev type, and the two types
    // differ.
    const std::filesystem::path ioctls = folder_.path() / (device->udevType + ".ioctl");
    WriteFile(ioctls, IoctlRecord(*device));
    // Both steps go into one condition, so whichever fails first stops the loop, and its GError is
    // turned into the exception's reason.
    if (!umockdev_testbed_add_from_string(testbed_->bed, UdevRecord(*device).c_str(),
                                          &error) ||
        !umockdev_testbed_load_ioctl(testbed_->bed, node, ioctls.c_str(), &error)) {
      const std::string why = error != nullptr ? error->message : "no reason given";
      if (error != nullptr) g_error_free(error);
      throw std::runtime_error("umockdev did not take " + device->name + ": " + why);
    }
  }
  // These descriptors write events into the faked nodes, where a reader of the device finds them.
  pen_ = umockdev_testbed_get_dev_fd(testbed_->bed, kPenNode);
  touch_ = umockdev_testbed_get_dev_fd(testbed_->bed, kTouchNode);
  if (pen_ < 0 || touch_ < 0)
    throw std::runtime_error("umockdev gave no device to write");
  // Exact pen positions: libinput smooths an unknown tablet's otherwise.
  std::filesystem::create_directory(folder_.path() / "quirks");
  WriteFile(folder_.path() / "quirks" / "99-veskaro-test.quirks",
            std::string("[Veskaro test pen]\nMatchName=") + kPenName +
                "\nAttrTabletSmoothing=0\n");
}

FakeDevices::~FakeDevices() = default;

void FakeDevices::Write(int fd, const std::vector<unsigned char>& bytes) {
  // A short write counts as a failure too, since it would cut a frame apart.
  const auto size = static_cast<ssize_t>(bytes.size());
  if (write(fd, bytes.data(), bytes.size()) != size) {
    throw std::runtime_error("a faked device took no events");
  }
}

Environment FakeDevices::CompositorEnvironment() const {
  // The returned string is owned by the caller, so it is copied and then freed.
  char* root = umockdev_testbed_get_root_dir(testbed_->bed);
  const std::string rootDir = root;
  g_free(root);
  // The compositor reads the devices through umockdev's preload, takes seat access from the noop
  // backend, reads the quirks written by the constructor, and pairs a headless output with
  // libinput input.
  return {{"UMOCKDEV_DIR", rootDir},
          {"LD_PRELOAD",
           std::string("libumockdev-preload.so.0 ") + VESKARO_E2E_UMOCKDEV_SHIM},
          {"LIBSEAT_BACKEND", "noop"},
          {"LIBINPUT_QUIRKS_DIR", (folder_.path() / "quirks").string()},
          {"WLR_BACKENDS", "headless,libinput"},
          {"WLR_LIBINPUT_NO_DEVICES", std::nullopt}};
}

void FakeDevices::Prime() {
  // A pen comes in at device position (10, 10) and leaves again, both with the same serial, so
  // libinput has seen one pen come and go.
  Write(pen_, Frame({Ev(EV_KEY, BTN_TOOL_PEN, 1), Ev(EV_ABS, ABS_X, 10),
                     Ev(EV_ABS, ABS_Y, 10), Ev(EV_MSC, MSC_SERIAL, kPenSerial)}));
  Write(pen_, Frame({Ev(EV_KEY, BTN_TOOL_PEN, 0), Ev(EV_MSC, MSC_SERIAL, kPenSerial)}));
}

void FakeDevices::PenIn(Point at) {
  // Pressure 0 with BTN_TOUCH unset: the pen hovers at the point.
  Write(pen_, Frame({Ev(EV_KEY, BTN_TOOL_PEN, 1), Ev(EV_ABS, ABS_X, Unit(at.x)),
                     Ev(EV_ABS, ABS_Y, Unit(at.y)), Ev(EV_ABS, ABS_PRESSURE, 0),
                     Ev(EV_MSC, MSC_SERIAL, kPenSerial)}));
}

void FakeDevices::PenDown() {
  // Half of the 4095 maximum pressure, together with BTN_TOUCH, makes the contact.
  Write(pen_, Frame({Ev(EV_ABS, ABS_PRESSURE, 2048), Ev(EV_KEY, BTN_TOUCH, 1),
                     Ev(EV_MSC, MSC_SERIAL, kPenSerial)}));
}

void FakeDevices::PenMove(Point at) {
  Write(pen_, Frame({Ev(EV_ABS, ABS_X, Unit(at.x)), Ev(EV_ABS, ABS_Y, Unit(at.y)),
                     Ev(EV_MSC, MSC_SERIAL, kPenSerial)}));
}

void FakeDevices::PenUp() {
  // Contact ends, but the pen stays in proximity until PenOut.
  Write(pen_, Frame({Ev(EV_ABS, ABS_PRESSURE, 0), Ev(EV_KEY, BTN_TOUCH, 0),
                     Ev(EV_MSC, MSC_SERIAL, kPenSerial)}));
}

void FakeDevices::PenOut() {
  Write(pen_, Frame({Ev(EV_KEY, BTN_TOOL_PEN, 0), Ev(EV_MSC, MSC_SERIAL, kPenSerial)}));
}

void FakeDevices::TouchDown(int slot, Point at) {
  Write(touch_,
        Frame({Ev(EV_ABS, ABS_MT_SLOT, slot), Ev(EV_ABS, ABS_MT_TRACKING_ID, ++tracking_),
               Ev(EV_ABS, ABS_MT_POSITION_X, Unit(at.x)),
               Ev(EV_ABS, ABS_MT_POSITION_Y, Unit(at.y)), Ev(EV_KEY, BTN_TOUCH, 1),
               Ev(EV_ABS, ABS_X, Unit(at.x)), Ev(EV_ABS, ABS_Y, Unit(at.y))}));
}

void FakeDevices::TouchMove(int slot, Point at) {
  Write(touch_,
        Frame({Ev(EV_ABS, ABS_MT_SLOT, slot), Ev(EV_ABS, ABS_MT_POSITION_X, Unit(at.x)),
               Ev(EV_ABS, ABS_MT_POSITION_Y, Unit(at.y)), Ev(EV_ABS, ABS_X, Unit(at.x)),
               Ev(EV_ABS, ABS_Y, Unit(at.y))}));
}

void FakeDevices::TouchUp(int slot) {
  // A tracking id of -1 frees the slot. BTN_TOUCH 0 assumes no other slot still has a contact.
  Write(touch_, Frame({Ev(EV_ABS, ABS_MT_SLOT, slot), Ev(EV_ABS, ABS_MT_TRACKING_ID, -1),
                       Ev(EV_KEY, BTN_TOUCH, 0)}));
}

}  // namespace veskaro::e2e
