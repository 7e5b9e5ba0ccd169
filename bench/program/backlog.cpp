/*
 * Counts the bytes a client has left unread on its sockets. The constructor scans the client's
 * /proc fd folder and copies each socket descriptor into this process through a pidfd. Bytes sums
 * FIONREAD over those copies, and the destructor closes them.
 */
#include "backlog.h"

#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace veskaro::bench {

namespace {

// Quirk: glibc's <sys/pidfd.h> declares these without C linkage.
int PidFd(pid_t pid) { return static_cast<int>(syscall(SYS_pidfd_open, pid, 0)); }
// pidfd_getfd returns a new descriptor in this process that refers to the same open socket as the
// client's fd.
int FdOf(int pidfd, int fd) {
  return static_cast<int>(syscall(SYS_pidfd_getfd, pidfd, fd, 0));
}

}  // namespace

Backlog::Backlog(pid_t client) {
  const int pidfd = PidFd(client);
  if (pidfd < 0) throw std::runtime_error("no pidfd for the client");
  const std::filesystem::path folder = "/proc/" + std::to_string(client) + "/fd";
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::error_code error;
    const std::string target = std::filesystem::read_symlink(entry.path(), error);
    // Entries whose link cannot be read, such as one closed during the scan, or that are not
    // sockets are skipped.
    if (error || !target.starts_with("socket:")) continue;
    const int fd = FdOf(pidfd, std::stoi(entry.path().filename()));
    // A copy that fails is skipped; only an empty set makes the constructor throw.
    if (fd >= 0) sockets_.push_back(fd);
  }
  // The copies stay open after the pidfd is closed.
  close(pidfd);
  if (sockets_.empty()) throw std::runtime_error("the client's sockets are out of reach");
}

Backlog::~Backlog() {
  for (const int fd : sockets_) close(fd);
}

long Backlog::Bytes() const {
  long total = 0;
  for (const int fd : sockets_) {
    int unread = 0;
    // A socket whose ioctl fails adds nothing to the total.
    if (ioctl(fd, FIONREAD, &unread) == 0) total += unread;
  }
  return total;
}

}  // namespace veskaro::bench
