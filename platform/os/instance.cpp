/*
 * Keeps one owner per instance name through an flock on a lock file, and lets later processes ask
 * that owner to raise its window with a one-byte datagram. ClaimInstance takes the lock and then
 * binds a socket beside it, AskOwnerToRaise works out the same path and sends there, and
 * TakeRaiseRequest polls without waiting. Both sides must therefore resolve the same folder and
 * pass the same name. Descriptors and the test folder share one state object under a mutex.
 */
#include "platform/os/instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace platform {
namespace {

struct Owner {
  std::mutex mutex;
  std::string folderOverride;
  std::vector<int> lockFds;  // kept open for the life of the process
  int socketFd = -1;
};

Owner& State() {
  static Owner* owner = new Owner;  // never destroyed: the lock lives to the end
  return *owner;
}

// A file name for the instance name: safe characters kept, others replaced,
// and a hash of the whole so that different names never share a lock.
std::string FileStem(std::string_view name) {
  std::string stem;
  uint32_t h = 2166136261u;
  for (char c : name) {
    h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    const bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '.' || c == '-' || c == '_';
    // Only the first 40 characters stay readable, but the hash runs over the whole name. "a b"
    // becomes "a_b-" and eight hex digits.
    if (stem.size() < 40) stem += safe ? c : '_';
  }
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08x", h);
  return stem + "-" + hex;
}

// A folder only this user can write to.
bool PrivateFolder(const std::string& path) {
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat st;
  // mkdir also passes when the path exists, so what is there must be a real directory of this user
  // that group and others cannot write to. lstat, unlike stat, does not follow a link and so
  // rejects one.
  return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
         (st.st_mode & 0022) == 0;
}

std::string Folder() {
  std::string over;
  {
    Owner& o = State();
    std::lock_guard<std::mutex> lock(o.mutex);
    over = o.folderOverride;
  }
  // An override that fails the check gives an empty string, not the next candidate.
  if (!over.empty()) return PrivateFolder(over) ? over : std::string();
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && runtime[0] == '/') {
    std::string path = std::string(runtime) + "/lattisphere";
    if (PrivateFolder(path)) return path;
  }
  const char* tmp = std::getenv("TMPDIR");
  std::string base = (tmp && tmp[0] == '/') ? tmp : "/tmp";
  std::string path = base + "/lattisphere-" + std::to_string(::getuid());
  return PrivateFolder(path) ? path : std::string();
}

bool SocketAddress(const std::string& path, sockaddr_un* addr) {
  std::memset(addr, 0, sizeof *addr);
  addr->sun_family = AF_UNIX;
  // The terminator must fit too, so a path exactly as long as sun_path is refused.
  if (path.size() >= sizeof addr->sun_path) return false;
  std::memcpy(addr->sun_path, path.c_str(), path.size() + 1);
  return true;
}

}  // namespace

bool ClaimInstance(std::string_view name) {
  // Folder() locks the owner's mutex itself, and that mutex is not recursive, so this call must
  // come before the lock below.
  const std::string folder = Folder();
  if (folder.empty()) return false;
  const std::string stem = folder + "/" + FileStem(name);
  int fd = ::open((stem + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  // LOCK_NB makes a taken name fail at once. The lock belongs to this one open of the file, so a
  // second claim of the same name fails even within the same process.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return false;
  }
  Owner& o = State();
  std::lock_guard<std::mutex> lock(o.mutex);
  // Closing the descriptor would give up the lock, so it is stored and left open.
  o.lockFds.push_back(fd);
  // Holding the lock makes any socket left by a crashed owner ours to replace.
  sockaddr_un addr;
  const std::string socketPath = stem + ".sock";
  if (SocketAddress(socketPath, &addr)) {
    ::unlink(socketPath.c_str());
    int s = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (s >= 0 && ::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
      // There is one socket for all claims: a second name replaces the first name's socket, while
      // both locks stay held.
      if (o.socketFd >= 0) ::close(o.socketFd);
      o.socketFd = s;
    } else if (s >= 0) {
      ::close(s);
    }
  }
  // The lock alone decides the claim; without a socket only the raise requests are lost.
  return true;
}

bool AskOwnerToRaise(std::string_view name) {
  const std::string folder = Folder();
  if (folder.empty()) return false;
  sockaddr_un addr;
  if (!SocketAddress(folder + "/" + FileStem(name) + ".sock", &addr)) return false;
  int s = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (s < 0) return false;
  const char request = 'R';
  // True means the byte was queued at the owner's socket, not that the window has been raised. A
  // full queue gives false instead of a wait.
  bool sent = ::sendto(s, &request, 1, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 1;
  ::close(s);
  return sent;
}

bool TakeRaiseRequest() {
  Owner& o = State();
  std::lock_guard<std::mutex> lock(o.mutex);
  if (o.socketFd < 0) return false;
  char buffer[16];
  // One recv takes one datagram, so each call uses up a single request; an empty queue returns -1
  // and so false.
  return ::recv(o.socketFd, buffer, sizeof buffer, MSG_DONTWAIT) > 0;
}

void SetInstanceFolderForTesting(std::string_view folder) {
  Owner& o = State();
  std::lock_guard<std::mutex> lock(o.mutex);
  o.folderOverride = std::string(folder);
}

}  // namespace platform
