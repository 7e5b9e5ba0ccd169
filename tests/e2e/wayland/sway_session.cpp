/*
 * Starts a headless sway through unshare in a user namespace, with a config written to its own
 * temporary folder, and waits for its Wayland and IPC sockets to answer, then for any faked
 * devices, then for a long-running wtype to give the seat a keyboard; the virtual pointer connects
 * last. Tools (swaymsg, wtype, grim) go through Run, which gives them the client environment and
 * reads their output back from a temporary file. Captures parse grim's PPM output into an Image,
 * moving the pointer off the picture first. The destructor ends the pointer, the keyboard and then
 * sway.
 */
#include "tests/e2e/wayland/sway_session.h"

#include <sys/wait.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "tests/support/file_text.h"
#include "tests/support/wait.h"

namespace veskaro::e2e {

namespace {

// The output's device size is the layout's times `scale`, e.g. 2048x1536 at scale 2, so its
// logical size stays 1024x768; the rule moves the program's window to the corner.
void WriteConfig(const std::filesystem::path& file, int scale) {
  std::ofstream out(file);
  out << "xwayland disable\n"
      << "output HEADLESS-1 resolution " << SwaySession::kWidth * scale << "x"
      << SwaySession::kHeight * scale << " position 0 0 scale " << scale << "\n"
      << "default_border none\n"
      << "default_floating_border none\n"
      << "for_window [app_id=\"^veskaro$\"] move position 0 0\n";
}

// A binary PPM as grim writes it: P6, width, height, 255, then RGB; taken
// at `origin` of the layout.
Image ParsePpm(const std::string& data, Point origin = {0, 0}) {
  std::istringstream in(data);
  std::string magic;
  int width = 0, height = 0, maximum = 0;
  in >> magic >> width >> height >> maximum;
  // Skips the single whitespace byte after the maximum, so the pixel bytes start exactly where the
  // reads begin.
  in.get();
  if (magic != "P6" || maximum != 255 || width <= 0 || height <= 0) {
    throw std::runtime_error("grim gave no PPM picture");
  }
  // Rows top to bottom, three bytes per pixel; too few bytes throws.
  std::vector<Rgb> pixels(static_cast<std::size_t>(width * height));
  for (Rgb& p : pixels) {
    char rgb[3];
    if (!in.read(rgb, 3)) throw std::runtime_error("grim's picture is cut short");
    p = {static_cast<std::uint8_t>(rgb[0]), static_cast<std::uint8_t>(rgb[1]),
         static_cast<std::uint8_t>(rgb[2])};
  }
  // The rect is placed at `origin`, so a captured part keeps layout coordinates.
  return Image({origin.x, origin.y, width, height}, std::move(pixels));
}

}  // namespace

SwaySession::SwaySession(int scale, FakeDevices* devices)
    : runtime_(folder_.path() / "runtime") {
  std::filesystem::create_directory(runtime_);
  // owner_all alone gives the directory mode 0700.
  std::filesystem::permissions(runtime_, std::filesystem::perms::owner_all);
  WriteConfig(folder_.path() / "config", scale);
  // Quirk: sway refuses to run as root; in a user namespace of its own it
  // is user 1000 there and still the caller outside, owning its sockets.
  Launch launch;
  launch.argv = {VESKARO_E2E_UNSHARE,
                 "--user",
                 "--map-user=1000",
                 "--map-group=1000",
                 VESKARO_E2E_SWAY,
                 "-c",
                 (folder_.path() / "config").string()};
  // The headless back-end with the pixman renderer and no libinput devices; WAYLAND_DISPLAY and
  // DISPLAY are left unset.
  launch.environment = {
      {"XDG_RUNTIME_DIR", runtime_.string()}, {"WLR_BACKENDS", "headless"},
      {"WLR_LIBINPUT_NO_DEVICES", "1"},       {"WLR_RENDERER", "pixman"},
      {"WAYLAND_DISPLAY", std::nullopt},      {"DISPLAY", std::nullopt}};
  if (devices != nullptr) {
    // The devices' variables override these by name.
    for (const auto& [name, value] : devices->CompositorEnvironment()) {
      launch.environment[name] = value;
    }
  }
  launch.errors = folder_.path() / "sway.log";
  sway_ = std::make_unique<ChildProcess>(launch);
  // Devices are waited for after the sockets, since WaitForDevices asks through ipc_; Prime comes
  // once the seat has them.
  WaitForSockets();
  if (devices != nullptr) {
    WaitForDevices();
    devices->Prime();
  }
  // The seat has a keyboard only while a virtual one exists: one waits
  // for the whole session, so that the first key finds the seat ready.
  Launch keeper;
  // wtype's -s sleeps 600000 ms, holding its virtual keyboard meanwhile.
  keeper.argv = {VESKARO_E2E_WTYPE, "-s", "600000"};
  keeper.environment = ClientEnvironment();
  keyboard_ = std::make_unique<ChildProcess>(keeper);
  // Polls get_seats until its JSON mentions "keyboard" anywhere.
  if (!WaitUntil([this] {
        return RunOk({VESKARO_E2E_SWAYMSG, "-s", ipc_.string(), "-t", "get_seats"})
                   .find("\"keyboard\"") != std::string::npos;
      })) {
    throw std::runtime_error("the seat got no keyboard from wtype");
  }
  // The pointer's range is the one output's logical size until AddOutput widens it.
  pointer_ = std::make_unique<VirtualPointer>(runtime_ / socketName_, kWidth, kHeight);
}

SwaySession::~SwaySession() {
  pointer_.reset();
  keyboard_.reset();
  sway_.reset();
}

// Quirk: a socket's file can exist before sway accepts on it: sway is
// ready once it answers on its command socket.
void SwaySession::WaitForSockets() {
  // Each poll rescans runtime_ and keeps the last match of each kind; if sway has exited, every
  // poll answers false until WaitUntil gives up.
  const bool ready = WaitUntil([this] {
    if (!sway_->Running()) return false;
    for (const auto& entry : std::filesystem::directory_iterator(runtime_)) {
      const std::string name = entry.path().filename();
      if (entry.is_socket() && name.starts_with("wayland-")) socketName_ = name;
      if (entry.is_socket() && name.starts_with("sway-ipc.")) ipc_ = entry.path();
    }
    if (socketName_.empty() || ipc_.empty()) return false;
    int code = 0;
    // Only swaymsg's exit code counts; Run throws only if it never ends.
    Run({VESKARO_E2E_SWAYMSG, "-s", ipc_.string(), "-t", "get_version"}, code);
    return code == 0;
  });
  if (!ready) {
    throw std::runtime_error("sway did not start: " +
                             FileText(folder_.path() / "sway.log"));
  }
}

void SwaySession::WaitForDevices() {
  const bool seen = WaitUntil([this] {
    const std::string inputs =
        RunOk({VESKARO_E2E_SWAYMSG, "-s", ipc_.string(), "-t", "get_inputs"});
    // Both the pen's tablet_tool and the touchscreen's touch type must show among the inputs.
    return inputs.find("\"tablet_tool\"") != std::string::npos &&
           inputs.find("\"touch\"") != std::string::npos;
  });
  if (!seen) {
    throw std::runtime_error("sway's seat got no faked pen and touchscreen: " +
                             FileText(folder_.path() / "sway.log"));
  }
}

Environment SwaySession::ClientEnvironment() const {
  return {{"XDG_RUNTIME_DIR", runtime_.string()}, {"WAYLAND_DISPLAY", socketName_}};
}

std::string SwaySession::Run(const std::vector<std::string>& argv, int& code) const {
  // Output and errors go to files in a folder that lives only for this call.
  const TempDir out;
  Launch launch;
  launch.argv = argv;
  launch.environment = ClientEnvironment();
  launch.output = out.path() / "out";
  launch.errors = out.path() / "err";
  ChildProcess tool(launch);
  const std::optional<int> status = tool.Wait(kPatience);
  if (!status) throw std::runtime_error(argv[0] + " did not end");
  // A death by signal gives 128 plus its number, e.g. 137 for SIGKILL.
  code = WIFEXITED(*status) ? WEXITSTATUS(*status) : 128 + WTERMSIG(*status);
  return FileText(out.path() / "out");
}

std::string SwaySession::RunOk(const std::vector<std::string>& argv) const {
  int code = 0;
  std::string output = Run(argv, code);
  if (code != 0)
    throw std::runtime_error(argv[0] + " failed with " + std::to_string(code));
  return output;
}

bool SwaySession::Command(const std::string& command) const {
  int code = 0;
  Run({VESKARO_E2E_SWAYMSG, "-s", ipc_.string(), command}, code);
  return code == 0;
}

void SwaySession::Keys(const std::vector<std::string>& arguments) const {
  std::vector<std::string> argv{VESKARO_E2E_WTYPE};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  RunOk(argv);
}

Image SwaySession::Capture() {
  // The pointer is parked on the layout's last pixel, (1023, 767).
  if (pointer_) pointer_->MoveTo(kWidth - 1, kHeight - 1);
  return CaptureWithPointer();
}

Image SwaySession::Capture(const Rect& area) {
  if (pointer_) pointer_->MoveTo(kWidth - 1, kHeight - 1);
  // grim's geometry form "x,y WxH", e.g. "105,57 1x1" for one pixel.
  const std::string geometry = std::to_string(area.x) + "," + std::to_string(area.y) +
                               " " + std::to_string(area.width) + "x" +
                               std::to_string(area.height);
  return ParsePpm(RunOk({VESKARO_E2E_GRIM, "-t", "ppm", "-g", geometry, "-"}),
                  {area.x, area.y});
}

Image SwaySession::CaptureWithPointer() const {
  return ParsePpm(RunOk({VESKARO_E2E_GRIM, "-t", "ppm", "-"}));
}

void SwaySession::AddOutput(int scale) {
  const std::string size =
      std::to_string(kWidth * scale) + "x" + std::to_string(kHeight * scale);
  // Both commands must succeed; the second places HEADLESS-2 at x = kWidth, right of the first,
  // sized kWidth*scale by kHeight*scale.
  if (!Command("create_output") ||
      !Command("output HEADLESS-2 resolution " + size + " position " +
               std::to_string(kWidth) + " 0 scale " + std::to_string(scale))) {
    throw std::runtime_error("sway made no second output");
  }
  // The pointer's absolute range now covers both outputs side by side, 2048x768.
  pointer_->SetLayout(2 * kWidth, kHeight);
}

Image SwaySession::CaptureOutput(int output) {
  // Output N's far corner is x = N*kWidth - 1, e.g. 2047 for output 2 and 1023 for output 1.
  if (pointer_) pointer_->MoveTo(output * kWidth - 1, kHeight - 1);
  const std::string name = "HEADLESS-" + std::to_string(output);
  return ParsePpm(RunOk({VESKARO_E2E_GRIM, "-t", "ppm", "-o", name, "-"}));
}

void SwaySession::Kill() {
  // The pointer goes first, while the compositor can still answer the roundtrip in its destructor.
  pointer_.reset();
  sway_->Kill();
  sway_->Wait(kPatience);
}

}  // namespace veskaro::e2e
