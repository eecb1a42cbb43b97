// A real MQTT broker for the helper's tests: mosquitto on 127.0.0.1 on a
// free port, from a configuration made here (no persistence, anonymous
// clients), started and stopped by its process id; and a publisher on the
// same MQTT library as the helper's client.
#pragma once

#include <string>
#include <vector>

namespace notifier_test {

class Mosquitto {
 public:
  // Writes the configuration into `folder` and starts the broker on `port`
  // (0: a free one); Running() tells whether it listens there, it and no
  // other program.
  explicit Mosquitto(const std::string& folder, int port = 0);
  ~Mosquitto();  // stops it
  Mosquitto(const Mosquitto&) = delete;
  Mosquitto& operator=(const Mosquitto&) = delete;

  bool Running() const { return pid_ > 0; }
  int Port() const { return port_; }
  std::string Address() const;  // "tcp://127.0.0.1:<port>"
  // What the broker logged so far: connections, subscriptions and every
  // packet it took and sent (for a failure's text).
  std::string Log() const;

  void Stop();
  // Starts it again on the same port; false when it did not come up. In
  // between, the connections the broker closed keep the port from another
  // test's pick of a free one (the kernel gives no port whose connections
  // are still closing to a bind without SO_REUSEADDR), so no other test's
  // broker takes it while this one is down.
  bool Start();

 private:
  void Configure();

  std::string folder_, config_;
  int port_ = 0;
  int pid_ = -1;
};

// A port of 127.0.0.1 that this process holds and nothing listens on, for
// as long as the object lives: a connection to it is refused, as to a server
// that is down, and no other program (another test's server or broker) can
// take it meanwhile, so what the test starts never reaches another world's.
class RefusingPort {
 public:
  RefusingPort();
  ~RefusingPort();
  RefusingPort(const RefusingPort&) = delete;
  RefusingPort& operator=(const RefusingPort&) = delete;
  int Port() const { return port_; }  // 0 when none could be held
  std::string Address(const std::string& scheme) const;  // "<scheme>://127.0.0.1:<port>"

 private:
  int fd_ = -1;
  int port_ = 0;
};

// Publishes one message with QoS 1 and waits until the broker has it; false
// when that failed.
bool Publish(const std::string& address, const std::string& topic, const std::string& payload);
// The same for each payload in turn, over one connection.
bool Publish(const std::string& address, const std::string& topic, const std::vector<std::string>& payloads);

}  // namespace notifier_test
