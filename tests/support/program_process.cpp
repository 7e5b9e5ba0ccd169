#include "tests/support/program_process.h"

#include <sys/wait.h>

#include "tests/support/file_text.h"

namespace veskaro::e2e {

ProgramProcess::ProgramProcess(const std::filesystem::path& program,
                               const std::string& display, Environment extra) {
  Launch launch;
  launch.argv = {program.string()};
  launch.environment = std::move(extra);
  launch.environment["DISPLAY"] = display;
  // Faults and a forced backend come only from the test that asks for them.
  for (const char* hook : {"VESKARO_FAIL_ALLOCATION", "VESKARO_FAIL_WINDOW",
                           "VESKARO_OWN_FRAME", "VESKARO_BACKEND"}) {
    launch.environment.try_emplace(hook, std::nullopt);
  }
  // Nor does the program find the compositor of the desktop the tests run
  // on, unless the test gives it one: an empty name is no compositor.
  launch.environment.try_emplace("WAYLAND_DISPLAY", "");
  launch.environment.try_emplace("WAYLAND_SOCKET", std::nullopt);
  launch.output = folder_.path() / "stdout";
  launch.errors = folder_.path() / "stderr";
  child_ = std::make_unique<ChildProcess>(launch);
}

std::optional<int> ProgramProcess::WaitForExit(std::chrono::milliseconds limit) {
  const std::optional<int> status = child_->Wait(limit);
  if (!status) return std::nullopt;
  if (WIFEXITED(*status)) return WEXITSTATUS(*status);
  return 128 + WTERMSIG(*status);
}

std::string ProgramProcess::Output() const { return FileText(folder_.path() / "stdout"); }
std::string ProgramProcess::Errors() const { return FileText(folder_.path() / "stderr"); }

}  // namespace veskaro::e2e
