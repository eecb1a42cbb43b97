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
  // Starts it again on the same port; false when it did not come up.
  bool Start();

 private:
  void Configure();

  std::string folder_, config_;
  int port_ = 0;
  int pid_ = -1;
};

// A port of 127.0.0.1 that nothing listens on at the moment.
int FreeLoopbackPort();

// Publishes one message with QoS 1 and waits until the broker has it; false
// when that failed.
bool Publish(const std::string& address, const std::string& topic, const std::string& payload);
// The same for each payload in turn, over one connection.
bool Publish(const std::string& address, const std::string& topic, const std::vector<std::string>& payloads);

}  // namespace notifier_test
