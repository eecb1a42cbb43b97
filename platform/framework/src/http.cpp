#include "fw/http.h"

#include <QHostAddress>
#include <QSet>
#include <QSslSocket>
#include <QTcpSocket>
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
#include "http_answer.h"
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

// Whether a connection that failed before any answer never reached the
// server (so the next address may be tried).
bool NotConnected(QAbstractSocket::SocketError e) {
  return e == QAbstractSocket::ConnectionRefusedError || e == QAbstractSocket::HostNotFoundError ||
         e == QAbstractSocket::NetworkError;
}

constexpr int kMaxRedirects = 5;

}  // namespace

// Each call is one HTTP/1.1 exchange per hop on a connection of its own,
// written and read here (http_answer.h) so that the answer's framing is the
// client's to check.
struct HTTPClient::Impl {
  QTcpSocket* socket = nullptr;  // of the exchange in progress
  std::atomic<bool> abortRequested = false;  // set by Abort, from any thread
  std::string lastBody;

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
    bool notConnected = false;  // the connection failed before any answer
    int status = 0;
    std::string body;
    QUrl redirect;  // the Location of a whole redirect, as written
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

  // The request's bytes: the request line, the headers (a later one of a
  // name taking the place of an earlier), the body. The client asks for the
  // answer without a content coding, since it decodes none (a request that
  // names no coding would accept any), and closes the connection after it.
  static QByteArray Request(const QUrl& url, const Call& call) {
    QByteArray target = url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment);
    if (!target.startsWith('/')) target.prepend('/');
    QByteArray host = QUrl::toAce(url.host());
    if (url.host().contains(':')) host = "[" + url.host().toLatin1() + "]";
    if (url.port() != -1) host += ":" + QByteArray::number(url.port());
    std::vector<std::pair<QByteArray, QByteArray>> headers{{"Host", host}};
    const auto set = [&headers](const QByteArray& name, const QByteArray& value) {
      for (auto& [have, was] : headers)
        if (have.compare(name, Qt::CaseInsensitive) == 0) {
          was = value;
          return;
        }
      headers.emplace_back(name, value);
    };
    for (const auto& [name, value] : call.headers) set(QByteArray::fromStdString(name), QByteArray::fromStdString(value));
    if (!call.contentType.isEmpty()) set("Content-Type", call.contentType.toLatin1());
    if (call.verb == "POST") set("Content-Length", QByteArray::number(call.body.size()));
    set("Accept-Encoding", "identity");
    set("Connection", "close");
    QByteArray out = call.verb + " " + target + " HTTP/1.1\r\n";
    for (const auto& [name, value] : headers) out += name + ": " + value + "\r\n";
    return out + "\r\n" + call.body;
  }

  // Sends the call to `url` at `address` (the host's name stays in the
  // request and is what HTTPS checks the certificate against, with the
  // system's certificates as for every TLS connection of the program).
  Exchange Send(const QUrl& url, const QString& address, const Call& call, int64_t deadline,
                const std::function<void(int64_t, int64_t)>& progress) {
    const bool tls = url.scheme().toLower() == "https";
    QTcpSocket* s = tls ? new QSslSocket : new QTcpSocket;
    socket = s;
    Exchange out;
    HTTPAnswerReader answer(kMaxBody);
    const QByteArray request = Request(url, call);
    const auto read = [&] {
      const QByteArray bytes = s->readAll();
      const size_t before = answer.Body().size();
      answer.Take(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
      if (answer.Whole() || answer.Refused()) out.finished = true;
      // An aborted call reports nothing more, though bytes that were on
      // their way still come in before the wait sees the abort.
      if (progress && !abortRequested && answer.Body().size() > before)
        progress(static_cast<int64_t>(answer.Body().size()), answer.DeclaredLength());
    };
    const auto closed = [&] {
      if (out.finished) return;
      read();
      answer.Closed();
      out.finished = true;
    };
    QObject::connect(s, &QTcpSocket::readyRead, s, [&] {
      if (!out.finished) read();
    });
    QObject::connect(s, &QTcpSocket::disconnected, s, closed);
    QObject::connect(s, &QTcpSocket::errorOccurred, s, [&](QAbstractSocket::SocketError e) {
      if (e == QAbstractSocket::RemoteHostClosedError) return closed();
      if (out.finished) return;
      read();
      if (out.finished) return;
      out.notConnected = !answer.AnyReceived() && NotConnected(e);
      out.errorText = s->errorString().toStdString();
      out.finished = true;
    });
    // A thread killed while it waits leaves by the thread-end exception: the
    // handlers above refer to this call's locals, so the socket lets go of
    // them and closes before they go. So does every other way out.
    struct EndSocket {
      QTcpSocket* s;
      Impl* impl;
      ~EndSocket() {
        s->disconnect();
        s->abort();
        s->deleteLater();
        impl->socket = nullptr;
      }
    } end{s, this};
    const quint16 port = static_cast<quint16>(url.port(tls ? 443 : 80));
    if (tls) {
      auto* ssl = static_cast<QSslSocket*>(s);
      QObject::connect(ssl, &QSslSocket::encrypted, s, [s, &request] { s->write(request); });
      ssl->connectToHostEncrypted(address, port, url.host());
    } else {
      QObject::connect(s, &QTcpSocket::connected, s, [s, &request] { s->write(request); });
      s->connectToHost(address, port);
    }
    detail::WaitFor([&] { return out.finished || abortRequested; }, deadline, true);
    Stopped();
    if (!out.finished) out.timedOut = !abortRequested;
    s->disconnect();
    out.status = answer.Status();
    out.tooBig = answer.TooBig();
    if (answer.Refused()) out.errorText = answer.Error();
    if (answer.Whole() && out.status >= 300 && out.status < 400)
      out.redirect = QUrl(QString::fromStdString(answer.Header("location")));
    out.body = std::move(answer.Body());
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
        if (!e.finished || !e.notConnected) break;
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
    // read whole (an HTTP status of its own is no failure of the exchange).
    else out.error = e.errorText;
    if (keepBody) out.body = std::move(e.body);
    else lastBody = std::move(e.body);
    return out;
  }
};

HTTPClient::HTTPClient() {
  EnsureApplication();
  impl_ = std::make_unique<Impl>();
}

HTTPClient::~HTTPClient() {
  if (impl_->socket) impl_->socket->abort();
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
