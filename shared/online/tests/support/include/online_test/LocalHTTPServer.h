// A small HTTP server on 127.0.0.1 for the tests of the online services and
// reports. It runs on threads of its own (so a test's event loop and driven
// clock are free), records every request it receives, and answers each from
// a script by path: a status and body, optionally after a real-time delay,
// or no answer at all (the connection stays open and silent until the
// server stops), or a body cut short. A path without a script gets 404.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace online_test {

struct Answer {
  int status = 200;
  std::string body;
  int64_t delayMs = 0;       // real time before the answer is sent
  bool noAnswer = false;     // read the request, then say nothing
  std::string contentType = "application/xml";
  // The whole body is announced, but only this many bytes of it are sent
  // (all when -1); then the connection stays open and silent until the
  // server stops, or is closed with closeAfter.
  int64_t sendOnly = -1;
  bool closeAfter = false;
};

struct RecordedRequest {
  std::string method;   // "GET", "POST"
  std::string target;   // the path with its query, as sent
  std::map<std::string, std::string> headers;  // names in lower case
  std::string body;
};

class LocalHTTPServer {
 public:
  LocalHTTPServer();   // listens on a free port of 127.0.0.1
  ~LocalHTTPServer();  // stops, ending silent connections
  LocalHTTPServer(const LocalHTTPServer&) = delete;
  LocalHTTPServer& operator=(const LocalHTTPServer&) = delete;

  // "http://127.0.0.1:<port>"
  std::string Base() const;
  // Answers requests for this path (the target without its query) so.
  void Script(const std::string& path, Answer answer);
  // Every request received so far, in order of arrival.
  std::vector<RecordedRequest> Requests() const;

 private:
  void Accept();
  void Serve(int client);

  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::map<std::string, Answer> script_;
  std::vector<RecordedRequest> requests_;
  std::vector<int> clients_;
  std::vector<std::thread> workers_;
  std::thread acceptor_;
};

}  // namespace online_test
