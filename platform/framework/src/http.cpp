#include "fw/http.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QSet>
#include <QThread>
#include <QUrl>
#include <QUuid>

#include <curl/curl.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "fw/clock.h"
#include "fw/events.h"
#include "fw/exceptions.h"
#include "fw/files.h"
#include "internal.h"
#include "sim/sim.h"

namespace fw {
namespace {

QSet<QString>& PlainOrigins() {
  static QSet<QString> s;
  return s;
}

bool& LoopbackOnly() {
  static bool only = false;
  return only;
}

QString Origin(const QUrl& u) {
  return u.scheme().toLower() + "://" + u.host().toLower() + ":" + QString::number(u.port(u.scheme() == "https" ? 443 : 80));
}

// Why the address may not be used, or empty.
std::string Refusal(const QUrl& u) {
  if (!u.isValid() || u.host().isEmpty()) return "bad address";
  if (LoopbackOnly() && u.host() != "127.0.0.1") return "only 127.0.0.1 is allowed";
  const QString scheme = u.scheme().toLower();
  if (scheme == "https") return "";
  if (scheme == "http" && PlainOrigins().contains(Origin(u))) return "";
  if (scheme == "http") return "plain HTTP is not allowed for " + Origin(u).toStdString();
  return "unsupported scheme " + scheme.toStdString();
}

bool HasLineBreak(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

// Why these headers may not be sent, or empty.
std::string HeaderRefusal(const HTTPHeaders& headers) {
  for (const auto& [name, value] : headers)
    if (name.empty() || HasLineBreak(name) || HasLineBreak(value) || name.find(':') != std::string::npos)
      return "bad header";
  return "";
}

constexpr int kMaxRedirects = 5;

QSet<QString>& PublicOriginsForTests() {
  static QSet<QString> s;
  return s;
}

// Where an address leads: to this machine, its private network or another
// range that is not on the public internet (kHere), or outside them.
enum class Reach { kUnknown, kHere, kOutside };

// The IPv4 ranges of special use that no public server holds: this network,
// the private, shared (carrier NAT) and link-local ranges, loopback, the
// IETF's protocol assignments, the documentation and benchmarking ranges,
// the old 6to4 relays, multicast, the reserved block and the limited
// broadcast address.
constexpr const char* kNotPublic4[] = {
    "0.0.0.0/8",       "10.0.0.0/8",      "100.64.0.0/10",   "127.0.0.0/8",    "169.254.0.0/16",
    "172.16.0.0/12",   "192.0.0.0/24",    "192.0.2.0/24",    "192.88.99.0/24", "192.168.0.0/16",
    "198.18.0.0/15",   "198.51.100.0/24", "203.0.113.0/24",  "224.0.0.0/4",    "240.0.0.0/4",
    "255.255.255.255/32"};
// The IPv6 ones: the unspecified, loopback and IPv4-compatible addresses,
// IPv4-translated ones, the NAT64 prefixes, discard-only, the IETF's
// protocol assignments, documentation, segment routing, unique-local,
// link-local, the old site-local and multicast; and everything outside the
// global unicast block 2000::/3, which is all the public internet has.
constexpr const char* kNotPublic6[] = {"::/96",         "::ffff:0:0:0/96", "64:ff9b::/96", "64:ff9b:1::/48",
                                       "100::/64",      "2001::/23",       "2001:db8::/32", "3fff::/20",
                                       "5f00::/16",     "fc00::/7",        "fe80::/10",    "fec0::/10",
                                       "ff00::/8"};

Reach AddressReach(const QHostAddress& address) {
  if (address.isNull()) return Reach::kUnknown;
  // An IPv4-mapped address is the IPv4 address it maps.
  bool v4 = false;
  const quint32 ip4 = address.toIPv4Address(&v4);
  const QHostAddress plain = v4 ? QHostAddress(ip4) : address;
  const auto in = [&plain](const auto& ranges) {
    return std::any_of(std::begin(ranges), std::end(ranges),
                       [&plain](const char* r) { return plain.isInSubnet(QHostAddress::parseSubnet(r)); });
  };
  if (v4) return in(kNotPublic4) ? Reach::kHere : Reach::kOutside;
  if (in(kNotPublic6) || !plain.isInSubnet(QHostAddress::parseSubnet("2000::/3"))) return Reach::kHere;
  // A 6to4 address leads where the IPv4 address in its bits 16 to 47 does.
  if (plain.isInSubnet(QHostAddress::parseSubnet("2002::/16"))) {
    const Q_IPV6ADDR bytes = plain.toIPv6Address();
    return AddressReach(QHostAddress((quint32{bytes[2]} << 24) | (quint32{bytes[3]} << 16) | (quint32{bytes[4]} << 8) |
                                     quint32{bytes[5]}));
  }
  return Reach::kOutside;
}

// The address the virtual hardware gives for a host name, or nullptr when
// it does not answer that name.
const std::string* SimulatedAddress(const QString& host) {
  if (QHostAddress literal; literal.setAddress(host) || !sim::Enabled()) return nullptr;
  const auto& hosts = sim::Active().hosts;
  const auto it = hosts.find(host.toLower().toStdString());
  return it == hosts.end() ? nullptr : &it->second;
}

// Where a host leads, as far as its name tells before any lookup: a literal
// address, or a name of this machine (other names are judged by the
// address connected to).
Reach HostReach(const QString& host) {
  if (QHostAddress literal; literal.setAddress(host)) return AddressReach(literal);
  QString name = host.toLower();
  if (name.endsWith('.')) name.chop(1);
  if (name == "localhost" || name.endsWith(".localhost")) return Reach::kHere;
  return Reach::kUnknown;
}

// Why a redirect from a page outside this machine's network may not go to
// it, as browsers keep public pages from reaching private networks.
const std::string kLeadsHere =
    "it leads from a public address to this machine or its private network (an address not on the public internet)";

// The name of the thread that stands for a lookup the virtual hardware
// holds, as the kernel shows it.
constexpr const char* kLookupThread = "fw-host-lookup";
// The name of a transfer's thread (and of the resolver threads libcurl
// starts from it).
constexpr const char* kTransferThread = "fw-http";

bool IsSpace(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string Lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
  return out;
}

std::string Trimmed(std::string_view s) {
  size_t begin = 0, end = s.size();
  while (begin < end && IsSpace(s[begin])) ++begin;
  while (end > begin && IsSpace(s[end - 1])) --end;
  return std::string(s.substr(begin, end - begin));
}

// Certificates trusted beside the system's (tests' own servers).
struct ExtraTrust {
  std::mutex mutex;
  std::vector<std::string> pems;
};

ExtraTrust& Trusted() {
  static ExtraTrust* t = new ExtraTrust;
  return *t;
}

void EnsureCurl() {
  static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  (void)ready;
}

const std::string kUnreadable = "the answer could not be read: ";
const std::string kHeadTooLong = "the answer's header is too long";
const std::string kTrailersTooLong = "the answer's trailer is too long";
// The trailer lines after a chunked body, counted as they arrive.
constexpr size_t kMaxTrailerBytes = 64 * 1024;

// The headers that frame or code the body (lower case, and as written).
constexpr std::pair<const char*, const char*> kFramingHeaders[] = {{"content-length", "Content-Length"},
                                                                    {"transfer-encoding", "Transfer-Encoding"},
                                                                    {"content-encoding", "Content-Encoding"}};

// What one exchange with the server gave, filled by libcurl's callbacks on
// the transfer's thread and read by the caller once the transfer has ended.
struct Answer {
  enum class Stage { kStatusLine, kHead, kBody };
  Stage stage = Stage::kStatusLine;
  int status = 0;  // of the final answer, 0 until its status line
  std::vector<std::pair<std::string, std::string>> headers;  // lower-case names, of the answer being read
  std::string refusal;  // why the client stopped reading, or empty
  bool tooBig = false;
  bool untilClose = false;  // the body is framed by the end of the connection
  size_t trailerBytes = 0;
  std::string body;

  std::string Header(std::string_view name) const {
    for (const auto& [have, value] : headers)
      if (have == name) return value;
    return "";
  }

  // The final answer's head ended with its blank line: anything short of
  // that is no answer, whatever its status line said.
  bool HeadWhole() const { return stage == Stage::kBody; }
};

// One exchange: libcurl's easy handle in a multi handle of its own, run on a
// thread of its own so that nothing of it (lookups, connecting, TLS, the
// answer) holds the caller's thread, whose wait is a yield point. The caller
// and the thread share this; the thread ends before the caller leaves the
// exchange.
struct Transfer {
  // Set before the thread starts.
  std::string url;
  std::string verb;
  std::string body;
  std::vector<std::string> headers;
  std::vector<std::string> resolve;  // "name:port:address" for names the virtual hardware answers
  bool held = false;                 // a lookup that never answers
  bool noProxy = false;
  bool tls = false;
  std::string refuseIfHere;  // the refusal when the connection leads to this machine's network, or empty

  // From the thread.
  std::atomic<bool> finished = false;
  std::atomic<int64_t> received = 0;
  std::atomic<int64_t> declared = -1;  // Content-Length, or -1
  std::shared_ptr<std::atomic<bool>> wakeQueued = std::make_shared<std::atomic<bool>>(false);
  Answer answer;
  CURLcode code = CURLE_OK;
  char curlError[CURL_ERROR_SIZE] = {};
  // The TLS connections whose closing message arrived, and the one to the
  // origin (through an HTTPS proxy the proxy's own connection is another,
  // whose end says nothing of the origin's answer).
  std::vector<const SSL*> closedByTLS;
  const SSL* originTLS = nullptr;
  CURL* easy = nullptr;  // while the thread runs
  std::string peer;      // the address connected to (a proxy's, through a proxy)

  // From the caller.
  std::atomic<bool> stop = false;
  std::mutex mutex;  // guards multi (wakeable while the thread runs) and the held wait
  std::condition_variable stopped;
  CURLM* multi = nullptr;

  void Stop() {
    stop = true;
    std::lock_guard<std::mutex> lock(mutex);
    if (multi) curl_multi_wakeup(multi);
    stopped.notify_all();
  }

  // Lets the caller's wait look again: one call on the main thread at a
  // time, which clears the flag before the wait looks, so that a change
  // after that look calls again.
  void WakeCaller() {
    if (!wakeQueued->exchange(true))
      CallOnMainThread([queued = wakeQueued] {
        *queued = false;
        detail::WakeLoop();
      });
  }

  size_t Refuse(std::string why) {
    answer.refusal = std::move(why);
    return 0;  // libcurl ends the transfer with a write error
  }

  // The framing and coding the head of a final answer names, checked before
  // any of its body is taken: the client asks for no content coding and
  // decodes none, and reads chunks or one length.
  size_t CheckHead(size_t n) {
    // Readers that take the first of two such headers and readers that take
    // the last would read different bodies: a second one must say the same.
    for (const auto& [name, shown] : kFramingHeaders) {
      std::optional<std::string> first;
      for (const auto& [have, value] : answer.headers) {
        if (have != name) continue;
        if (!first) first = Lower(value);
        else if (*first != Lower(value)) return Refuse(kUnreadable + "two different " + shown + " headers");
      }
    }
    const std::string coding = Lower(answer.Header("content-encoding"));
    if (!coding.empty() && coding != "identity") return Refuse(kUnreadable + "it is coded as " + coding);
    if (answer.status == 204 || answer.status == 304) return n;
    // Codings of several lines apply one after the other: chunked twice is
    // no framing the client reads.
    std::string transfer;
    for (const auto& [name, value] : answer.headers)
      if (name == "transfer-encoding") transfer += (transfer.empty() ? "" : ",") + Lower(value);
    if (!transfer.empty()) {
      if (Trimmed(transfer) != "chunked") return Refuse(kUnreadable + "an unsupported transfer coding (" + transfer + ")");
      return n;
    }
    int64_t length = -1;
    for (const auto& [name, value] : answer.headers) {
      if (name != "content-length") continue;
      const bool digits = !value.empty() && value.size() <= 18 && std::all_of(value.begin(), value.end(), IsDigit);
      const int64_t each = digits ? std::stoll(value) : -1;
      if (each < 0) return Refuse(kUnreadable + "a bad Content-Length");
      length = each;
    }
    if (length > HTTPClient::kMaxBody) {
      answer.tooBig = true;
      return Refuse("the answer is larger than allowed");
    }
    declared = length;
    answer.untilClose = length < 0;
    if (answer.untilClose && tls) originTLS = OriginTLS();
    if (length > 0) answer.body.reserve(static_cast<size_t>(length));
    return n;
  }

  // Each line of the answer's heads (interim answers too) and of its
  // trailers, as libcurl reads them. A line another reader could take for
  // something else (a bare CR, a folded line, a name with spaces, a line
  // without a colon) is not passed over.
  size_t OnHeaderLine(std::string_view line, size_t n) {
    if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.find('\r') != std::string_view::npos) return Refuse(kUnreadable + "a line break that is a bare CR");
    if (answer.stage == Answer::Stage::kStatusLine) {
      // HTTP/1.x, a space, three digits, then the end or a space and the reason.
      const bool shaped = line.size() >= 12 && line.substr(0, 7) == "HTTP/1." && IsDigit(line[7]) && line[8] == ' ' &&
                          IsDigit(line[9]) && IsDigit(line[10]) && IsDigit(line[11]) &&
                          (line.size() == 12 || line[12] == ' ');
      const int status = shaped ? (line[9] - '0') * 100 + (line[10] - '0') * 10 + (line[11] - '0') : 0;
      if (status < 100 || status > 599) return Refuse(kUnreadable + "no HTTP status line");
      if (status == 101) return Refuse(kUnreadable + "a change of protocol nobody asked for");
      answer.status = status;
      answer.headers.clear();
      answer.stage = Answer::Stage::kHead;
      return n;
    }
    // libcurl bounds the head but keeps every trailer line it reads: they
    // are bounded here as the head is.
    if (answer.stage == Answer::Stage::kBody && (answer.trailerBytes += n) > kMaxTrailerBytes)
      return Refuse(kTrailersTooLong);
    if (line.empty()) {
      if (answer.stage == Answer::Stage::kBody) return n;  // the end of the trailers
      // An interim answer (100 Continue and its kind): the final one follows.
      if (answer.status < 200) {
        answer.stage = Answer::Stage::kStatusLine;
        return n;
      }
      answer.stage = Answer::Stage::kBody;
      return CheckHead(n);
    }
    if (IsSpace(line[0])) return Refuse(kUnreadable + "a folded header line");
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos) return Refuse(kUnreadable + "a header line without a colon");
    const std::string_view name = line.substr(0, colon);
    if (name.empty() || std::any_of(name.begin(), name.end(), IsSpace))
      return Refuse(kUnreadable + "a malformed header name");
    if (answer.stage == Answer::Stage::kHead) answer.headers.emplace_back(Lower(name), Trimmed(line.substr(colon + 1)));
    return n;
  }

  size_t OnBody(const char* data, size_t n) {
    if (answer.body.size() + n > static_cast<size_t>(HTTPClient::kMaxBody)) {
      answer.tooBig = true;
      answer.body.clear();
      answer.body.shrink_to_fit();
      return Refuse("the answer is larger than allowed");
    }
    answer.body.append(data, n);
    received = static_cast<int64_t>(answer.body.size());
    WakeCaller();
    return n;
  }

  static size_t HeaderCallback(char* data, size_t, size_t n, void* self) {
    return static_cast<Transfer*>(self)->OnHeaderLine(std::string_view(data, n), n);
  }
  static size_t BodyCallback(char* data, size_t, size_t n, void* self) {
    return static_cast<Transfer*>(self)->OnBody(data, n);
  }

  // Each TLS connection (libcurl makes a context for each): the
  // certificates trusted beside the system's, and a watch for TLS's closing
  // message, without which the end of the connection ends no answer read
  // until the close (libcurl takes an end without it for a clean end, as
  // OpenSSL does when asked to, however short the answer was cut).
  static CURLcode TLSContext(CURL*, void* context, void* self) {
    auto* ctx = static_cast<SSL_CTX*>(context);
    SSL_CTX_set_app_data(ctx, self);
    SSL_CTX_set_info_callback(ctx, &Transfer::TLSInfo);
    ExtraTrust& trusted = Trusted();
    std::lock_guard<std::mutex> lock(trusted.mutex);
    for (const std::string& pem : trusted.pems) {
      BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
      while (X509* certificate = bio ? PEM_read_bio_X509(bio, nullptr, nullptr, nullptr) : nullptr) {
        X509_STORE_add_cert(SSL_CTX_get_cert_store(ctx), certificate);  // a second time fails: no matter
        X509_free(certificate);
      }
      BIO_free(bio);
      ERR_clear_error();
    }
    return CURLE_OK;
  }

  static void TLSInfo(const SSL* ssl, int where, int alert) {
    if ((where & SSL_CB_READ_ALERT) == SSL_CB_READ_ALERT && (alert & 0xff) == SSL3_AD_CLOSE_NOTIFY)
      if (auto* t = static_cast<Transfer*>(SSL_CTX_get_app_data(SSL_get_SSL_CTX(ssl)))) t->closedByTLS.push_back(ssl);
  }

  // The TLS connection to the origin, as libcurl names it while the
  // connection is open (never the proxy's).
  const SSL* OriginTLS() const {
    curl_tlssessioninfo* info = nullptr;
    if (curl_easy_getinfo(easy, CURLINFO_TLS_SSL_PTR, &info) != CURLE_OK || !info ||
        info->backend != CURLSSLBACKEND_OPENSSL)
      return nullptr;
    return static_cast<const SSL*>(info->internals);
  }

  bool OriginClosedByTLS() const {
    return originTLS && std::find(closedByTLS.begin(), closedByTLS.end(), originTLS) != closedByTLS.end();
  }

  // Before each connection is made: the address the name was looked up to
  // (by the system's resolver or the virtual hardware), judged before a
  // byte goes to it, a TLS handshake included.
  static curl_socket_t OpenSocket(void* self, curlsocktype, curl_sockaddr* address) {
    auto* t = static_cast<Transfer*>(self);
    if (!t->refuseIfHere.empty() && AddressReach(QHostAddress(&address->addr)) != Reach::kOutside) {
      t->answer.refusal = t->refuseIfHere;
      return CURL_SOCKET_BAD;
    }
    return socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
  }

  // Once connected, before anything is sent: the address connected to,
  // again.
  static int Connected(void* self, char* primaryAddress, char*, int, int) {
    auto* t = static_cast<Transfer*>(self);
    t->peer = primaryAddress ? primaryAddress : "";
    if (!t->refuseIfHere.empty() && AddressReach(QHostAddress(QString::fromStdString(t->peer))) == Reach::kHere) {
      t->answer.refusal = t->refuseIfHere;
      return CURL_PREREQFUNC_ABORT;
    }
    return CURL_PREREQFUNC_OK;
  }

  void Perform() {
    if (held) {
      // Stands for a resolver that never answers: only the caller ends it.
      pthread_setname_np(pthread_self(), kLookupThread);
      std::unique_lock<std::mutex> lock(mutex);
      stopped.wait(lock, [this] { return stop.load(); });
      return;
    }
    easy = curl_easy_init();
    CURLM* m = curl_multi_init();
    curl_slist* headerList = nullptr;
    curl_slist* resolveList = nullptr;
    if (!easy || !m) {
      code = CURLE_OUT_OF_MEMORY;
      answer.refusal = "the request could not be started";
    } else {
      for (const std::string& h : headers) headerList = curl_slist_append(headerList, h.c_str());
      for (const std::string& r : resolve) resolveList = curl_slist_append(resolveList, r.c_str());
      curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
      curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
      curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
      curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);  // each hop is checked by the client
      curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
      // A lookup nobody waits for any more is left to end by itself.
      curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
      curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
      curl_easy_setopt(easy, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
      curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, curlError);
      curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::HeaderCallback);
      curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
      curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::BodyCallback);
      curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
      curl_easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, &Transfer::TLSContext);
      curl_easy_setopt(easy, CURLOPT_SSL_CTX_DATA, this);
      curl_easy_setopt(easy, CURLOPT_OPENSOCKETFUNCTION, &Transfer::OpenSocket);
      curl_easy_setopt(easy, CURLOPT_OPENSOCKETDATA, this);
      curl_easy_setopt(easy, CURLOPT_PREREQFUNCTION, &Transfer::Connected);
      curl_easy_setopt(easy, CURLOPT_PREREQDATA, this);
      curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
      curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
      curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headerList);
      if (resolveList) curl_easy_setopt(easy, CURLOPT_RESOLVE, resolveList);
      if (noProxy) curl_easy_setopt(easy, CURLOPT_PROXY, "");
      if (verb == "POST") {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body.data());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
      }
      curl_multi_add_handle(m, easy);
      {
        std::lock_guard<std::mutex> lock(mutex);
        multi = m;
      }
      int running = 1;
      bool done = false;
      while (!stop && !done) {
        if (curl_multi_perform(m, &running) != CURLM_OK) break;
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(m, &left))
          if (msg->msg == CURLMSG_DONE) {
            code = msg->data.result;
            done = true;
          }
        if (!done && !stop) curl_multi_poll(m, nullptr, 0, 1000, nullptr);
      }
      {
        std::lock_guard<std::mutex> lock(mutex);
        multi = nullptr;
      }
      if (!done) code = CURLE_ABORTED_BY_CALLBACK;
      curl_multi_remove_handle(m, easy);
    }
    if (easy) curl_easy_cleanup(easy);
    easy = nullptr;
    if (m) curl_multi_cleanup(m);
    curl_slist_free_all(headerList);
    curl_slist_free_all(resolveList);
  }
};

// Why an ended transfer gave no whole answer, or empty.
std::string Failure(const Transfer& t) {
  if (!t.answer.refusal.empty()) return t.answer.refusal;
  const std::string said = t.curlError[0] ? t.curlError : curl_easy_strerror(t.code);
  const auto says = [&said](const char* what) { return said.find(what) != std::string::npos; };
  // libcurl holds a header line in a buffer of a bounded size, and the
  // whole head to a bounded total.
  if ((t.code == CURLE_OUT_OF_MEMORY && !t.answer.HeadWhole()) || says("Too large response headers"))
    return kHeadTooLong;
  if (t.code == CURLE_OK && !t.answer.HeadWhole()) return "the answer was cut short before the end of its header";
  if (t.code == CURLE_OK && t.tls && t.answer.untilClose && !t.OriginClosedByTLS())
    return "the answer was cut short: the connection ended without TLS's closing message";
  switch (t.code) {
    case CURLE_OK:
      return "";
    case CURLE_PARTIAL_FILE:
      return "the answer was cut short";
    case CURLE_GOT_NOTHING:
      return "the connection closed without an answer";
    default:
      break;
  }
  if (says("hexadecimal")) return kUnreadable + "a bad chunk size";
  if (says("Malformed encoding")) return kUnreadable + "a chunk longer than its size";
  if (says("HTTP/0.9") || says("Invalid status line")) return kUnreadable + "no HTTP status line";
  if (says("without colon")) return kUnreadable + "a header line without a colon";
  if (t.code == CURLE_WEIRD_SERVER_REPLY) return kUnreadable + said;
  return said;
}

}  // namespace

struct HTTPClient::Impl {
  std::atomic<bool> abortRequested = false;  // set by Abort, from any thread
  std::mutex mutex;                          // guards current
  std::shared_ptr<Transfer> current;         // of the exchange in progress
  std::string lastBody;

  // What a call sends, again at each hop of a redirect.
  struct Call {
    std::string verb;  // GET or POST
    std::string body;
    std::string contentType;
    HTTPHeaders headers;
  };

  // One exchange with the server.
  struct Exchange {
    bool finished = false, tooBig = false, timedOut = false;
    int status = 0;
    std::string body;
    std::string location;  // of a whole redirect, as written
    bool fromOutside = false;  // the answer came from outside this machine's network
    std::string errorText;
  };

  // Whether the wait for the outside must end now: the call was aborted, or
  // a quit ends the waits of a call on the main thread.
  bool Stopped() {
    if (!abortRequested && detail::WaitsEndForQuit()) abortRequested = true;
    return abortRequested;
  }

  // The request's headers: the call's own (a later one of a name taking the
  // place of an earlier) and those the client always sends. It asks for the
  // answer without a content coding, since it decodes none (a request that
  // names no coding would accept any), and closes the connection after it.
  // Of libcurl's own headers only Host goes out as it makes it (and the
  // length of a body): no Accept, no Expect, no form's content type.
  static std::vector<std::string> RequestHeaders(const Call& call) {
    std::vector<std::pair<std::string, std::string>> headers;
    const auto find = [&headers](const std::string& name) {
      return std::find_if(headers.begin(), headers.end(), [&name](const auto& h) { return Lower(h.first) == Lower(name); });
    };
    const auto set = [&](const std::string& name, const std::string& value) {
      if (auto it = find(name); it != headers.end()) it->second = value;
      else headers.emplace_back(name, value);
    };
    for (const auto& [name, value] : call.headers) set(name, value);
    if (!call.contentType.empty()) set("Content-Type", call.contentType);
    if (call.verb == "POST") set("Content-Length", std::to_string(call.body.size()));
    set("Accept-Encoding", "identity");
    set("Connection", "close");
    std::vector<std::string> out;
    // "Name;" sends a header with an empty value, "Name:" keeps libcurl's
    // own of that name from going out.
    for (const auto& [name, value] : headers) out.push_back(value.empty() ? name + ";" : name + ": " + value);
    for (const char* own : {"Accept", "Expect", "Content-Type"})
      if (find(own) == headers.end()) out.push_back(std::string(own) + ":");
    return out;
  }

  // Sends the call to `url` (for HTTPS the server's certificate is checked
  // against the host's name, with the system's certificates as for every
  // TLS connection of the program). A name the virtual hardware answers is
  // sent to its address under its name.
  Exchange Send(const QUrl& url, const Call& call, int64_t deadline,
                const std::function<void(int64_t, int64_t)>& progress, const std::string& refuseIfHere) {
    auto t = std::make_shared<Transfer>();
    // Credentials written into an address are not sent.
    t->url = url.toEncoded(QUrl::RemoveFragment | QUrl::RemoveUserInfo).toStdString();
    t->verb = call.verb;
    t->body = call.body;
    t->headers = RequestHeaders(call);
    t->noProxy = LoopbackOnly();
    t->tls = url.scheme().toLower() == "https";
    t->refuseIfHere = refuseIfHere;
    const QString host = url.host();
    if (const std::string* simulated = SimulatedAddress(host)) {
      if (*simulated == sim::kHeldLookup) {
        t->held = true;
      } else {
        const std::string port = std::to_string(url.port(url.scheme().toLower() == "https" ? 443 : 80));
        std::string address = *simulated;
        if (address.find(':') != std::string::npos) address = "[" + address + "]";
        t->resolve.push_back(QUrl::toAce(host).toStdString() + ":" + port + ":" + address);
      }
    }
    Exchange out;
    // The thread takes none of the program's signals: they stay with the
    // threads that handle them (libcurl's resolver threads inherit this).
    std::thread worker;
    {
      sigset_t all, before;
      sigfillset(&all);
      pthread_sigmask(SIG_BLOCK, &all, &before);
      try {
        worker = std::thread([t] {
          pthread_setname_np(pthread_self(), kTransferThread);
          t->Perform();
          t->finished = true;
          t->WakeCaller();
        });
      } catch (const std::system_error&) {
      }
      pthread_sigmask(SIG_SETMASK, &before, nullptr);
    }
    if (!worker.joinable()) {
      out.finished = true;
      out.errorText = "the request could not be started";
      return out;
    }
    {
      std::lock_guard<std::mutex> lock(mutex);
      current = t;
    }
    // A thread killed while it waits leaves by the thread-end exception: the
    // transfer is stopped and its thread ended on every way out.
    struct EndTransfer {
      Impl* impl;
      Transfer& t;
      std::thread& worker;
      ~EndTransfer() {
        t.Stop();
        if (worker.joinable()) worker.join();
        std::lock_guard<std::mutex> lock(impl->mutex);
        impl->current.reset();
      }
    } end{this, *t, worker};
    int64_t reported = 0;
    for (;;) {
      const bool met = detail::WaitFor(
          [&] { return t->finished || abortRequested || (progress && t->received != reported); }, deadline, true);
      Stopped();
      // An aborted call reports nothing more, though bytes that were on
      // their way still come in before the wait sees the abort.
      if (progress && !abortRequested && t->received > reported) {
        reported = t->received;
        progress(reported, t->declared);
        Stopped();
      }
      if (t->finished || abortRequested) break;
      if (!met && Microseconds() >= deadline) {
        out.timedOut = true;
        break;
      }
    }
    if (!t->finished) return out;
    worker.join();
    out.finished = true;
    const Answer& a = t->answer;
    out.status = a.HeadWhole() ? a.status : 0;
    out.tooBig = a.tooBig;
    out.fromOutside = AddressReach(QHostAddress(QString::fromStdString(t->peer))) == Reach::kOutside ||
                      PublicOriginsForTests().contains(Origin(url));
    out.errorText = Failure(*t);
    if (out.errorText.empty() && out.status >= 300 && out.status < 400) out.location = a.Header("location");
    if (out.errorText.empty()) out.body = std::move(t->answer.body);
    return out;
  }

  HTTPResponse Run(QUrl url, Call call, int64_t timeoutMs, const std::function<void(int64_t, int64_t)>& progress,
                   bool keepBody) {
    abortRequested = false;
    lastBody.clear();
    const int64_t deadline = Microseconds() + std::max<int64_t>(timeoutMs, 0) * 1000;
    HTTPResponse out;
    Exchange e;
    std::string refuseIfHere;
    for (int hop = 0;; ++hop) {
      e = Send(url, call, deadline, progress, refuseIfHere);
      if (!e.finished || e.tooBig || e.status < 300 || e.status >= 400 || e.location.empty()) break;
      // Each hop must be an address the client may use, as the first was,
      // never goes from HTTPS to HTTP, and never from outside this
      // machine's network into it (judged here where the address says
      // so, else once connected).
      const QUrl to = url.resolved(QUrl(QString::fromStdString(e.location)));
      const std::string refused = "the redirect to " + to.toString().toStdString() + " is refused: ";
      std::string why = Refusal(to);
      if (why.empty() && url.scheme().toLower() == "https" && to.scheme().toLower() != "https")
        why = "a redirect from HTTPS to HTTP";
      if (why.empty() && e.fromOutside && HostReach(to.host()) == Reach::kHere) why = kLeadsHere;
      if (why.empty() && hop == kMaxRedirects) why = "too many redirects";
      if (!why.empty()) {
        out.status = e.status;
        out.error = refused + why;
        return out;
      }
      refuseIfHere = e.fromOutside && !PublicOriginsForTests().contains(Origin(to)) ? refused + kLeadsHere : "";
      // A 303, and a 301 or 302 after a POST, go on as a GET without a body.
      if (e.status == 303 || (call.verb == "POST" && (e.status == 301 || e.status == 302)))
        call = Call{"GET", {}, {}, call.headers};
      url = to;
    }
    out.status = e.status;
    out.aborted = abortRequested;
    out.timedOut = e.timedOut;
    if (e.tooBig) out.error = "the answer is larger than allowed";
    else if (out.timedOut) out.error = "timed out";
    else if (out.aborted) out.error = "aborted";
    // No answer, or one the connection cut short or the client could not
    // read whole (an HTTP status of its own is no failure of the exchange).
    else out.error = e.errorText;
    // Only a whole answer has a body.
    if (!out.error.empty()) e.body.clear();
    if (keepBody) out.body = std::move(e.body);
    else lastBody = std::move(e.body);
    return out;
  }
};

HTTPClient::HTTPClient() {
  EnsureApplication();
  EnsureCurl();
  impl_ = std::make_unique<Impl>();
}

HTTPClient::~HTTPClient() = default;

HTTPResponse HTTPClient::Get(const std::string& url, int64_t timeoutMs, const HTTPHeaders& headers) {
  QUrl u(QString::fromStdString(url), QUrl::StrictMode);
  if (std::string why = Refusal(u); !why.empty()) return HTTPResponse{0, "", why};
  if (std::string why = HeaderRefusal(headers); !why.empty()) return HTTPResponse{0, "", why};
  return impl_->Run(u, Impl::Call{"GET", {}, {}, headers}, timeoutMs, {}, true);
}

HTTPResponse HTTPClient::Post(const std::string& url, const std::string& body, const std::string& contentType,
                              const HTTPHeaders& headers, int64_t timeoutMs) {
  QUrl u(QString::fromStdString(url), QUrl::StrictMode);
  if (std::string why = Refusal(u); !why.empty()) return HTTPResponse{0, "", why};
  if (std::string why = HeaderRefusal(headers); !why.empty() || HasLineBreak(contentType))
    return HTTPResponse{0, "", "bad header"};
  return impl_->Run(u, Impl::Call{"POST", body, contentType, headers}, timeoutMs, {}, true);
}

HTTPResponse HTTPClient::Download(const std::string& url, const std::string& path, int64_t timeoutMs,
                                  std::function<void(int64_t, int64_t)> progress) {
  QUrl u(QString::fromStdString(url), QUrl::StrictMode);
  if (std::string why = Refusal(u); !why.empty()) return HTTPResponse{0, "", why};
  HTTPResponse r = impl_->Run(u, Impl::Call{"GET", {}, {}, {}}, timeoutMs, progress, false);
  if (r.error.empty() && r.status == 200) {
    try {
      WriteFileAtomically(path, impl_->lastBody);
    } catch (const IOException& e) {
      r.error = e.what();
    }
  }
  impl_->lastBody.clear();
  return r;
}

HTTPResponse HTTPClient::PostMultipart(const std::string& url, const std::vector<FormPart>& parts, int64_t timeoutMs) {
  QUrl u(QString::fromStdString(url), QUrl::StrictMode);
  if (std::string why = Refusal(u); !why.empty()) return HTTPResponse{0, "", why};
  // The form as bytes, so that a redirect that keeps the method sends it
  // again.
  const std::string boundary = "tavrel-" + QUuid::createUuid().toByteArray(QUuid::Id128).toStdString();
  std::string body;
  // Names and file names are quoted; quotes and line breaks in them are dropped.
  const auto clean = [](const std::string& s) {
    std::string out;
    for (char c : s)
      if (c != '"' && c != '\r' && c != '\n') out += c;
    return out;
  };
  for (const auto& p : parts) {
    body += "--" + boundary + "\r\n";
    if (!p.fileName.empty())
      body += "Content-Type: " + clean(p.contentType.empty() ? "application/octet-stream" : p.contentType) + "\r\n";
    body += "Content-Disposition: form-data; name=\"" + clean(p.name) + "\"";
    if (!p.fileName.empty()) body += "; filename=\"" + clean(p.fileName) + "\"";
    body += "\r\n\r\n" + p.value + "\r\n";
  }
  body += "--" + boundary + "--\r\n";
  return impl_->Run(u, Impl::Call{"POST", body, "multipart/form-data; boundary=" + boundary, {}}, timeoutMs, {}, true);
}

void HTTPClient::Abort() {
  impl_->abortRequested = true;
  {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    if (impl_->current) impl_->current->Stop();
  }
  QCoreApplication* app = QCoreApplication::instance();
  if (app && QThread::currentThread() == app->thread()) detail::WakeLoop();
  else CallOnMainThread([] { detail::WakeLoop(); });
}

std::string AddressRefusal(const std::string& url) {
  return Refusal(QUrl(QString::fromStdString(url), QUrl::StrictMode));
}

void AllowPlainHTTP(const std::string& origin) {
  QUrl u(QString::fromStdString(origin));
  if (u.isValid() && u.scheme().toLower() == "http" && !u.host().isEmpty()) PlainOrigins().insert(Origin(u));
}

void ClearPlainHTTPAllowances() { PlainOrigins().clear(); }

void RestrictToLoopback(bool restrict) { LoopbackOnly() = restrict; }

void TrustCertificateForTests(const std::string& pem) {
  ExtraTrust& trusted = Trusted();
  std::lock_guard<std::mutex> lock(trusted.mutex);
  trusted.pems.push_back(pem);
}

void CountAsPublicForTests(const std::string& origin) {
  QUrl u(QString::fromStdString(origin));
  if (u.isValid() && !u.host().isEmpty()) PublicOriginsForTests().insert(Origin(u));
}

void ClearPublicOriginsForTests() { PublicOriginsForTests().clear(); }

void ClearTrustedCertificatesForTests() {
  ExtraTrust& trusted = Trusted();
  std::lock_guard<std::mutex> lock(trusted.mutex);
  trusted.pems.clear();
}

}  // namespace fw
