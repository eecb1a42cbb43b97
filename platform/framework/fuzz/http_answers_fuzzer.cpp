// Any bytes as the answer of an HTTP server: a server on 127.0.0.1 in this
// process sends the input to each request and closes the connection, and
// the client's GET reads it (through libcurl, as every call of the client).
// The client never fails; what it reports is an answer, an error or a
// time-out, and a body only with an answer and never past the limit. Every
// address but 127.0.0.1 is refused and no proxy is used, so no redirect an
// answer asks for leaves this machine.
#include <QCoreApplication>
#include <QEvent>
#include <QTcpServer>
#include <QTcpSocket>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "fw/application.h"
#include "fw/http.h"

namespace {

class AnsweringServer {
 public:
  AnsweringServer() {
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
      while (QTcpSocket* s = server_.nextPendingConnection()) {
        QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] { OnData(s); });
        QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
      }
    });
  }
  std::string Base() const { return "http://127.0.0.1:" + std::to_string(server_.serverPort()); }
  QByteArray answer;

 private:
  // The answer once the request's head is in; the request's body, if any,
  // is not waited for.
  void OnData(QTcpSocket* s) {
    QByteArray& request = pending_[s];
    request += s->readAll();
    if (!request.contains("\r\n\r\n")) return;
    pending_.erase(s);
    s->write(answer);
    s->disconnectFromHost();
  }
  QTcpServer server_;
  std::map<QTcpSocket*, QByteArray> pending_;
};

AnsweringServer& Server() {
  static AnsweringServer* server = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    for (const char* proxy : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) unsetenv(proxy);
    (new fw::Application("fuzz"))->Open();
    fw::RestrictToLoopback(true);
    auto* s = new AnsweringServer;
    fw::AllowPlainHTTP(s->Base());
    return s;
  }();
  return *server;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  AnsweringServer& server = Server();
  server.answer = QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  {
    fw::HTTPClient client;
    const fw::HTTPResponse r = client.Get(server.Base() + "/update.xml", 5000);
    if (r.timedOut && r.error.empty()) std::abort();
    if (r.body.size() > static_cast<size_t>(fw::HTTPClient::kMaxBody)) std::abort();
    if (!r.error.empty() && !r.body.empty()) std::abort();
  }
  // The replies and sockets handed back to the event loop are gone before
  // the next input, so that each run ends with what it made.
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return 0;
}
