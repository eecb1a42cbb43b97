#include "notifier_test/Mosquitto.h"

#include <MQTTClient.h>
#include <arpa/inet.h>
#include <pwd.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

extern char** environ;

namespace notifier_test {
namespace {

constexpr const char* kRunning = " running";  // "mosquitto version 2.0.11 running"

int FreePort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = 0;
  int port = 0;
  if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
  }
  close(fd);
  return port;
}

bool Accepts(int port) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<uint16_t>(port));
  const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  close(fd);
  return ok;
}

}  // namespace

RefusingPort::RefusingPort() {
  // Bound without SO_REUSEADDR and never listened on: the kernel answers a
  // connection with a reset, and refuses the port to every other bind.
  fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  if (fd_ >= 0 && bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) == 0)
    port_ = ntohs(a.sin_port);
}

RefusingPort::~RefusingPort() {
  if (fd_ >= 0) close(fd_);
}

std::string RefusingPort::Address(const std::string& scheme) const {
  return scheme + "://127.0.0.1:" + std::to_string(port_);
}

Mosquitto::Mosquitto(const std::string& folder, int port) : folder_(folder), port_(port) {
  config_ = folder_ + "/mosquitto.conf";
  // A port given by the kernel as free can be taken by another program (a
  // test's broker beside this one) before this broker listens on it: then
  // another free one is tried. A port asked for is tried alone.
  for (int attempt = 0; attempt < (port == 0 ? 5 : 1); ++attempt) {
    if (port == 0) port_ = FreePort();
    Configure();
    if (Start()) return;
  }
}

Mosquitto::~Mosquitto() { Stop(); }

void Mosquitto::Configure() {
  // Every packet goes to the log, line by line as it happens; the broker
  // keeps the user it was started as, so that it can write the log file in
  // the test's folder.
  const passwd* user = getpwuid(geteuid());
  std::ofstream(config_) << "listener " << port_ << " 127.0.0.1\n"
                         << "allow_anonymous true\n"
                         << "persistence false\n"
                         << "user " << (user ? user->pw_name : "root") << "\n"
                         << "log_dest file " << folder_ << "/mosquitto.log\n"
                         << "log_type all\n"
                         << "log_timestamp_format %H:%M:%S\n";
}

std::string Mosquitto::Log() const {
  std::ifstream in(folder_ + "/mosquitto.log");
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Mosquitto::Address() const { return "tcp://127.0.0.1:" + std::to_string(port_); }

bool Mosquitto::Start() {
  if (pid_ > 0) return true;
  const std::string program = "/usr/sbin/mosquitto";
  std::string c = "-c";
  char* argv[] = {const_cast<char*>(program.c_str()), c.data(), config_.data(), nullptr};
  const auto spawn = [&](pid_t& pid) { return posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) == 0; };
  // The broker logs this line once it listens on every listener: a port
  // that answers before is another program's, and the broker that cannot
  // listen on it ends.
  const auto listening = [this] {
    const std::string log = Log();
    size_t n = 0;
    for (size_t at = log.find(kRunning); at != std::string::npos; at = log.find(kRunning, at + 1)) ++n;
    return n;
  };
  const size_t before = listening();
  pid_t pid = -1;
  if (!spawn(pid)) return false;
  pid_ = pid;
  // Up to ten seconds of real time for it to listen (a port just given up
  // may take a moment to be free again).
  for (int i = 0; i < 200; ++i) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {  // ended: the port was not free
      pid = -1;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      if (!spawn(pid)) {
        pid_ = -1;
        return false;
      }
      pid_ = pid;
      continue;
    }
    if (listening() > before && Accepts(port_)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  Stop();
  return false;
}

void Mosquitto::Stop() {
  if (pid_ <= 0) return;
  // A broker that has only just begun to listen can catch a SIGTERM and run
  // on (seen under load: the signal caught, none pending, the broker back in
  // its loop), so it is asked again every 100 ms until it has ended, and
  // killed after ten seconds.
  for (int attempt = 0;; ++attempt) {
    kill(pid_, attempt < 100 ? SIGTERM : SIGKILL);
    for (int look = 0; look < 10; ++look) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
}

bool Publish(const std::string& address, const std::string& topic, const std::string& payload) {
  return Publish(address, topic, std::vector<std::string>{payload});
}

bool Publish(const std::string& address, const std::string& topic, const std::vector<std::string>& payloads) {
  // Each answer of the broker is waited for until it has come: a busy
  // machine can hold this process or the broker for many seconds, and a wait
  // of the MQTT library that such a pause spans fails even when the answer
  // came during it. The bounds only keep a broker that never answers from
  // hanging the test.
  constexpr int kLongestPauseSeconds = 120;
  constexpr int kLookMs = 1000;
  MQTTClient client;
  // A client id of its own: a broker closes the older of two connections
  // with one id, and tests run side by side.
  static std::atomic<int> publishers{0};
  const std::string id = "notifier-test-publisher-" + std::to_string(getpid()) + "-" + std::to_string(++publishers);
  if (MQTTClient_create(&client, address.c_str(), id.c_str(), MQTTCLIENT_PERSISTENCE_NONE, nullptr) !=
      MQTTCLIENT_SUCCESS)
    return false;
  MQTTClient_connectOptions options = MQTTClient_connectOptions_initializer;
  options.cleansession = 1;
  // The answer to the connection is read before its time is looked at.
  options.connectTimeout = kLongestPauseSeconds;
  bool ok = MQTTClient_connect(client, &options) == MQTTCLIENT_SUCCESS;
  if (ok) {
    for (const std::string& payload : payloads) {
      MQTTClient_deliveryToken token = 0;
      ok = MQTTClient_publish(client, topic.c_str(), static_cast<int>(payload.size()), payload.data(), 1, 0, &token) ==
           MQTTCLIENT_SUCCESS;
      const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(kLongestPauseSeconds);
      // A wait that ends without the answer is asked again: it looks for the
      // answer before it waits, so one that came during a pause counts.
      int rc = MQTTCLIENT_FAILURE;
      while (ok && (rc = MQTTClient_waitForCompletion(client, token, kLookMs)) != MQTTCLIENT_SUCCESS)
        ok = rc != MQTTCLIENT_DISCONNECTED && std::chrono::steady_clock::now() < until;
      if (!ok) break;
    }
    MQTTClient_disconnect(client, 1000);
  }
  MQTTClient_destroy(&client);
  return ok;
}

}  // namespace notifier_test
