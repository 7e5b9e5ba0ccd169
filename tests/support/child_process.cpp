/*
 * Starts a test program with fork and execve, stdin from /dev/null and output and errors sent to
 * files, then waits for it, signals and reaps it. Arguments, environment and pointer arrays are
 * all built before fork, so the child allocates nothing. Wait polls waitpid and caches the status,
 * so later Running, Terminate and Kill calls neither wait again nor signal a reaped pid.
 */
#include "tests/support/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace veskaro::e2e {

namespace {

// Inherited variables named in changes are dropped, then only changes with a value are added, so a
// change without one removes a variable: changes A=1 and B unset turn A=0, B=2, C=3 into C=3, A=1.
std::vector<std::string> MergedEnvironment(const Environment& changes) {
  std::vector<std::string> merged;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string variable(*entry);
    const std::string name = variable.substr(0, variable.find('='));
    if (changes.count(name) == 0) merged.push_back(variable);
  }
  for (const auto& [name, value] : changes) {
    if (value) merged.push_back(name + "=" + *value);
  }
  return merged;
}

// The pointers point into strings, which must outlive the result and stay unresized; the trailing
// null ends the array as execve requires.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

// In the child: only async-signal-safe calls until exec.
[[noreturn]] void BecomeChild(char* const* argv, char* const* envp, const char* output,
                              const char* errors, int keepOpen, bool ownSession) {
  // Code 126 marks a failed setup and 127 a failed exec.
  if (ownSession && setsid() < 0) _exit(126);
  const int in = open("/dev/null", O_RDONLY);
  const int out = open(output, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // One descriptor serves both when the paths are equal, so two truncating opens don't overwrite
  // each other.
  const int err = strcmp(output, errors) == 0
                      ? out
                      : open(errors, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (in < 0 || out < 0 || err < 0) _exit(126);
  dup2(in, 0);
  dup2(out, 1);
  dup2(err, 2);
  // Every other descriptor of the test closes, so no pipe stays held open.
  for (int fd = 3; fd < 1024; ++fd) {
    if (fd != keepOpen) close(fd);
  }
  execve(argv[0], argv, envp);
  _exit(127);
}

}  // namespace

ChildProcess::ChildProcess(const Launch& launch) : ownSession_(launch.ownSession) {
  std::vector<std::string> argv = launch.argv;
  std::vector<std::string> env = MergedEnvironment(launch.environment);
  const std::vector<char*> argvPointers = Pointers(argv);
  const std::vector<char*> envPointers = Pointers(env);
  // Copied before fork so the child only reads memory that already exists.
  const std::string output = launch.output, errors = launch.errors;
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed: " + std::string(strerror(errno)));
  if (pid_ == 0) {
    BecomeChild(argvPointers.data(), envPointers.data(), output.c_str(), errors.c_str(),
                launch.keepOpen, launch.ownSession);
  }
}

ChildProcess::~ChildProcess() {
  Terminate();
  // SIGTERM gets five seconds; then SIGKILL and a second five-second wait whose result is not
  // checked.
  if (!Wait(std::chrono::seconds(5))) {
    Signal(SIGKILL);
    Wait(std::chrono::seconds(5));
  }
}

std::optional<int> ChildProcess::Wait(std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  // With status_ already set the loop is skipped; EINTR retries, while any other waitpid error or
  // the deadline ends the wait with no status.
  while (!status_) {
    int status = 0;
    const pid_t ended = waitpid(pid_, &status, WNOHANG);
    if (ended == pid_) {
      status_ = status;
    } else if (ended < 0 && errno != EINTR) {
      break;
    } else if (std::chrono::steady_clock::now() >= deadline) {
      break;
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  return status_;
}

// A zero limit makes one waitpid check without sleeping.
bool ChildProcess::Running() { return !Wait(std::chrono::milliseconds(0)); }

void ChildProcess::Terminate() {
  if (Running()) Signal(SIGTERM);
}

void ChildProcess::Kill() {
  if (Running()) Signal(SIGKILL);
}

// A session's leader leads its process group too: the group's id is its pid.
// Until the child has called setsid there is no such group, only the child.
void ChildProcess::Signal(int signal) {
  // Signals the pid alone when the child has no session of its own or the group signal fails.
  if (!ownSession_ || kill(-pid_, signal) != 0) kill(pid_, signal);
}

}  // namespace veskaro::e2e
