// Test support for the make-and-model list: enciphered list files made with
// OpenSSL under a test key, the key's setting text, and a small HTTP server
// on 127.0.0.1 that answers the update server's two requests as a test
// tells it. For tests and benchmarks only (link monitorlist_testing).
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace monitorlist_testing {

// A key of sixteen printable characters for the tests.
inline constexpr const char* kTestKey = "Fixture-Key-0123";

// The file a list service would publish: `iv` (16 bytes) followed by `text`
// enciphered with AES-128-CFB128 under `key` (16 bytes).
std::string EncipherList(const std::string& text, const std::string& key = kTestKey,
                         const std::string& iv = "0123456789abcdef");

// The "monitorListKey" setting that yields `key`: each character's code less
// one, in decimal, separated by commas.
std::string KeySetting(const std::string& key = kTestKey);

// A list text of "Display" entries, each with VID, PID, Make, Model, Type and
// SensorMode children in that order.
struct Entry {
  std::string vid, pid, make, model, type, sensorMode;
};
std::string ListText(const std::vector<Entry>& entries, const std::string& before = "");

// The MD5 digest of `bytes` in 32 lower-case hexadecimal digits.
std::string MD5Hex(const std::string& bytes);

// Answers GET requests by path (the path with its query). A path the test
// has not set gets 404. Each connection is served on its own thread and
// closed after one answer.
class ListServer {
 public:
  struct Reply {
    Reply(int status = 200, std::string body = "") : status(status), body(std::move(body)) {}
    int status;
    std::string body;
    // Sends the status line and headers announcing the whole body, then only
    // this many bytes of it (all when -1).
    int64_t sendOnly = -1;
    // After what was sent, keeps the connection open without another byte
    // until the server stops (else closes it).
    bool hold = false;
    // Sends nothing at all and holds the connection.
    bool silent = false;
  };

  ListServer();
  ~ListServer();
  ListServer(const ListServer&) = delete;
  ListServer& operator=(const ListServer&) = delete;

  // "http://127.0.0.1:<port>"
  std::string Base() const;
  void Set(const std::string& path, Reply reply);
  // The paths requested so far, in order of arrival.
  std::vector<std::string> Requests() const;
  size_t Count(const std::string& path) const;
  // Closes the listening socket: later connections are refused.
  void Stop();

 private:
  void Accept();
  void Serve(int fd);

  int listen_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  std::map<std::string, Reply> replies_;
  std::vector<std::string> requests_;
  std::vector<std::thread> connections_;
  std::thread acceptor_;
};

}  // namespace monitorlist_testing
