// URL events between two copies of the helper: a copy started with a
// tavrelengage: URL while another one runs hands the URL over a Unix socket
// in the runtime folder (beside the single-instance lock) to the running
// copy and ends. The socket is the user's alone (mode 0600, and a peer of
// another user is refused on either side: a copy hands its URL only to a
// listener of this user), and only URLs of our scheme, of a bounded length,
// are taken. It lies in the lock folder of the copy's own world, so a copy
// reaches only the running copy of that world.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace notifier {

class URLChannel {
 public:
  static constexpr size_t kMaxURLBytes = 4096;

  // True for a text that begins with "tavrelengage:" (the scheme in any case).
  static bool IsOurURL(const std::string& text);
  // The socket's path: "TavrelEngage.url" beside the lock "TavrelEngage".
  static std::string SocketPath();
  enum class Sent {
    kHanded,     // the running copy has the URL
    kNoListener, // none listens (or the URL is none of ours)
    kStranger,   // the listener is not this user: nothing was sent to it
  };
  // Hands `url` to the running copy. A listener of another user is told in
  // one line on standard error.
  static Sent Send(const std::string& url);

  URLChannel() = default;
  ~URLChannel();  // stops listening and removes the socket
  URLChannel(const URLChannel&) = delete;
  URLChannel& operator=(const URLChannel&) = delete;

  // Listens (only while this copy holds the lock); each URL received runs
  // `onURL` on the main thread. False when the socket could not be made.
  bool Listen(std::function<void(const std::string& url)> onURL);

 private:
  void Serve();
  int fd_ = -1;
  int stopPipe_[2] = {-1, -1};
  std::thread thread_;
  std::shared_ptr<std::function<void(const std::string&)>> onURL_;
};

}  // namespace notifier
