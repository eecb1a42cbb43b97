#include "fw/http.h"

#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSet>
#include <QUrl>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <thread>

#include "fw/clock.h"
#include "fw/events.h"
#include "fw/exceptions.h"
#include "fw/files.h"
#include "internal.h"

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

  HTTPResponse Run(QNetworkReply* r, int64_t timeoutMs, const std::function<void(int64_t, int64_t)>& progress,
                   bool keepBody, QHttpMultiPart* multipart = nullptr) {
    HTTPResponse out;
    sent = true;
    reply = r;
    if (multipart) multipart->setParent(r);
    abortRequested = false;
    bool finished = false, tooBig = false;
    QByteArray body;
    QObject::connect(r, &QNetworkReply::readyRead, r, [&] {
      body += r->readAll();
      if (body.size() > kMaxBody) {
        tooBig = true;
        r->abort();
        return;
      }
      if (progress) {
        QVariant length = r->header(QNetworkRequest::ContentLengthHeader);
        progress(body.size(), length.isValid() ? length.toLongLong() : -1);
      }
    });
    QObject::connect(r, &QNetworkReply::finished, r, [&] { finished = true; });
    // Each hop must be an address the client may use, as the first was,
    // and never goes from HTTPS to HTTP.
    std::string redirectRefusal;
    QObject::connect(r, &QNetworkReply::redirected, r, [&](const QUrl& to) {
      std::string why = Refusal(to);
      if (why.empty() && r->url().scheme().toLower() == "https" && to.scheme().toLower() != "https")
        why = "a redirect from HTTPS to HTTP";
      if (why.empty()) {
        emit r->redirectAllowed();
        return;
      }
      redirectRefusal = "the redirect to " + to.toString().toStdString() + " is refused: " + why;
      r->abort();
    });
    // A thread killed while it waits leaves by the thread-end exception: the
    // handlers above refer to this call's locals, so the reply lets go of
    // them and stops before they go.
    struct AbortOnUnwind {
      QNetworkReply* r;
      Impl* impl;
      ~AbortOnUnwind() {
        if (!r) return;
        r->disconnect();
        r->abort();
        r->deleteLater();
        impl->reply = nullptr;
      }
    } unwind{r, this};
    const int64_t deadline = Microseconds() + std::max<int64_t>(timeoutMs, 0) * 1000;
    detail::WaitFor([&] { return finished || abortRequested; }, deadline, true);
    unwind.r = nullptr;
    // A quit ends the wait of a call on the main thread: the call is aborted.
    if (!finished && detail::WaitsEndForQuit()) abortRequested = true;
    if (!finished) {
      out.timedOut = !abortRequested;
      r->disconnect();
      r->abort();
    }
    out.aborted = abortRequested;
    if (r->isOpen()) body += r->readAll();
    out.status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (tooBig) out.error = "the answer is larger than allowed";
    else if (!redirectRefusal.empty()) out.error = redirectRefusal;
    else if (out.timedOut) out.error = "timed out";
    else if (out.aborted) out.error = "aborted";
    else if (r->error() != QNetworkReply::NoError && out.status == 0) out.error = r->errorString().toStdString();
    if (keepBody) out.body = body.toStdString();
    else out.body.clear();
    if (!keepBody) lastBody = std::move(body);
    reply = nullptr;
    r->disconnect();  // the handlers above refer to this call's locals
    r->deleteLater();
    return out;
  }

  QNetworkRequest Request(const QUrl& u, const HTTPHeaders& headers = {}) {
    QNetworkRequest req(u);
    req.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    req.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    for (const auto& [name, value] : headers) req.setRawHeader(QByteArray::fromStdString(name), QByteArray::fromStdString(value));
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    req.setMaximumRedirectsAllowed(5);
    return req;
  }

  QByteArray lastBody;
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
  return impl_->Run(impl_->manager->get(impl_->Request(u, headers)), timeoutMs, {}, true);
}

HTTPResponse HTTPClient::Post(const std::string& url, const std::string& body, const std::string& contentType,
                              const HTTPHeaders& headers, int64_t timeoutMs) {
  QUrl u(QString::fromStdString(url), QUrl::StrictMode);
  if (std::string why = Refusal(u); !why.empty()) return HTTPResponse{0, "", why};
  if (std::string why = HeaderRefusal(headers); !why.empty() || HasLineBreak(contentType))
    return HTTPResponse{0, "", "bad header"};
  QNetworkRequest req = impl_->Request(u, headers);
  req.setHeader(QNetworkRequest::ContentTypeHeader, QString::fromStdString(contentType));
  return impl_->Run(impl_->manager->post(req, QByteArray::fromStdString(body)), timeoutMs, {}, true);
}

HTTPResponse HTTPClient::Download(const std::string& url, const std::string& path, int64_t timeoutMs,
                                  std::function<void(int64_t, int64_t)> progress) {
  QUrl u(QString::fromStdString(url), QUrl::StrictMode);
  if (std::string why = Refusal(u); !why.empty()) return HTTPResponse{0, "", why};
  HTTPResponse r = impl_->Run(impl_->manager->get(impl_->Request(u)), timeoutMs, progress, false);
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
  auto* multi = new QHttpMultiPart(QHttpMultiPart::FormDataType);
  for (const auto& p : parts) {
    QHttpPart part;
    // Names and file names are quoted; quotes and line breaks in them are dropped.
    auto clean = [](std::string s) {
      std::string out;
      for (char c : s)
        if (c != '"' && c != '\r' && c != '\n') out += c;
      return QString::fromStdString(out);
    };
    QString disposition = "form-data; name=\"" + clean(p.name) + "\"";
    if (!p.fileName.empty()) {
      disposition += "; filename=\"" + clean(p.fileName) + "\"";
      part.setHeader(QNetworkRequest::ContentTypeHeader,
                     QString::fromStdString(p.contentType.empty() ? "application/octet-stream" : p.contentType));
    }
    part.setHeader(QNetworkRequest::ContentDispositionHeader, disposition);
    part.setBody(QByteArray::fromStdString(p.value));
    multi->append(part);
  }
  QNetworkReply* reply = impl_->manager->post(impl_->Request(u), multi);
  return impl_->Run(reply, timeoutMs, {}, true, multi);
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
