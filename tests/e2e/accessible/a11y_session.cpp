#include "tests/e2e/accessible/a11y_session.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace veskaro::e2e {

namespace {

constexpr char kMarker[] = "VESKARO_PRIVATE_SESSION";

// Runs the shell command; its standard output, or throws when it fails.
std::string Run(const std::string& command) {
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) throw std::runtime_error("cannot run " + command);
  std::string out;
  char buffer[512];
  while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
    out.append(buffer, n);
  if (pclose(pipe) != 0) throw std::runtime_error("failed: " + command);
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
  while (!out.empty() && out.front() == ' ') out.erase(out.begin());
  return out;
}

// The accessibility bus's launcher outlives the session bus by a moment and
// removes its own socket folder as it goes: an entry that vanishes while the
// folder is removed only means another pass.
void RemoveRuntimeFolder(const std::string& folder) {
  std::error_code error;
  for (int pass = 0; pass < 10; ++pass) {
    std::filesystem::remove_all(folder, error);
    if (error != std::errc::no_such_file_or_directory) break;
  }
  if (error)
    std::fprintf(stderr, "cannot remove %s: %s\n", folder.c_str(),
                 error.message().c_str());
}

std::string Quoted(const std::string& s) { return "'" + s + "'"; }

constexpr char kLauncher[] =
    "dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus ";

}  // namespace

void EnterPrivateSession(int argc, char** argv) {
  if (std::getenv(kMarker) != nullptr) return;
  setenv(kMarker, "1", 1);
  // The launcher keeps its settings in memory, not in the user's files, and
  // its bus's socket in a folder of this session alone (it names the socket
  // after the display, which another session may share).
  setenv("GSETTINGS_BACKEND", "memory", 1);
  std::string runtime =
      (std::filesystem::temp_directory_path() / "veskaro-a11y-XXXXXX").string();
  if (mkdtemp(runtime.data()) == nullptr) throw std::runtime_error("no private folder");
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  std::vector<char*> args{const_cast<char*>("dbus-run-session"), const_cast<char*>("--")};
  for (int i = 0; i < argc; ++i) args.push_back(argv[i]);
  args.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    execvp(args[0], args.data());
    std::perror("dbus-run-session");
    _exit(127);
  }
  int status = 0;
  while (child > 0 && waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  RemoveRuntimeFolder(runtime);
  std::exit(child > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : 1);
}

void SetAccessibilityEnabled(bool enabled, bool screenReader) {
  Run(std::string(kLauncher) +
      "org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:" +
      (screenReader ? "ScreenReaderEnabled" : "IsEnabled") +
      " variant:boolean:" + (enabled ? "true" : "false"));
}

std::string AccessibilityBusAddress() {
  return Run(std::string(kLauncher) + "org.a11y.Bus.GetAddress");
}

pid_t AccessibilityBusProcess() {
  const std::string reply =
      Run("dbus-send --session --print-reply=literal --dest=org.freedesktop.DBus "
          "/org/freedesktop/DBus org.freedesktop.DBus.GetConnectionUnixProcessID "
          "string:org.a11y.Bus");
  const pid_t launcher = std::stoi(reply.substr(reply.find_last_of(' ') + 1));
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    std::ifstream stat(entry.path() / "stat");
    std::string pid, comm, state;
    pid_t parent = 0;
    if (stat >> pid >> comm >> state >> parent && parent == launcher &&
        comm.find("dbus") != std::string::npos) {
      return std::stoi(pid);
    }
  }
  throw std::runtime_error("the accessibility bus has no process");
}

void CallAndVanish(const std::string& busName, const std::string& path,
                   const std::string& method, const std::string& arguments) {
  static const std::string address = AccessibilityBusAddress();
  Run("dbus-send --address=" + Quoted(address) + " --dest=" + Quoted(busName) + " " +
      Quoted(path) + " " + method + " " + arguments);
}

}  // namespace veskaro::e2e
