// The HTTP client against a small server that the test runs on 127.0.0.1.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>

#include <malloc.h>

#include <sys/socket.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "fw/events.h"
#include "fw/files.h"
#include "fw/http.h"
#include "sim/sim.h"
#include "temp_dir.h"

#if defined(__SANITIZE_ADDRESS__)
extern "C" size_t __sanitizer_get_current_allocated_bytes();  // the sanitizer's allocator
#endif

namespace {

// Sets an environment variable for as long as this lives.
class SetEnvironment {
 public:
  SetEnvironment(std::string name, const std::string& value) : name_(std::move(name)) {
    if (const char* was = std::getenv(name_.c_str())) was_ = was;
    setenv(name_.c_str(), value.c_str(), 1);
  }
  ~SetEnvironment() {
    if (was_) setenv(name_.c_str(), was_->c_str(), 1);
    else unsetenv(name_.c_str());
  }

 private:
  std::string name_;
  std::optional<std::string> was_;
};

// A download onto a file that is there already leaves it as it was, and
// nothing beside it, unless the answer was whole.
struct ExistingFile {
  explicit ExistingFile(const TempDir& dir) : dir(dir), path(dir.File("list")) {
    fw::WriteFileAtomically(path, "the old list");
  }
  bool Unchanged() const {
    return fw::ReadFile(path).value_or("") == "the old list" &&
           std::distance(std::filesystem::directory_iterator(dir.Path()), std::filesystem::directory_iterator()) == 1;
  }
  const TempDir& dir;
  const std::string path;
};

// Answers by path: /ok 200 "hello", /missing 404, /silent never (and calls
// `onSilent`), /stall sends part of a large body and then nothing, /echo
// returns the request, /redirect?<address> a 302 to the address, /answer…
// the bytes set in `answer` and the connection closed. A request for an
// absolute address (as a client sends it to a proxy) is answered
// "proxied " and the address.
class TinyServer {
 public:
  TinyServer() {
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
      while (QTcpSocket* s = server_.nextPendingConnection()) {
        QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] { OnData(s); });
        QObject::connect(s, &QTcpSocket::disconnected, s, [this, s] {
          pending_.erase(s);
          s->deleteLater();
        });
      }
    });
  }
  std::string Base() const { return "http://127.0.0.1:" + std::to_string(server_.serverPort()); }
  std::string lastRequest;
  QByteArray answer;
  std::function<void()> onSilent;

 private:
  void OnData(QTcpSocket* s) {
    QByteArray& buf = pending_[s];
    buf += s->readAll();
    int end = buf.indexOf("\r\n\r\n");
    if (end < 0) return;
    QByteArray head = buf.left(end);
    int length = 0;
    for (const QByteArray& line : head.split('\n'))
      if (line.toLower().startsWith("content-length:")) length = line.mid(15).trimmed().toInt();
    if (buf.size() < end + 4 + length) return;
    lastRequest = buf.toStdString();
    QByteArray path = head.split(' ').value(1);
    buf.clear();
    if (path == "/ok") Reply(s, "200 OK", "hello");
    else if (path == "/missing") Reply(s, "404 Not Found", "nope");
    else if (path == "/echo") Reply(s, "200 OK", QByteArray::fromStdString(lastRequest));
    else if (path.startsWith("/redirect?")) {
      s->write("HTTP/1.1 302 Found\r\nLocation: " + path.mid(10) + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
      s->disconnectFromHost();
    }
    else if (path.startsWith("/answer")) {
      s->write(answer);
      s->disconnectFromHost();
    }
    else if (path == "/stall") {
      s->write("HTTP/1.1 200 OK\r\nContent-Length: 1000000\r\n\r\n");
      s->write(QByteArray(65536, 'x'));
    }
    else if (path.startsWith("http://")) Reply(s, "200 OK", "proxied " + path);
    else if (path == "/silent" && onSilent) onSilent();
    // /silent: no answer at all
  }
  static void Reply(QTcpSocket* s, const char* status, const QByteArray& body) {
    s->write("HTTP/1.1 " + QByteArray(status) + "\r\nContent-Length: " + QByteArray::number(body.size()) +
             "\r\nConnection: close\r\n\r\n" + body);
    s->disconnectFromHost();
  }
  // Before the server, whose sockets still report their end as they go.
  std::map<QTcpSocket*, QByteArray> pending_;
  QTcpServer server_;
};

class HTTPTest : public ::testing::Test {
 protected:
  void SetUp() override { fw::AllowPlainHTTP(server.Base()); }
  void TearDown() override {
    fw::ClearPlainHTTPAllowances();
    fw::ClearPublicOriginsForTests();
  }
  TinyServer server;
  fw::HTTPClient client;
};

TEST_F(HTTPTest, GetReportsStatusAndBody) {
  struct Case {
    const char* path;
    int status;
    const char* body;
    bool ok;
  };
  for (const Case& c : {Case{"/ok", 200, "hello", true}, Case{"/missing", 404, "nope", false}}) {
    fw::HTTPResponse r = client.Get(server.Base() + c.path, 30000);
    EXPECT_EQ(r.status, c.status) << c.path;
    EXPECT_EQ(r.body, c.body);
    EXPECT_EQ(r.OK(), c.ok);
    EXPECT_TRUE(r.error.empty()) << r.error;
  }
}

TEST_F(HTTPTest, ARedirectIsFollowedOnlyToAnAddressTheClientMayUse) {
  // Another plain-HTTP origin, which no setting allowed: the client would
  // not ask it itself, nor through a redirect.
  TinyServer other;
  struct Case {
    std::string target;
    bool followed;
  };
  for (const Case& c : {Case{server.Base() + "/ok", true}, Case{other.Base() + "/ok", false}}) {
    fw::HTTPResponse r = client.Get(server.Base() + "/redirect?" + c.target, 30000);
    EXPECT_EQ(r.OK(), c.followed) << c.target;
    EXPECT_EQ(r.body == "hello", c.followed) << c.target;
    EXPECT_EQ(r.error.find("is refused: plain HTTP is not allowed") != std::string::npos, !c.followed) << r.error;
  }
}

TEST_F(HTTPTest, ASilentServerTimesOut) {
  fw::HTTPResponse r = client.Get(server.Base() + "/silent", 300);
  EXPECT_TRUE(r.timedOut);
  EXPECT_EQ(r.status, 0);
  EXPECT_FALSE(r.OK());
}

// Host names the virtual world answers: one for the test's server, one whose
// lookup never answers.
class HTTPLookupTest : public HTTPTest {
 protected:
  void SetUp() override {
    HTTPTest::SetUp();
    sim::UseDescription(sim::ParseDescription(
        R"({ "displays": [ { "id": 1, "bounds": { "width": 800, "height": 600 } } ],
             "hosts": { "Tiny.Example": "127.0.0.1", "held.example": "held", "public.example": "127.0.0.1" } })",
        "hosts.json", "/tmp"));
    fw::AllowPlainHTTP(named);
  }
  void TearDown() override {
    sim::Reset();
    HTTPTest::TearDown();
  }
  const std::string named = "http://tiny.example:" + server.Base().substr(server.Base().rfind(':') + 1);
};

// The client looks the name up and sends to the address, the name kept in
// the request; each hop of a redirect is looked up as the first.
TEST_F(HTTPLookupTest, ANamedHostIsSentToByItsAddressUnderItsName) {
  fw::HTTPResponse r = client.Get(named + "/echo", 30000);
  ASSERT_TRUE(r.OK()) << r.error;
  EXPECT_NE(r.body.find("\r\nHost: tiny.example:" + named.substr(named.rfind(':') + 1) + "\r\n"), std::string::npos)
      << r.body;
  r = client.Get(server.Base() + "/redirect?" + named + "/ok", 30000);
  EXPECT_TRUE(r.OK()) << r.error;
  EXPECT_EQ(r.body, "hello");
}

// A TCP port on 127.0.0.1 that counts the connections made to it.
class CountingListener {
 public:
  CountingListener() {
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
      while (QTcpSocket* s = server_.nextPendingConnection()) {
        ++connections;
        s->disconnectFromHost();
        QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
      }
    });
  }
  std::string Port() const { return std::to_string(server_.serverPort()); }
  int connections = 0;

 private:
  QTcpServer server_;
};

// A redirect from an address outside this machine's network never leads
// into it, nor to any other range of special use that is not on the public
// internet, whether the address says so (the loopback written in any form,
// localhost, the special-use ranges of IPv4 and IPv6, NAT64 and 6to4 forms
// of a private IPv4 address) or the lookup of a name does: nothing is sent,
// no connection is made, for HTTPS no handshake either. A public server is
// still redirected to, and between servers of this machine, the virtual
// hardware's names among them, redirects are followed.
TEST_F(HTTPLookupTest, ARedirectFromAPublicAddressNeverLeadsToThisMachine) {
  const std::string port = server.Base().substr(server.Base().rfind(':') + 1);
  const std::string publicOrigin = "http://public.example:" + port;
  fw::AllowPlainHTTP(publicOrigin);
  fw::CountAsPublicForTests(publicOrigin);
  TinyServer other;
  fw::AllowPlainHTTP(other.Base());
  const std::string otherPublic = "http://public.example:" + other.Base().substr(other.Base().rfind(':') + 1);
  fw::AllowPlainHTTP(otherPublic);
  fw::CountAsPublicForTests(otherPublic);
  CountingListener listener;
  struct Case {
    std::string from;
    std::string to;
    bool followed;
  };
  std::vector<Case> cases = {
      {publicOrigin, "https://127.0.0.1/u.xml", false},
      {publicOrigin, "https://[::1]/u.xml", false},
      {publicOrigin, "https://localhost/u.xml", false},
      {publicOrigin, "https://2130706433/u.xml", false},
      {publicOrigin, named + "/ok", false},
      // A name looked up to this machine, over TLS: refused before the
      // connection, so before the handshake.
      {publicOrigin, "https://tiny.example:" + listener.Port() + "/ok", false},
      // The control: a public server.
      {publicOrigin, otherPublic + "/ok", true},
      {server.Base(), other.Base() + "/ok", true},
      {named, server.Base() + "/ok", true},
  };
  for (const char* address :
       {"0.1.2.3", "10.1.2.3", "100.64.0.1", "100.127.255.254", "169.254.169.254", "172.16.0.1", "172.31.255.255",
        "192.0.0.8", "192.0.2.1", "192.88.99.1", "192.168.1.1", "198.18.0.1", "198.19.255.255", "198.51.100.7",
        "203.0.113.9", "224.0.0.1", "239.255.255.250", "240.0.0.1", "255.255.255.254", "255.255.255.255", "[::]",
        "[::ffff:10.0.0.1]", "[::ffff:100.64.0.1]", "[::10.0.0.1]", "[64:ff9b::a00:1]", "[64:ff9b::808:808]",
        "[64:ff9b:1::1]", "[100::1]", "[2001::1]", "[2001:10::1]", "[2001:1ff::1]", "[2001:db8::1]",
        "[2002:a00:1::1]", "[2002:c0a8:101::1]", "[2002:7f00:1::1]", "[3fff::1]", "[5f00::1]", "[fc00::1]",
        "[fd12:3456::1]", "[fe80::1]", "[fec0::1]", "[ff02::1]", "[4000::1]"}) {
    cases.push_back({publicOrigin, std::string("https://") + address + "/u.xml", false});
  }
  for (const Case& c : cases) {
    server.lastRequest.clear();
    // A refused redirect ends at once; the time out holds the old client's
    // tries at addresses nobody answers short.
    const fw::HTTPResponse r = client.Get(c.from + "/redirect?" + c.to, c.followed ? 30000 : 5000);
    EXPECT_EQ(r.OK(), c.followed) << c.from << " to " << c.to << ": " << r.error;
    EXPECT_EQ(r.body == "hello", c.followed) << c.to;
    if (!c.followed) {
      EXPECT_NE(r.error.find("is refused: it leads from a public address to this machine"), std::string::npos)
          << c.to << ": " << r.error;
      EXPECT_EQ(server.lastRequest.find("GET /ok"), std::string::npos) << c.to << ": the request went out";
    }
  }
  fw::DoEvents();
  EXPECT_EQ(listener.connections, 0) << "a connection was made to the address a name was looked up to";
}

// A certificate for tiny.example alone (self-signed, valid for a hundred
// years) and its key, for the HTTPS test's server.
constexpr const char* kTinyCertificate = R"(-----BEGIN CERTIFICATE-----
MIIBnTCCAUSgAwIBAgIUTbiZH2Zqk+es/cBcUauHcitwo8UwCgYIKoZIzj0EAwIw
FzEVMBMGA1UEAwwMdGlueS5leGFtcGxlMCAXDTI2MTIzMDIwNTYwM1oYDzIxMjYx
MjA2MjA1NjAzWjAXMRUwEwYDVQQDDAx0aW55LmV4YW1wbGUwWTATBgcqhkjOPQIB
BggqhkjOPQMBBwNCAARtfJEUUFLBr2yfkWhvW5/20ZzXAr/ilso59tcxk88n23Ap
5KLw+VqrgO+LdkzuEti7VzD8LgJRF5wJDgfVWiYZo2wwajAdBgNVHQ4EFgQUA+hx
zGf1yWdOFD3bXaUjE9wTUx8wHwYDVR0jBBgwFoAUA+hxzGf1yWdOFD3bXaUjE9wT
Ux8wDwYDVR0TAQH/BAUwAwEB/zAXBgNVHREEEDAOggx0aW55LmV4YW1wbGUwCgYI
KoZIzj0EAwIDRwAwRAIgfoY2QwGhzV/yxaoL4NehZT2DytwW5MrE2bkPh5am9LcC
IGHkz5hYl6myulRUvj8b6sgtaSIWWO732xzhOOcWgx6p
-----END CERTIFICATE-----)";
constexpr const char* kTinyKey = R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgRTr9eBFrRipiG/+3
nkpuknPaUp2PqoDMWrjqYJKOcbuhRANCAARtfJEUUFLBr2yfkWhvW5/20ZzXAr/i
lso59tcxk88n23Ap5KLw+VqrgO+LdkzuEti7VzD8LgJRF5wJDgfVWiYZ
-----END PRIVATE KEY-----)";

// A certificate for 127.0.0.1 alone (self-signed, valid for a hundred
// years) and its key, for the HTTPS proxy's stand-in.
constexpr const char* kLoopbackCertificate = R"(-----BEGIN CERTIFICATE-----
MIIBjzCCATagAwIBAgIUe8RMXLpr8m87vMl0va72sX9TGK0wCgYIKoZIzj0EAwIw
FDESMBAGA1UEAwwJMTI3LjAuMC4xMCAXDTI3MDEwMTAzMzIzOFoYDzIxMjYxMjA4
MDMzMjM4WjAUMRIwEAYDVQQDDAkxMjcuMC4wLjEwWTATBgcqhkjOPQIBBggqhkjO
PQMBBwNCAAQzK3yPAVwssTXYl7HxYPNacXS4k5SPxh6fAIQbVVyRMzI1IpBgWb+a
pcqFwgtx3n3Y6kxw7ouD68JoM/k6nb98o2QwYjAdBgNVHQ4EFgQUeIMg5dHMz7OX
CeYQjAJ2Mx8C83QwHwYDVR0jBBgwFoAUeIMg5dHMz7OXCeYQjAJ2Mx8C83QwDwYD
VR0RBAgwBocEfwAAATAPBgNVHRMBAf8EBTADAQH/MAoGCCqGSM49BAMCA0cAMEQC
IB31OqjrVG2RGzgnrntVxydqAlleWLgV0Ock937oPUmnAiB9Z3PVvwB2Q+QRo00t
XIRLc4TXFMPAFw42vdj4UbubBg==
-----END CERTIFICATE-----)";
constexpr const char* kLoopbackKey = R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgzFW1vF/PKU6kxfrK
iIDJFKEZP4wXNBXoTHEgJ/jNtFehRANCAAQzK3yPAVwssTXYl7HxYPNacXS4k5SP
xh6fAIQbVVyRMzI1IpBgWb+apcqFwgtx3n3Y6kxw7ouD68JoM/k6nb98
-----END PRIVATE KEY-----)";

// Ends a TLS connection once what was written has gone: with TLS's closing
// message, or (`cut`) by ending the TCP connection without it, as anyone on
// the path could.
void EndTLS(QSslSocket* s, bool cut) {
  if (!cut) return s->disconnectFromHost();
  const auto cutWhenSent = [s] {
    if (s->bytesToWrite() == 0 && s->encryptedBytesToWrite() == 0) ::shutdown(s->socketDescriptor(), SHUT_WR);
  };
  QObject::connect(s, &QSslSocket::encryptedBytesWritten, s, cutWhenSent);
  s->flush();
  cutWhenSent();
}

// A TLS server on 127.0.0.1 presenting `certificate`; `serve` gets each
// connection once it is made.
class TLSServer {
 public:
  TLSServer(const char* certificate, const char* key, std::function<void(QSslSocket*)> serve) {
    QSslConfiguration serving = QSslConfiguration::defaultConfiguration();
    serving.setLocalCertificate(QSslCertificate(QByteArray(certificate)));
    serving.setPrivateKey(QSslKey(QByteArray(key), QSsl::Ec));
    server_.setSslConfiguration(serving);
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::pendingConnectionAvailable, [this, serve] {
      while (auto* s = static_cast<QSslSocket*>(server_.nextPendingConnection())) {
        QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        serve(s);
      }
    });
  }
  std::string Port() const { return std::to_string(server_.serverPort()); }

 private:
  QSslServer server_;
};

// A TLS server for tiny.example that answers every request with `answer`
// and then ends the connection (`cut`: without TLS's closing message).
class TinyTLSServer {
 public:
  std::string Port() const { return server_.Port(); }
  QByteArray answer = "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nConnection: close\r\n\r\nhello";
  bool cut = false;

 private:
  TLSServer server_{kTinyCertificate, kTinyKey, [this](QSslSocket* s) {
                      auto request = std::make_shared<QByteArray>();
                      QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, request] {
                        *request += s->readAll();
                        if (!request->contains("\r\n\r\n")) return;
                        request->clear();
                        s->write(answer);
                        EndTLS(s, cut);
                      });
                    }};
};

// An HTTPS proxy's stand-in at https://127.0.0.1: it takes a CONNECT to a
// port of 127.0.0.1, carries the bytes both ways, and ends its own TLS
// connection when the other end closes (`cut`: without TLS's closing
// message).
class TinyTLSProxy {
 public:
  std::string Address() const { return "https://127.0.0.1:" + server_.Port(); }
  bool cut = false;

 private:
  void Serve(QSslSocket* s) {
    auto head = std::make_shared<QByteArray>();
    auto* origin = new QTcpSocket(s);
    QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, head, origin] {
      if (origin->state() != QAbstractSocket::UnconnectedState) return void(origin->write(s->readAll()));
      *head += s->readAll();
      if (!head->contains("\r\n\r\n")) return;
      const QByteArray target = head->split(' ').value(1);
      QObject::connect(origin, &QTcpSocket::connected, s,
                       [s] { s->write("HTTP/1.1 200 Connection established\r\n\r\n"); });
      QObject::connect(origin, &QTcpSocket::readyRead, s, [s, origin] { s->write(origin->readAll()); });
      QObject::connect(origin, &QTcpSocket::disconnected, s, [this, s, origin] {
        s->write(origin->readAll());
        EndTLS(s, cut);
      });
      origin->connectToHost(QHostAddress::LocalHost, target.mid(target.lastIndexOf(':') + 1).toUShort());
    });
  }
  TLSServer server_{kLoopbackCertificate, kLoopbackKey, [this](QSslSocket* s) { Serve(s); }};
};

// The client trusts the test's certificate as it trusts the system's, for
// as long as this lives.
struct TrustTinyCertificate {
  TrustTinyCertificate() {
    fw::TrustCertificateForTests(kTinyCertificate);
    fw::TrustCertificateForTests(kLoopbackCertificate);
  }
  ~TrustTinyCertificate() { fw::ClearTrustedCertificatesForTests(); }
};

// HTTPS to a named host goes to the address the lookup gave, and the server's
// certificate is checked against the host's name: a certificate for the name
// passes, and the same server asked by its address fails the check.
TEST_F(HTTPLookupTest, HTTPSChecksTheCertificateAgainstTheHostsName) {
  if (!QSslSocket::supportsSsl()) GTEST_SKIP() << "no TLS backend";
  TinyTLSServer tls;
  const TrustTinyCertificate trust;
  const std::string port = tls.Port();
  const fw::HTTPResponse named = client.Get("https://tiny.example:" + port + "/ok", 30000);
  const fw::HTTPResponse byAddress = client.Get("https://127.0.0.1:" + port + "/ok", 30000);
  EXPECT_TRUE(named.OK()) << named.error;
  EXPECT_EQ(named.body, "hello");
  EXPECT_FALSE(byAddress.OK());
  EXPECT_FALSE(byAddress.error.empty());
}

// A body read until the close is whole only when the origin's TLS says the
// connection ended: cut without TLS's closing message, the answer is an
// error, even though every byte sent came in, and through an HTTPS proxy
// the proxy's own closing message does not stand for the origin's. An
// answer whose length said where it ends is whole before the cut; a head
// cut before its blank line never is. A download of an answer that is not
// whole leaves the file that was there as it was.
TEST_F(HTTPLookupTest, AnHTTPSAnswerCutWithoutTLSsCloseIsAnErrorWhenTheCloseFramesIt) {
  if (!QSslSocket::supportsSsl()) GTEST_SKIP() << "no TLS backend";
  TinyTLSServer tls;
  TinyTLSProxy proxy;
  const TrustTinyCertificate trust;
  // The tests run with no_proxy naming every host.
  const SetEnvironment everyHost("no_proxy", "");
  const SetEnvironment everyHostToo("NO_PROXY", "");
  struct Case {
    const char* what;
    QByteArray answer;
    bool cut;
    bool whole;
    bool viaProxy = false;
    bool proxyCut = false;
  };
  const QByteArray untilClose = "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\nhello";
  const Case cases[] = {
      {"a body until the close, closed by TLS", untilClose, false, true},
      {"a body until the close, cut", untilClose, true, false},
      {"a body of its length, then cut", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello", true, true},
      {"a head cut after its status line", "HTTP/1.1 200 OK\r\n", true, false},
      {"a head cut inside a header line", "HTTP/1.1 200 OK\r\nContent-Len", true, false},
      {"a head closed by TLS inside a header line", "HTTP/1.1 200 OK\r\nContent-Len", false, false},
      {"through a proxy, a body until the close, cut, the proxy closing by TLS", untilClose, true, false, true},
      {"through a proxy, a body until the close, closed by TLS, the proxy cutting", untilClose, false, true, true,
       true},
  };
  TempDir dir;
  for (const Case& c : cases) {
    tls.answer = c.answer;
    tls.cut = c.cut;
    proxy.cut = c.proxyCut;
    std::optional<SetEnvironment> via;
    if (c.viaProxy) via.emplace("https_proxy", proxy.Address());
    const std::string address = "https://tiny.example:" + tls.Port() + "/ok";
    const fw::HTTPResponse r = client.Get(address, 30000);
    EXPECT_EQ(r.OK(), c.whole) << c.what << ": " << r.error;
    EXPECT_EQ(r.body, c.whole ? "hello" : "") << c.what;
    const ExistingFile list(dir);
    const fw::HTTPResponse d = client.Download(address, list.path, 30000);
    EXPECT_EQ(d.error, r.error) << c.what;
    if (!c.whole) {
      EXPECT_NE(r.error.find("cut short"), std::string::npos) << c.what << ": " << r.error;
      EXPECT_TRUE(list.Unchanged()) << c.what;
    } else {
      EXPECT_EQ(fw::ReadFile(list.path).value_or(""), "hello") << c.what;
    }
  }
}

// A lookup that never answers ends the call with its time-out or an Abort,
// and the client is free for the next call.
TEST_F(HTTPLookupTest, ALookupThatNeverAnswersEndsWithTheTimeOutOrAnAbort) {
  fw::HTTPResponse r = client.Get("https://held.example/u.xml", 300);
  EXPECT_TRUE(r.timedOut);
  EXPECT_EQ(r.error, "timed out");
  fw::CallLater(50, [this] { client.Abort(); });
  r = client.Get("https://held.example/u.xml", 60000);
  EXPECT_TRUE(r.aborted);
  EXPECT_FALSE(r.timedOut);
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(client.Get(server.Base() + "/ok", 30000).OK());
}

// The bytes the process has allocated and not freed (what the sanitizer's
// allocator holds for it, or malloc's).
int64_t HeapInUse() {
#if defined(__SANITIZE_ADDRESS__)
  return static_cast<int64_t>(__sanitizer_get_current_allocated_bytes());
#else
  const struct mallinfo2 m = mallinfo2();
  return static_cast<int64_t>(m.uordblks + m.hblkhd);
#endif
}

// Whole answers and answers the client refuses or cuts off, each a thousand
// times, a client for each call as a program makes one: the client gives
// back everything of each, so the heap stays where it was after the first
// runs (and the leak checker finds nothing at the end).
TEST_F(HTTPTest, RefusedAndBrokenAnswersLeaveNothingBehind) {
  struct Case {
    const char* what;
    QByteArray answer;
  };
  const Case cases[] = {
      {"a redirect with a garbled Location back to the same server, again at every hop",
       "HTTP/1.1 302 Found\r\nLocation: /answer.xm-Length: 0\r\n\r\n"},
      {"a redirect to a garbled address, a garbled header line",
       "HTTP/1.1 302 Found\r\nLocation: http://[::1\x01/u\r\nX-Bad header\r\nContent-Length: 0\r\n\r\n"},
      {"a redirect refused (another origin)", "HTTP/1.1 302 Found\r\nLocation: http://127.0.0.2:1/u.xml\r\n\r\n"},
      {"a body cut short", "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\nshort"},
      {"a whole answer", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello"},
  };
  for (const Case& c : cases) {
    server.answer = c.answer;
    int64_t after = 0;
    const bool whole = c.answer.endsWith("hello");
    for (int run = 0; run < 1000; ++run) {
      {
        fw::HTTPClient each;
        const fw::HTTPResponse r = each.Get(server.Base() + "/answer", 30000);
        ASSERT_EQ(r.OK(), whole) << c.what << ": " << r.error;
        ASSERT_FALSE(r.timedOut) << c.what;
      }
      // What the client and the server handed to the event loop goes.
      fw::DoEvents();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      if (run == 99) after = HeapInUse();
    }
    // A run that left even 600 bytes would leave 540 000 (the answers that
    // once made the client grow left 40 KB and more each); malloc's own
    // count moves by some ten thousand bytes with its caches.
    EXPECT_LT(HeapInUse() - after, 512 * 1024) << c.what;
  }
}

// An answer whose framing the client cannot read whole is an error with
// its reason and no body, and a download of it leaves the file that was
// there as it was.
TEST_F(HTTPTest, AnAnswerThatCannotBeReadWholeIsAnError) {
  struct Case {
    const char* what;
    QByteArray answer;
    const char* error;
  };
  const QByteArray chunked = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
  const Case cases[] = {
      {"a chunk size of letters", chunked + "zz\r\nhello\r\n0\r\n\r\n", "a bad chunk size"},
      {"a negative chunk size", chunked + "-5\r\nhello\r\n0\r\n\r\n", "a bad chunk size"},
      {"a chunk size past 64 bits as signed", chunked + "FFFFFFFFFFFFFFFF\r\nhello\r\n0\r\n\r\n",
       "a bad chunk size"},
      {"a chunk size with a space before", chunked + " 5\r\nhello\r\n0\r\n\r\n", "a bad chunk size"},
      {"a chunk longer than its size", chunked + "3\r\nhello\r\n0\r\n\r\n", "a chunk longer than its size"},
      {"the last chunk without its final line break", chunked + "5\r\nhello\r\n0\r\n", "cut short"},
      {"trailers past 64 KiB (libcurl would keep them all)",
       chunked + "5\r\nhello\r\n0\r\n" + QByteArray("X-T: y\r\n").repeated(8200) + "\r\n",
       "the answer's trailer is too long"},
      {"a chunked body cut before its last chunk", chunked + "5\r\nhello\r\n", "cut short"},
      {"a coding the client did not ask for",
       "HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip, chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n",
       "unsupported transfer coding"},
      {"content coded without being asked", "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: 5\r\n\r\nhello",
       "coded as gzip"},
      {"two lengths", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nContent-Length: 4\r\n\r\nhello",
       "two different Content-Length headers"},
      {"two lengths beside chunks",
       "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nContent-Length: 5\r\nContent-Length: 4\r\n\r\n"
       "5\r\nhello\r\n0\r\n\r\n",
       "two different Content-Length headers"},
      {"chunked twice",
       "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n",
       "unsupported transfer coding"},
      {"no coding, then a coding",
       "HTTP/1.1 200 OK\r\nContent-Encoding: identity\r\nContent-Encoding: gzip\r\nContent-Length: 5\r\n\r\nhello",
       "two different Content-Encoding headers"},
      {"a head cut after its status line", "HTTP/1.1 200 OK\r\n", "cut short before the end of its header"},
      {"a head cut inside a header line", "HTTP/1.1 200 OK\r\nContent-Len", "cut short before the end of its header"},
      {"a 200 KB header line",
       "HTTP/1.1 200 OK\r\nX-Long: " + QByteArray(200 * 1024, 'a') + "\r\nContent-Length: 5\r\n\r\nhello",
       "the answer's header is too long"},
      {"four 90 KB header lines",
       "HTTP/1.1 200 OK\r\n" + QByteArray("X-Long: " + QByteArray(90 * 1024, 'a') + "\r\n").repeated(4) +
           "Content-Length: 5\r\n\r\nhello",
       "the answer's header is too long"},
      {"a body cut short", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nhello", "cut short"},
      {"no status line", "hello\r\n\r\n", "no HTTP status line"},
      {"a header line without a colon", "HTTP/1.1 200 OK\r\nX-Bad header\r\nContent-Length: 5\r\n\r\nhello",
       "a header line without a colon"},
      {"a header name broken over two lines",
       "HTTP/1.1 200 OK\r\nTransfer-Encodin\r\ng: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n",
       "a header line without a colon"},
      {"a folded header line", "HTTP/1.1 200 OK\r\nX-A: 1\r\n more\r\nContent-Length: 5\r\n\r\nhello",
       "a folded header line"},
      {"a header name with a space", "HTTP/1.1 200 OK\r\nX A: 1\r\nContent-Length: 5\r\n\r\nhello",
       "a malformed header name"},
      {"a bare CR inside a line", "HTTP/1.1 200 OK\r\nX-A: 1\rContent-Length: 4\r\nContent-Length: 5\r\n\r\nhello",
       "a bare CR"},
      {"a length with a sign", "HTTP/1.1 200 OK\r\nContent-Length: +5\r\n\r\nhello", "bad Content-Length"},
      {"a change of protocol", "HTTP/1.1 101 Switching Protocols\r\nUpgrade: x\r\n\r\nhello",
       "a change of protocol"},
  };
  TempDir dir;
  for (const Case& c : cases) {
    server.answer = c.answer;
    const fw::HTTPResponse r = client.Get(server.Base() + "/answer", 30000);
    EXPECT_FALSE(r.OK()) << c.what;
    EXPECT_FALSE(r.timedOut) << c.what;
    EXPECT_NE(r.error.find(c.error), std::string::npos) << c.what << ": " << r.error;
    EXPECT_EQ(r.body, "") << c.what;
    const ExistingFile list(dir);
    const fw::HTTPResponse d = client.Download(server.Base() + "/answer", list.path, 30000);
    EXPECT_EQ(d.error, r.error) << c.what;
    EXPECT_TRUE(list.Unchanged()) << c.what;
  }
}

// Chunk extensions, trailers and the spaces and zeros a size may carry
// (what follows the size on its line is read as an extension, as libcurl
// reads it), an interim answer and a body until the close all read whole.
TEST_F(HTTPTest, EveryValidFramingReadsWhole) {
  const QByteArray chunked = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
  const QByteArray answers[] = {
      chunked + "5;name=value\r\nhello\r\n0\r\n\r\n",
      chunked + "5 ; a=b\r\nhello\r\n0;end\r\n\r\n",
      chunked + "2\r\nhe\r\n3\r\nllo\r\n0\r\nX-Sum: 1\r\nX-More: 2\r\n\r\n",
      chunked + "5\r\nhello\r\n0\r\n" + QByteArray("X-T: y\r\n").repeated(8000) + "\r\n",
      chunked + "5 \r\nhello\r\n0\r\n\r\n",
      chunked + "5 5\r\nhello\r\n0\r\n\r\n",
      chunked + "0005\r\nhello\r\n000\r\n\r\n",
      "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello",
      "HTTP/1.0 200 OK\r\n\r\nhello",
  };
  TempDir dir;
  for (const QByteArray& answer : answers) {
    server.answer = answer;
    const fw::HTTPResponse r = client.Get(server.Base() + "/answer", 30000);
    EXPECT_TRUE(r.OK()) << answer.toStdString() << ": " << r.error;
    EXPECT_EQ(r.body, "hello") << answer.toStdString();
    EXPECT_TRUE(client.Download(server.Base() + "/answer", dir.File("list"), 30000).OK());
    EXPECT_EQ(fw::ReadFile(dir.File("list")).value_or(""), "hello") << answer.toStdString();
  }
}

// A redirect without a place to go is the redirect's answer, not a success.
TEST_F(HTTPTest, ARedirectWithoutALocationIsNoSuccess) {
  for (const char* location : {"Location: \r\n", "Location:\r\n", ""}) {
    server.answer = "HTTP/1.1 302 Found\r\n" + QByteArray(location) + "Content-Length: 0\r\n\r\n";
    const fw::HTTPResponse r = client.Get(server.Base() + "/answer", 30000);
    EXPECT_EQ(r.status, 302) << location;
    EXPECT_FALSE(r.OK()) << location;
  }
}

TEST_F(HTTPTest, ADownloadAbortedFromItsProgressLeavesNoFile) {
  TempDir dir;
  int64_t seen = 0;
  int afterAbort = 0;
  bool aborted = false;
  fw::HTTPResponse r = client.Download(server.Base() + "/stall", dir.File("list"), 30000, [&](int64_t got, int64_t total) {
    if (aborted) ++afterAbort;
    seen = got;
    EXPECT_EQ(total, 1000000);
    if (got > 0) {
      client.Abort();
      aborted = true;
    }
  });
  EXPECT_TRUE(r.aborted);
  EXPECT_FALSE(r.timedOut);
  EXPECT_GT(seen, 0);
  EXPECT_EQ(afterAbort, 0) << "no progress after the abort";
  EXPECT_FALSE(fw::FolderItem(dir.File("list")).Exists());
}

// An Abort from another thread ends a call that waits for its answer, long
// before its time-out.
TEST_F(HTTPTest, AnAbortFromAnotherThreadEndsTheCall) {
  std::thread aborter;
  server.onSilent = [&] { aborter = std::thread([this] { client.Abort(); }); };
  const fw::HTTPResponse r = client.Get(server.Base() + "/silent", 120000);
  if (aborter.joinable()) aborter.join();
  EXPECT_TRUE(r.aborted);
  EXPECT_FALSE(r.timedOut);
  EXPECT_EQ(r.error, "aborted");
  EXPECT_TRUE(client.Get(server.Base() + "/ok", 30000).OK());
}

// An answer past the body limit, whether its length says so or the body
// just goes on until the close, is an error without a body, and a download
// of it writes nothing.
TEST_F(HTTPTest, AnAnswerPastTheLimitIsAnErrorWithoutABody) {
  const int64_t past = fw::HTTPClient::kMaxBody + 1;
  struct Case {
    const char* what;
    QByteArray answer;
  };
  const Case cases[] = {
      {"a length past the limit", "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(past) + "\r\n\r\nhello"},
      {"a body until the close past the limit", "HTTP/1.1 200 OK\r\n\r\n" + QByteArray(past, 'x')},
      {"chunks past the limit",
       "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" + QByteArray::number(past, 16) + "\r\n" +
           QByteArray(past, 'x') + "\r\n0\r\n\r\n"},
  };
  TempDir dir;
  for (const Case& c : cases) {
    server.answer = c.answer;
    fw::HTTPResponse r = client.Get(server.Base() + "/answer", 60000);
    EXPECT_FALSE(r.OK()) << c.what;
    EXPECT_NE(r.error.find("larger than allowed"), std::string::npos) << c.what << ": " << r.error;
    EXPECT_EQ(r.body.size(), 0u) << c.what;
    r = client.Download(server.Base() + "/answer", dir.File("big"), 60000);
    EXPECT_NE(r.error.find("larger than allowed"), std::string::npos) << c.what << ": " << r.error;
    EXPECT_FALSE(fw::FolderItem(dir.File("big")).Exists()) << c.what;
  }
  server.answer = "HTTP/1.1 200 OK\r\n\r\n" + QByteArray(past - 1, 'x');
  EXPECT_EQ(client.Get(server.Base() + "/answer", 60000).body.size(), static_cast<size_t>(past - 1)) << "the limit itself";
}

// The proxy named by http_proxy carries a plain-HTTP request, asked for the
// whole address; a host no_proxy names is asked directly.
TEST_F(HTTPTest, PlainHTTPGoesThroughTheProxyTheEnvironmentNamesUnlessNoProxyNamesTheHost) {
  TinyServer proxy;
  // The tests run with no_proxy naming every host.
  const SetEnvironment everyHost("no_proxy", "");
  const SetEnvironment everyHostToo("NO_PROXY", "");
  const SetEnvironment via("http_proxy", proxy.Base());
  const std::string address = server.Base() + "/ok";
  fw::HTTPResponse r = client.Get(address, 30000);
  EXPECT_TRUE(r.OK()) << r.error;
  EXPECT_EQ(r.body, "proxied " + address);
  EXPECT_EQ(server.lastRequest, "") << "the server was not asked itself";
  const SetEnvironment except("no_proxy", "127.0.0.1");
  proxy.lastRequest.clear();
  r = client.Get(address, 30000);
  EXPECT_TRUE(r.OK()) << r.error;
  EXPECT_EQ(r.body, "hello");
  EXPECT_EQ(proxy.lastRequest, "");
}

TEST_F(HTTPTest, DownloadWritesTheWholeBody) {
  TempDir dir;
  fw::HTTPResponse r = client.Download(server.Base() + "/ok", dir.File("list"), 30000);
  EXPECT_TRUE(r.OK()) << r.error;
  EXPECT_EQ(fw::ReadFile(dir.File("list")).value_or(""), "hello");
}

TEST_F(HTTPTest, MultipartPostCarriesEveryPart) {
  fw::HTTPResponse r = client.PostMultipart(
      server.Base() + "/echo",
      {{"product", "Tavrel", "", ""}, {"file", "<xml/>", "report\".zip", "application/zip"}}, 30000);
  ASSERT_TRUE(r.OK()) << r.error;
  const std::string& req = server.lastRequest;
  EXPECT_EQ(req.rfind("POST /echo", 0), 0u);
  EXPECT_NE(req.find("multipart/form-data; boundary="), std::string::npos);
  EXPECT_NE(req.find("Content-Disposition: form-data; name=\"product\"\r\n\r\nTavrel\r\n"), std::string::npos);
  EXPECT_NE(req.find("form-data; name=\"file\"; filename=\"report.zip\""), std::string::npos);
  EXPECT_NE(req.find("application/zip"), std::string::npos);
  EXPECT_NE(req.find("<xml/>"), std::string::npos);
}

TEST_F(HTTPTest, HeadersAndARawBodyReachTheServer) {
  fw::HTTPResponse r = client.Get(server.Base() + "/echo", 30000, {{"x-api-key", "k1"}});
  ASSERT_TRUE(r.OK()) << r.error;
  EXPECT_EQ(server.lastRequest.rfind("GET /echo", 0), 0u);
  EXPECT_NE(server.lastRequest.find("x-api-key: k1\r\n"), std::string::npos);
  EXPECT_NE(server.lastRequest.find("Accept-Encoding: identity\r\n"), std::string::npos)
      << "the answer is asked for without a coding the client cannot read";

  const std::string body = R"({"a":1,"b":"\u00e9"})";
  r = client.Post(server.Base() + "/echo", body, "application/json", {{"x-api-key", "k2"}}, 30000);
  ASSERT_TRUE(r.OK()) << r.error;
  const std::string& req = server.lastRequest;
  EXPECT_EQ(req.rfind("POST /echo", 0), 0u);
  EXPECT_NE(req.find("Content-Type: application/json\r\n"), std::string::npos);
  EXPECT_NE(req.find("x-api-key: k2\r\n"), std::string::npos);
  EXPECT_EQ(req.substr(req.size() - body.size()), body);
}

TEST_F(HTTPTest, AHeaderWithALineBreakIsRefusedUnsent) {
  for (const fw::HTTPHeaders& h : {fw::HTTPHeaders{{"x-api-key", "k\r\nHost: elsewhere"}},
                                   fw::HTTPHeaders{{"", "v"}}, fw::HTTPHeaders{{"a:b", "v"}}}) {
    EXPECT_EQ(client.Get(server.Base() + "/echo", 30000, h).error, "bad header");
    EXPECT_EQ(client.Post(server.Base() + "/echo", "{}", "application/json", h, 30000).error, "bad header");
  }
  EXPECT_EQ(server.lastRequest, "");
}

TEST_F(HTTPTest, PlainHTTPNeedsASettingAndOtherSchemesAreRefused) {
  fw::ClearPlainHTTPAllowances();
  fw::HTTPResponse r = client.Get(server.Base() + "/ok", 30000);
  EXPECT_FALSE(r.OK());
  EXPECT_NE(r.error.find("plain HTTP"), std::string::npos);
  EXPECT_EQ(server.lastRequest, "");  // nothing was sent
  r = client.Post(server.Base() + "/echo", "{}", "application/json", {}, 30000);
  EXPECT_NE(r.error.find("plain HTTP"), std::string::npos);
  EXPECT_EQ(server.lastRequest, "");
  for (const char* bad : {"file:///etc/passwd", "ftp://127.0.0.1/x", "not a url"}) {
    EXPECT_FALSE(client.Get(bad, 1000).error.empty()) << bad;
    EXPECT_FALSE(fw::AddressRefusal(bad).empty()) << bad;
  }
  EXPECT_FALSE(fw::AddressRefusal(server.Base() + "/echo").empty());
  EXPECT_EQ(fw::AddressRefusal("https://events.example/track"), "");
}

}  // namespace
