#include "fw/http.h"

#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSet>
#include <QUrl>
#include <QUuid>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <system_error>
#include <thread>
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

// The name Qt gives the thread that carries a manager's transfers, as the
// kernel keeps it (15 bytes).
constexpr const char* kTransferThread = "QNetworkAccessM";

// The kernel ids of this process's threads of that name.
std::set<std::string> TransferThreads() {
  std::set<std::string> ids;
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
    std::ifstream comm(task.path() / "comm");
    std::string name;
    if (std::getline(comm, name) && name == kTransferThread) ids.insert(task.path().filename());
  }
  return ids;
}


// A host name's addresses from the system's resolver, looked up on a
// thread of its own rather than by Qt, whose lookup pool cannot be stopped
// and calls back into objects that the end of the program destroys. Neither
// can the resolver be stopped: a lookup nobody waits for any more (an Abort,
// a time-out, a quit) is left to end by itself. Its thread holds nothing but
// this state and, once the lookup is left, calls nothing of the program, so
// it may still be in the resolver while the program ends.
struct HostLookup {
  std::mutex mutex;
  std::atomic<bool> answered = false;
  bool left = false;
  std::vector<std::string> addresses;
  std::string error;

  void Leave() {
    std::lock_guard<std::mutex> lock(mutex);
    left = true;
  }
};

// The name of a lookup's thread, as the kernel shows it.
constexpr const char* kLookupThread = "fw-host-lookup";

// Starts looking up `host`; `held` stands for a resolver that never answers
// (the virtual hardware's held lookups), and the thread waits for ever.
std::shared_ptr<HostLookup> StartLookup(const std::string& host, bool held) {
  auto lookup = std::make_shared<HostLookup>();
  const auto run = [lookup, host, held] {
    pthread_setname_np(pthread_self(), kLookupThread);
    while (held) std::this_thread::sleep_for(std::chrono::hours(1));
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_ADDRCONFIG;
    addrinfo* list = nullptr;
    const int failed = getaddrinfo(host.c_str(), nullptr, &hints, &list);
    std::vector<std::string> addresses;
    for (const addrinfo* a = failed ? nullptr : list; a; a = a->ai_next) {
      char text[INET6_ADDRSTRLEN] = {};
      const void* where = nullptr;
      if (a->ai_family == AF_INET) where = &reinterpret_cast<const sockaddr_in*>(a->ai_addr)->sin_addr;
      if (a->ai_family == AF_INET6) where = &reinterpret_cast<const sockaddr_in6*>(a->ai_addr)->sin6_addr;
      if (where && inet_ntop(a->ai_family, where, text, sizeof text) &&
          std::find(addresses.begin(), addresses.end(), text) == addresses.end())
        addresses.push_back(text);
    }
    if (list) freeaddrinfo(list);
    std::lock_guard<std::mutex> lock(lookup->mutex);
    lookup->addresses = std::move(addresses);
    if (lookup->addresses.empty()) lookup->error = "host " + host + " not found";
    lookup->answered = true;
    // The waiter leaves (under this lock) before the program ends, so the
    // application is still there to take the call.
    if (!lookup->left) CallOnMainThread([] { detail::WakeLoop(); });
  };
  // The thread takes none of the program's signals: they stay with the
  // threads that handle them.
  sigset_t all, before;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &before);
  try {
    std::thread(run).detach();
  } catch (const std::system_error&) {
    lookup->error = "host " + host + " cannot be looked up";
    lookup->answered = true;
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  return lookup;
}

// Whether a reply that ended without an answer never reached the server
// (so the next address may be tried).
bool NotConnected(QNetworkReply::NetworkError e) {
  return e == QNetworkReply::ConnectionRefusedError || e == QNetworkReply::HostNotFoundError ||
         e == QNetworkReply::UnknownNetworkError || e == QNetworkReply::TemporaryNetworkFailureError ||
         e == QNetworkReply::NetworkSessionFailedError;
}

// Whether the reply's error is one of the exchange itself (the connection
// closed or failed before the answer was whole, an answer that could not be
// read), not what its HTTP status says (Qt gives 4xx and 5xx errors too).
bool TransferFailed(QNetworkReply::NetworkError e) {
  return (e > QNetworkReply::NoError && e < QNetworkReply::ProxyConnectionRefusedError) ||
         e == QNetworkReply::ProtocolFailure;
}

constexpr int kMaxRedirects = 5;

}  // namespace

struct HTTPClient::Impl {
  // The manager ends its transfer thread when it goes, but that thread lets
  // go of its last data only after it has reported itself finished: in a
  // process that ended right after, that data would count as leaked. So the
  // client that has sent anything also waits (5 s at most) until one of the
  // transfer threads there were has left the process; other clients'
  // threads stay.
  ~Impl() {
    const std::set<std::string> before = sent ? TransferThreads() : std::set<std::string>();
    manager.reset();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    const auto oneHasGone = [&before] {
      const std::set<std::string> now = TransferThreads();
      return std::any_of(before.begin(), before.end(), [&now](const std::string& id) { return !now.contains(id); });
    };
    while (!before.empty() && !oneHasGone() && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

  std::unique_ptr<QNetworkAccessManager> manager = std::make_unique<QNetworkAccessManager>();
  QNetworkReply* reply = nullptr;
  bool abortRequested = false;
  bool sent = false;  // the manager has started its transfer thread
  QByteArray lastBody;

  // What a call sends, again at each hop of a redirect.
  struct Call {
    QByteArray verb;  // GET or POST
    QByteArray body;
    QString contentType;
    HTTPHeaders headers;
  };

  // One exchange with one address.
  struct Exchange {
    bool finished = false, tooBig = false, timedOut = false;
    int status = 0;
    QByteArray body;
    QUrl redirect;  // the Location of a redirect, as written
    int64_t declaredLength = -1;  // Content-Length of an answer not content-encoded, or -1
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    std::string errorText;
  };

  // Whether the wait for the outside must end now: the call was aborted, or
  // a quit ends the waits of a call on the main thread.
  bool Stopped() {
    if (!abortRequested && detail::WaitsEndForQuit()) abortRequested = true;
    return abortRequested;
  }

  // The addresses of `host`: the host itself when it is one, the virtual
  // hardware's answer where its description names the host, else the
  // system resolver's. Empty (with `error`) when there are none; empty
  // without an error when the wait ended first.
  std::vector<QString> Addresses(const QString& host, int64_t deadline, std::string& error) {
    if (QHostAddress literal; literal.setAddress(host)) return {host};
    const std::string name = host.toLower().toStdString();
    bool held = false;
    if (sim::Enabled()) {
      const auto& hosts = sim::Active().hosts;
      if (auto it = hosts.find(name); it != hosts.end()) {
        if (it->second != sim::kHeldLookup) return {QString::fromStdString(it->second)};
        held = true;
      }
    }
    std::shared_ptr<HostLookup> lookup = StartLookup(name, held);
    struct LeaveAtEnd {
      HostLookup& lookup;
      ~LeaveAtEnd() { lookup.Leave(); }
    } leave{*lookup};
    detail::WaitFor([&] { return lookup->answered.load() || abortRequested; }, deadline, true);
    if (!lookup->answered) return {};
    std::lock_guard<std::mutex> lock(lookup->mutex);
    error = lookup->error;
    std::vector<QString> addresses;
    for (const std::string& a : lookup->addresses) addresses.push_back(QString::fromStdString(a));
    return addresses;
  }

  // Sends the call to `url` at `address` (the host's name stays in the
  // request and is what HTTPS checks the certificate against).
  Exchange Send(const QUrl& url, const QString& address, const Call& call, int64_t deadline,
                const std::function<void(int64_t, int64_t)>& progress) {
    QUrl to = url;
    to.setHost(address);
    QNetworkRequest req(to);
    req.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    req.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // Redirects are followed here, each hop's host looked up as the first.
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QByteArray host = QUrl::toAce(url.host());
    if (url.host().contains(':')) host = "[" + url.host().toLatin1() + "]";
    if (url.port() != -1) host += ":" + QByteArray::number(url.port());
    req.setRawHeader("Host", host);
    if (url.scheme().toLower() == "https") req.setPeerVerifyName(url.host());
    for (const auto& [name, value] : call.headers)
      req.setRawHeader(QByteArray::fromStdString(name), QByteArray::fromStdString(value));
    if (!call.contentType.isEmpty()) req.setHeader(QNetworkRequest::ContentTypeHeader, call.contentType);

    sent = true;
    QNetworkReply* r = call.verb == "POST" ? manager->post(req, call.body) : manager->get(req);
    reply = r;
    Exchange out;
    QObject::connect(r, &QNetworkReply::readyRead, r, [&] {
      out.body += r->readAll();
      if (out.body.size() > kMaxBody) {
        out.tooBig = true;
        r->abort();
        return;
      }
      if (progress) {
        QVariant length = r->header(QNetworkRequest::ContentLengthHeader);
        progress(out.body.size(), length.isValid() ? length.toLongLong() : -1);
      }
    });
    QObject::connect(r, &QNetworkReply::finished, r, [&] { out.finished = true; });
    // A thread killed while it waits leaves by the thread-end exception: the
    // handlers above refer to this call's locals, so the reply lets go of
    // them and stops before they go. So does every other way out.
    struct EndReply {
      QNetworkReply* r;
      Impl* impl;
      ~EndReply() {
        r->disconnect();
        if (r->isRunning()) r->abort();
        r->deleteLater();
        impl->reply = nullptr;
      }
    } end{r, this};
    detail::WaitFor([&] { return out.finished || abortRequested; }, deadline, true);
    Stopped();
    if (!out.finished) {
      out.timedOut = !abortRequested;
      r->disconnect();
      r->abort();
    }
    if (r->isOpen()) out.body += r->readAll();
    out.status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    out.redirect = r->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
    if (const QVariant length = r->header(QNetworkRequest::ContentLengthHeader);
        length.isValid() && !r->hasRawHeader("Content-Encoding"))
      out.declaredLength = length.toLongLong();
    out.error = r->error();
    out.errorText = r->errorString().toStdString();
    return out;
  }

  HTTPResponse Run(QUrl url, Call call, int64_t timeoutMs, const std::function<void(int64_t, int64_t)>& progress,
                   bool keepBody) {
    abortRequested = false;
    lastBody.clear();
    const int64_t deadline = Microseconds() + std::max<int64_t>(timeoutMs, 0) * 1000;
    HTTPResponse out;
    Exchange e;
    for (int hop = 0;; ++hop) {
      std::string lookupError;
      const std::vector<QString> addresses = Addresses(url.host(), deadline, lookupError);
      Stopped();
      if (addresses.empty()) {
        out.aborted = abortRequested;
        out.timedOut = !abortRequested && lookupError.empty();
        out.error = out.aborted ? "aborted" : out.timedOut ? "timed out" : lookupError;
        return out;
      }
      for (const QString& address : addresses) {
        e = Send(url, address, call, deadline, progress);
        if (!e.finished || e.status != 0 || !NotConnected(e.error)) break;
      }
      if (!e.finished || e.tooBig || e.status < 300 || e.status >= 400 || e.redirect.isEmpty()) break;
      // Each hop must be an address the client may use, as the first was,
      // and never goes from HTTPS to HTTP.
      const QUrl to = url.resolved(e.redirect);
      std::string why = Refusal(to);
      if (why.empty() && url.scheme().toLower() == "https" && to.scheme().toLower() != "https")
        why = "a redirect from HTTPS to HTTP";
      if (why.empty() && hop == kMaxRedirects) why = "too many redirects";
      if (!why.empty()) {
        out.status = e.status;
        out.error = "the redirect to " + to.toString().toStdString() + " is refused: " + why;
        return out;
      }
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
    // read (an HTTP status of its own is no failure of the exchange).
    else if (e.error != QNetworkReply::NoError && (out.status == 0 || TransferFailed(e.error)))
      out.error = e.errorText;
    // A close before the body's declared length is a broken answer even
    // when the transfer reports none (a 204 or 304 carries no body).
    else if (e.declaredLength > e.body.size() && e.status != 204 && e.status != 304 && e.status >= 200)
      out.error = "the answer was cut short";
    if (keepBody) out.body = e.body.toStdString();
    else lastBody = std::move(e.body);
    return out;
  }
};

HTTPClient::HTTPClient() {
  EnsureApplication();
  impl_ = std::make_unique<Impl>();
}

HTTPClient::~HTTPClient() {
  if (impl_->reply) impl_->reply->abort();
}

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
  return impl_->Run(u, Impl::Call{"POST", QByteArray::fromStdString(body), QString::fromStdString(contentType), headers},
                    timeoutMs, {}, true);
}

HTTPResponse HTTPClient::Download(const std::string& url, const std::string& path, int64_t timeoutMs,
                                  std::function<void(int64_t, int64_t)> progress) {
  QUrl u(QString::fromStdString(url), QUrl::StrictMode);
  if (std::string why = Refusal(u); !why.empty()) return HTTPResponse{0, "", why};
  HTTPResponse r = impl_->Run(u, Impl::Call{"GET", {}, {}, {}}, timeoutMs, progress, false);
  if (r.OK()) {
    try {
      WriteFileAtomically(path, impl_->lastBody.toStdString());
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
  const QByteArray boundary = "tavrel-" + QUuid::createUuid().toByteArray(QUuid::Id128);
  QByteArray body;
  // Names and file names are quoted; quotes and line breaks in them are dropped.
  const auto clean = [](const std::string& s) {
    QByteArray out;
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
    body += "\r\n\r\n" + QByteArray::fromStdString(p.value) + "\r\n";
  }
  body += "--" + boundary + "--\r\n";
  return impl_->Run(u, Impl::Call{"POST", body, QString::fromLatin1("multipart/form-data; boundary=" + boundary), {}},
                    timeoutMs, {}, true);
}

void HTTPClient::Abort() {
  impl_->abortRequested = true;
  detail::WakeLoop();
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

}  // namespace fw
