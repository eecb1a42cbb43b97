// HTTP client over libcurl. Calls wait (a yield point inside a thread)
// until the answer, the time-out or an Abort. HTTPS is checked against the
// system's certificates and the host's name; a plain-HTTP address is refused
// unless a setting named its origin through AllowPlainHTTP. A redirect is
// followed only to an address the client would take itself, never from
// HTTPS to HTTP, and never from an address outside this machine and its
// private network (loopback, link-local, the private ranges) to one inside.
// The client asks for no content coding, and an answer it cannot read whole
// (a head cut before its blank line, broken framing, a malformed head, two
// framing or coding headers that differ, a close before the end, a TLS
// connection to the origin ended without its closing message, a coding it
// did not ask for, a body past kMaxBody) is an error with the reason and no
// body, never a success. Proxies are taken from the environment (http_proxy,
// https_proxy, no_proxy). Each exchange runs on a thread of its own, host
// names looked up by libcurl's resolver threads (on the virtual hardware,
// names its description lists answer from there): a lookup that an Abort, a
// time-out or a quit leaves behind ends by itself and calls nothing of the
// program.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace fw {

struct HTTPResponse {
  int status = 0;      // the HTTP status, 0 when no whole head arrived
  std::string body;    // for Download: empty (the body went to the file)
  std::string error;   // empty when the whole answer arrived
  bool timedOut = false;
  bool aborted = false;
  bool OK() const { return error.empty() && status >= 200 && status < 300; }
  // The status of a whole answer, 0 when none arrived (no connection, a
  // time-out, an answer cut short or unreadable, a refused redirect,
  // whatever status line came before).
  int AnswerStatus() const { return error.empty() ? status : 0; }
};

struct FormPart {
  std::string name;
  std::string value;        // the text, or the file's content when fileName is set
  std::string fileName;     // set for a file part
  std::string contentType;  // file parts; default application/octet-stream
};

// Request headers, in the order they are sent. A name or value holding a
// line break (or a name that is empty) refuses the request.
using HTTPHeaders = std::vector<std::pair<std::string, std::string>>;

// Every request of this client goes to the network: nothing is cached.
class HTTPClient {
 public:
  static constexpr int64_t kMaxBody = 64ll << 20;  // bytes kept in memory or written to a file

  HTTPClient();
  ~HTTPClient();
  HTTPClient(const HTTPClient&) = delete;
  HTTPClient& operator=(const HTTPClient&) = delete;

  HTTPResponse Get(const std::string& url, int64_t timeoutMs, const HTTPHeaders& headers = {});
  // Replaces `path` with the body (through a temporary file beside it) only
  // when the whole answer has arrived with status 200; otherwise `path` is
  // left as it was. `progress` gets (received, total or -1).
  HTTPResponse Download(const std::string& url, const std::string& path, int64_t timeoutMs,
                        std::function<void(int64_t received, int64_t total)> progress = {});
  HTTPResponse PostMultipart(const std::string& url, const std::vector<FormPart>& parts, int64_t timeoutMs);
  // Posts `body` as it is, with its content type and further headers.
  HTTPResponse Post(const std::string& url, const std::string& body, const std::string& contentType,
                    const HTTPHeaders& headers, int64_t timeoutMs);
  // Ends the call in progress (from a timer, a thread or a progress callback).
  void Abort();

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

// Why the client would refuse to send to `url` (not an address, a scheme
// other than HTTPS, plain HTTP to an origin not allowed); empty when it may.
std::string AddressRefusal(const std::string& url);

// Allows plain HTTP to one origin ("http://host:port"), as a setting names it.
void AllowPlainHTTP(const std::string& origin);
void ClearPlainHTTPAllowances();

// Fuzzing: every address but 127.0.0.1 is refused, redirects too, and no
// proxy is used, so that nothing an answer says reaches past this machine.
void RestrictToLoopback(bool restrict);

// Tests: a certificate (PEM) trusted beside the system's, as a test's own
// TLS server presents it.
void TrustCertificateForTests(const std::string& pem);
void ClearTrustedCertificatesForTests();

// Tests: answers from `origin` ("https://host:port", a test's own server on
// 127.0.0.1) count as coming from outside this machine and its private
// network.
void CountAsPublicForTests(const std::string& origin);
void ClearPublicOriginsForTests();

}  // namespace fw
