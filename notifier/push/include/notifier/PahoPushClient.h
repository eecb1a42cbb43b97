// The push client over MQTT. register connects to the broker that the
// deployment settings name ("notifierPushBroker"), with a device token made
// once (128 random bits in hexadecimal) as client id and the application id
// as user name; the session is persistent and lost connections are made
// again by themselves, the recorded subscriptions with them. subscribe is
// QoS 1 to "<appId>/<topic>" (BrokerTopic); unsubscribe("*") removes every
// topic the client recorded, since MQTT has no wildcard removal. The token
// and the topics are kept in push-state.json beside the user defaults, each
// change made under the file's lock (UpdateSettingsFile) to what the file
// holds then; a state that cannot be saved is told and held in memory.
//
// Connections use TLS ("ssl://") with the broker's certificate checked
// against the system's certificate store; plain "tcp://" is refused unless a
// test allowed it, and then only to 127.0.0.1. Every callback arrives on
// the main thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "notifier/PushClient.h"

namespace notifier {

// What push-state.json holds: the device token (kept only when it has 32
// characters) and the broker topics recorded, in order.
struct PushState {
  std::string token;
  std::vector<std::string> topics;
};
// The state of the file's text; a text that is not a JSON object or is
// longer than 1 MiB, or what of it cannot be read, gives nothing (the file
// is then written anew).
PushState ReadPushState(const std::string& text);

class PahoPushClient : public PushClient {
 public:
  struct Options {
    std::string brokerAddress;  // "ssl://host:port"; empty: none is set
    std::string statePath;      // the push-state.json file
  };
  explicit PahoPushClient(Options options);
  ~PahoPushClient() override;
  PahoPushClient(const PahoPushClient&) = delete;
  PahoPushClient& operator=(const PahoPushClient&) = delete;

  // Makes clients with the broker of the settings and the state file of the
  // current $XDG_CONFIG_HOME.
  static Factory factory();
  static std::string defaultStatePath();
  // Tests: plain "tcp://127.0.0.1:<port>" brokers are allowed (only those).
  static void AllowPlainLoopback(bool allow);

  void setNotificationHandler(NotificationHandler handler) override;
  void setAppId(const std::string& appId) override;
  void registerDevice(RegisterCallback done) override;
  void unsubscribe(const std::string& topic, DoneCallback done) override;
  void subscribe(const std::string& topic, DoneCallback done) override;

  bool connected() const;
  // How many connections were begun (tests: a refused address begins none).
  int connectionAttempts() const;

  struct Core;

 private:
  std::shared_ptr<Core> core_;
};

}  // namespace notifier
