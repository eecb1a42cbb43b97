#include "notifier/URLChannel.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <string>

#include "fw/events.h"
#include "fw/thread.h"
#include "notifier/Console.h"
#include "notifier/SingleInstance.h"

namespace notifier {
namespace {

constexpr const char* kScheme = "tavrelengage:";

// A runtime folder whose path leaves no room for the socket's name (a
// socket's path holds 107 bytes) is said once by the copy that meets it;
// the copies then run without passing links to each other.
bool FillAddress(sockaddr_un& address, const std::string& path) {
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) {
    PrintErrorLine("The URL socket's path is too long for a socket (" + std::to_string(path.size()) +
                   " bytes, at most " + std::to_string(sizeof address.sun_path - 1) + "): " + path +
                   "; links are not passed between copies");
    return false;
  }
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return true;
}

bool PeerIsThisUser(int fd) {
  ucred peer{};
  socklen_t length = sizeof peer;
  return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && peer.uid == getuid();
}

}  // namespace

bool URLChannel::IsOurURL(const std::string& text) {
  const size_t n = std::strlen(kScheme);
  if (text.size() < n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != kScheme[i]) return false;
  return true;
}

std::string URLChannel::SocketPath() {
  const std::string lock = fw::NamedLock(SingleInstance::kLockName).Path();
  return lock.substr(0, lock.rfind('/') + 1) + "TavrelEngage.url";
}

URLChannel::Sent URLChannel::Send(const std::string& url) {
  if (!IsOurURL(url) || url.size() > kMaxURLBytes) return Sent::kNoListener;
  const std::string path = SocketPath();
  sockaddr_un address;
  if (!FillAddress(address, path)) return Sent::kNoListener;
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return Sent::kNoListener;
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return Sent::kNoListener;
  }
  // Only to a copy of this user: the socket of this lock folder, listened
  // on by one of our own processes (the listener's credentials as the
  // kernel recorded them when it began to listen).
  if (!PeerIsThisUser(fd)) {
    close(fd);
    PrintErrorLine("The URL socket " + path + " is listened on by another user; the link was not handed on");
    return Sent::kStranger;
  }
  bool sent = true;
  size_t at = 0;
  while (sent && at < url.size()) {
    const ssize_t n = write(fd, url.data() + at, url.size() - at);
    if (n <= 0) sent = false;
    else at += static_cast<size_t>(n);
  }
  close(fd);
  return sent ? Sent::kHanded : Sent::kNoListener;
}

URLChannel::~URLChannel() {
  if (stopPipe_[1] >= 0) {
    const char stop = 1;
    (void)!write(stopPipe_[1], &stop, 1);
  }
  if (thread_.joinable()) thread_.join();
  if (fd_ >= 0) {
    close(fd_);
    unlink(SocketPath().c_str());
  }
  for (int& p : stopPipe_)
    if (p >= 0) close(p);
}

bool URLChannel::Listen(std::function<void(const std::string& url)> onURL) {
  const std::string path = SocketPath();
  sockaddr_un address;
  if (!FillAddress(address, path)) return false;
  // The lock is ours, so a socket file left there is a dead copy's.
  unlink(path.c_str());
  fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd_ < 0) return false;
  const mode_t mask = umask(0177);
  const bool bound = bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  umask(mask);
  if (!bound || chmod(path.c_str(), 0600) != 0 || listen(fd_, 8) != 0 || pipe2(stopPipe_, O_CLOEXEC) != 0) {
    close(fd_);
    fd_ = -1;
    return false;
  }
  onURL_ = std::make_shared<std::function<void(const std::string&)>>(std::move(onURL));
  thread_ = std::thread([this] { Serve(); });
  return true;
}

// The channel's own thread: accepts, checks the peer, reads one URL, and
// hands it to the main thread.
void URLChannel::Serve() {
  std::weak_ptr<std::function<void(const std::string&)>> handler = onURL_;
  for (;;) {
    pollfd fds[2] = {{fd_, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (fds[1].revents) return;
    if (!(fds[0].revents & POLLIN)) continue;
    const int client = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    if (!PeerIsThisUser(client)) {
      close(client);
      continue;
    }
    // A peer that says nothing is given up after two seconds.
    std::string url;
    char buffer[1024];
    bool tooLong = false;
    for (;;) {
      pollfd one{client, POLLIN, 0};
      if (poll(&one, 1, 2000) <= 0) break;
      const ssize_t n = read(client, buffer, sizeof buffer);
      if (n <= 0) break;
      url.append(buffer, static_cast<size_t>(n));
      if (url.size() > kMaxURLBytes) {
        tooLong = true;
        break;
      }
    }
    close(client);
    if (tooLong || !IsOurURL(url)) continue;
    fw::CallOnMainThread([handler, url] {
      if (auto h = handler.lock()) (*h)(url);
    });
  }
}

}  // namespace notifier
