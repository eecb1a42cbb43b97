#include "notifier/PahoPushClient.h"

#include <MQTTAsync.h>
#include <openssl/rand.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <functional>
#include <mutex>
#include <vector>

#include "fw/events.h"
#include "fw/files.h"
#include "fw/json.h"
#include "notifier/SettingsFile.h"
#include "settings/Settings.h"

namespace notifier {
namespace {

std::atomic<bool> gPlainLoopback{false};

// The context Paho hands back to the connection's callbacks. Never freed:
// a callback may still be running on Paho's thread when its client goes.
struct Link {
  std::weak_ptr<PahoPushClient::Core> core;
  int client = 0;  // which of the core's clients it belongs to
};

// The context of one request's answer; freed by the answer.
struct Request {
  std::weak_ptr<PahoPushClient::Core> core;
  std::function<void(PahoPushClient::Core&, const std::optional<PushError>&, int grantedQos)> answer;
};

std::vector<std::unique_ptr<Link>>& RetiredLinks() {
  static auto* links = new std::vector<std::unique_ptr<Link>>;
  return *links;
}

std::string Describe(const char* what, int code, const char* message) {
  std::string text = what;
  if (message && *message) {
    text += ": ";
    text += message;
  } else if (const char* s = MQTTAsync_strerror(code)) {
    text += ": ";
    text += s;
  }
  return text;
}

std::string NewDeviceToken() {
  unsigned char bytes[16];
  if (RAND_bytes(bytes, sizeof bytes) != 1) return "";
  std::string hex;
  char two[3];
  for (unsigned char b : bytes) {
    std::snprintf(two, sizeof two, "%02x", b);
    hex += two;
  }
  return hex;
}

// Why an address may not be used; nullopt when it may.
std::optional<std::string> RefusalOf(const std::string& address) {
  if (address.empty()) return "No push broker is set.";
  if (address.rfind("ssl://", 0) == 0 && address.size() > 6) return std::nullopt;
  if (address.rfind("tcp://", 0) == 0) {
    const std::string rest = address.substr(6);
    const bool loopback = rest.rfind("127.0.0.1:", 0) == 0 && rest.size() > 10 &&
                          rest.find_first_not_of("0123456789", 10) == std::string::npos;
    if (loopback && gPlainLoopback) return std::nullopt;
    return "Plain connections to the push broker are not allowed.";
  }
  return "The push broker address is not an ssl:// address.";
}

}  // namespace

struct PahoPushClient::Core : std::enable_shared_from_this<PahoPushClient::Core> {
  Options options;
  std::string appId;
  NotificationHandler handler;

  MQTTAsync client = nullptr;
  Link* link = nullptr;
  std::string clientAppId;  // the user name of the current client
  bool connecting = false;
  bool isConnected = false;
  int attempts = 0;
  // The client's number (counted by Connect) and how many connections it
  // has told: a retired client's late callbacks are not the current one's,
  // and its first connection is answered by the connect request, which can
  // reach the main thread before or after it.
  int clientNumber = 0;
  int connectionsTold = 0;
  std::vector<RegisterCallback> waiting;  // registrations waiting for the connection

  std::string token;
  // The broker topics subscribed, as recorded: those of an earlier
  // application id too, since the broker keeps them in the session.
  std::vector<std::string> topics;

  // The token and the topics the file holds, read once. A file that holds
  // a token is only read; a file without one gets a new one in one hold of
  // its lock, so two copies of the helper starting together take the same
  // token. A token that cannot be saved is told and used for this run.
  void LoadState() {
    if (!token.empty()) return;
    const std::vector<std::string> held = topics;
    auto take = [&](const std::optional<std::string>& text) -> std::optional<std::string> {
      PushState state = text ? ReadPushState(*text) : PushState{};
      token = std::move(state.token);
      topics = held;
      topics.insert(topics.end(), state.topics.begin(), state.topics.end());
      if (!token.empty()) return std::nullopt;
      token = NewDeviceToken();
      return Format(PushState{token, topics});
    };
    if (!take(fw::ReadFile(options.statePath))) return;
    token.clear();
    // The lock could not be had: the file is read without it.
    if (!notifier::UpdateSettingsFile(options.statePath, take, fw::kReadFileLimit) && token.empty())
      take(fw::ReadFile(options.statePath));
  }

  // Changes the topics held and those the file holds now, under its lock,
  // so the topics another copy recorded in between are kept. A change the
  // file already holds writes nothing and needs no lock.
  void SaveState(const std::function<void(std::vector<std::string>&)>& change) {
    change(topics);
    const auto update = [&](const std::optional<std::string>& text) -> std::optional<std::string> {
      PushState state = text ? ReadPushState(*text) : PushState{};
      if (state.token.empty()) state.token = token;
      change(state.topics);
      std::string updated = Format(state);
      if (text == updated) return std::nullopt;
      return updated;
    };
    if (!update(fw::ReadFile(options.statePath))) return;
    notifier::UpdateSettingsFile(options.statePath, update, fw::kReadFileLimit);
  }

  static std::string Format(const PushState& state) {
    fw::JSONItem item;
    item.SetValue("deviceToken", state.token);
    fw::JSONItem list = fw::JSONItem::NewArray();
    for (const std::string& t : state.topics) list.Add(t);
    item.SetValue("topics", list);
    return item.ToString(true);
  }

  void Record(const std::string& topic) {  // a broker topic
    SaveState([&](std::vector<std::string>& list) {
      if (std::find(list.begin(), list.end(), topic) == list.end()) list.push_back(topic);
    });
  }

  void Drop() {
    if (client) {
      MQTTAsync_destroy(&client);
      client = nullptr;
    }
    if (link) RetiredLinks().emplace_back(link);
    link = nullptr;
    connecting = false;
    isConnected = false;
  }

  void AnswerWaiting(const std::optional<PushError>& error) {
    std::vector<RegisterCallback> callbacks;
    callbacks.swap(waiting);
    for (auto& done : callbacks) done(error, error ? std::string() : token);
  }

  // A request whose answer comes back on the main thread.
  Request* NewRequest(std::function<void(Core&, const std::optional<PushError>&, int)> answer) {
    return new Request{weak_from_this(), std::move(answer)};
  }

  static void Deliver(Request* request, std::optional<PushError> error, int qos) {
    fw::CallOnMainThread([request, error = std::move(error), qos] {
      std::unique_ptr<Request> owned(request);
      if (auto core = owned->core.lock()) owned->answer(*core, error, qos);
    });
  }

  static void OnSuccess(void* context, MQTTAsync_successData* data) {
    Deliver(static_cast<Request*>(context), std::nullopt, data ? data->alt.qos : 0);
  }
  static void OnFailure(void* context, MQTTAsync_failureData* data) {
    Deliver(static_cast<Request*>(context),
            PushError{Describe("The push broker refused", data ? data->code : MQTTASYNC_FAILURE,
                               data ? data->message : nullptr)},
            0);
  }

  MQTTAsync_responseOptions ResponseFor(Request* request) {
    MQTTAsync_responseOptions options = MQTTAsync_responseOptions_initializer;
    options.onSuccess = &Core::OnSuccess;
    options.onFailure = &Core::OnFailure;
    options.context = request;
    return options;
  }

  // Paho's threads: everything goes to the main thread.
  static void OnConnectionLost(void* context, char*) {
    const Link& link = *static_cast<Link*>(context);
    fw::CallOnMainThread([core = link.core, number = link.client] {
      auto c = core.lock();
      if (c && c->clientNumber == number) c->isConnected = false;
    });
  }
  static void OnConnected(void* context, char*) {
    const Link& link = *static_cast<Link*>(context);
    fw::CallOnMainThread([core = link.core, number = link.client] {
      auto c = core.lock();
      if (c && c->clientNumber == number) c->Reconnected();
    });
  }
  static int OnMessage(void* context, char* topicName, int, MQTTAsync_message* message) {
    std::weak_ptr<Core> core = static_cast<Link*>(context)->core;
    const size_t length = message->payloadlen > 0 ? static_cast<size_t>(message->payloadlen) : 0;
    // Longer payloads are dropped here, without a copy.
    if (length <= kMaxPushPayloadBytes) {
      std::string payload(static_cast<const char*>(message->payload), length);
      fw::CallOnMainThread([core, payload = std::move(payload)] {
        auto c = core.lock();
        if (!c || !c->handler) return;
        if (std::optional<PushPayload> data = ParsePushPayload(payload)) c->handler(*data);
      });
    }
    MQTTAsync_freeMessage(&message);
    MQTTAsync_free(topicName);
    return 1;
  }

  // After a reconnection: the broker may have lost the session (a broker
  // that restarted without persistence), so the recorded topics are asked
  // for again.
  void Reconnected() {
    isConnected = true;
    // The first connection is answered by its request; asking for the
    // recorded topics then would race the caller's own unsubscriptions.
    if (connectionsTold++ == 0) return;
    for (const std::string& topic : topics) SubscribeOnly(topic);
  }

  void SubscribeOnly(const std::string& brokerTopic) {
    if (!client) return;
    Request* request = NewRequest([](Core&, const std::optional<PushError>&, int) {});
    MQTTAsync_responseOptions response = ResponseFor(request);
    if (MQTTAsync_subscribe(client, brokerTopic.c_str(), 1, &response) != MQTTASYNC_SUCCESS) delete request;
  }

  void Connect() {
    Drop();
    ++attempts;
    MQTTAsync_createOptions create = MQTTAsync_createOptions_initializer;
    create.MQTTVersion = MQTTVERSION_3_1_1;
    int rc = MQTTAsync_createWithOptions(&client, options.brokerAddress.c_str(), token.c_str(),
                                         MQTTCLIENT_PERSISTENCE_NONE, nullptr, &create);
    if (rc != MQTTASYNC_SUCCESS) {
      client = nullptr;
      AnswerWaiting(PushError{Describe("The push client could not be made", rc, nullptr)});
      return;
    }
    ++clientNumber;
    connectionsTold = 0;
    link = new Link{weak_from_this(), clientNumber};
    clientAppId = appId;
    MQTTAsync_setCallbacks(client, link, &Core::OnConnectionLost, &Core::OnMessage, nullptr);
    MQTTAsync_setConnected(client, link, &Core::OnConnected);

    MQTTAsync_connectOptions connect = MQTTAsync_connectOptions_initializer;
    connect.keepAliveInterval = 30;
    connect.cleansession = 0;
    connect.automaticReconnect = 1;
    connect.minRetryInterval = 1;
    connect.maxRetryInterval = 30;
    connect.connectTimeout = 10;
    connect.username = clientAppId.c_str();
    MQTTAsync_SSLOptions ssl = MQTTAsync_SSLOptions_initializer;
    if (options.brokerAddress.rfind("ssl://", 0) == 0) {
      ssl.enableServerCertAuth = 1;
      ssl.verify = 1;
      ssl.CApath = "/etc/ssl/certs";
      connect.ssl = &ssl;
    }
    Request* request = NewRequest([](Core& core, const std::optional<PushError>& error, int) {
      core.connecting = false;
      if (error) {
        core.Drop();
      } else {
        core.isConnected = true;
      }
      core.AnswerWaiting(error);
    });
    connect.onSuccess = &Core::OnSuccess;
    connect.onFailure = &Core::OnFailure;
    connect.context = request;
    connecting = true;
    rc = MQTTAsync_connect(client, &connect);
    if (rc != MQTTASYNC_SUCCESS) {
      delete request;
      Drop();
      AnswerWaiting(PushError{Describe("The push broker could not be reached", rc, nullptr)});
    }
  }
};

PahoPushClient::PahoPushClient(Options options) : core_(std::make_shared<Core>()) {
  core_->options = std::move(options);
}

PahoPushClient::~PahoPushClient() { core_->Drop(); }

PushState ReadPushState(const std::string& text) {
  PushState out;
  // A token and the topics of one helper fit in far less; a larger file is
  // a damaged one, not read into items many times its size.
  constexpr size_t kMaxStateBytes = 1 << 20;
  if (text.size() > kMaxStateBytes) return out;
  try {
    fw::JSONItem state = fw::JSONItem::Parse(text);
    if (state.IsArray()) return out;
    fw::Variant t = state.Lookup("deviceToken", fw::Variant());
    if (t.GetType() == fw::Variant::Type::Text && t.StringValue().size() == 32) out.token = t.StringValue();
    if (state.HasKey("topics") && state.Value("topics").GetType() == fw::Variant::Type::JSON) {
      fw::JSONItem list = state.Child("topics");
      if (list.IsArray())
        for (size_t i = 0; i < list.Count(); ++i)
          if (list.ValueAt(i).GetType() == fw::Variant::Type::Text) out.topics.push_back(list.ValueAt(i).StringValue());
    }
  } catch (const std::exception&) {
    // A damaged state file is replaced by a new one: what was read so far
    // is kept.
  }
  return out;
}

PushClient::Factory PahoPushClient::factory() {
  return [] {
    return std::make_shared<PahoPushClient>(
        Options{settings::Value(settings::kNotifierPushBroker).value_or(""), defaultStatePath()});
  };
}

std::string PahoPushClient::defaultStatePath() {
  return fw::GetSpecialFolder(fw::SpecialFolder::Preferences)
      .Child("Morvaleen")
      .Child("TavrelEngage")
      .Child("push-state.json")
      .Path();
}

void PahoPushClient::AllowPlainLoopback(bool allow) { gPlainLoopback = allow; }

void PahoPushClient::setNotificationHandler(NotificationHandler handler) { core_->handler = std::move(handler); }

void PahoPushClient::setAppId(const std::string& appId) { core_->appId = appId; }

void PahoPushClient::registerDevice(RegisterCallback done) {
  std::shared_ptr<Core> core = core_;
  if (std::optional<std::string> refusal = RefusalOf(core->options.brokerAddress)) {
    fw::CallLater(0, [done, refusal] { done(PushError{*refusal}, ""); });
    return;
  }
  core->LoadState();
  if (core->client && core->clientAppId == core->appId && (core->isConnected || core->connecting)) {
    if (core->isConnected) {
      std::weak_ptr<Core> weak = core;
      fw::CallLater(0, [weak, done] {
        if (auto c = weak.lock()) done(std::nullopt, c->token);
      });
    } else {
      core->waiting.push_back(std::move(done));
    }
    return;
  }
  core->waiting.push_back(std::move(done));
  core->Connect();
}

void PahoPushClient::unsubscribe(const std::string& topic, DoneCallback done) {
  Core& core = *core_;
  if (!core.client || !core.isConnected) {
    fw::CallLater(0, [done] { done(PushError{"Not connected to the push broker."}); });
    return;
  }
  std::vector<std::string> broker =
      topic == "*" ? core.topics : std::vector<std::string>{BrokerTopic(core.clientAppId, topic)};
  if (broker.empty()) {
    fw::CallLater(0, [done] { done(std::nullopt); });
    return;
  }
  std::vector<char*> names;
  for (std::string& b : broker) names.push_back(b.data());
  Request* request = core.NewRequest([broker, done](Core& c, const std::optional<PushError>& error, int) {
    if (!error) {
      c.SaveState([&](std::vector<std::string>& list) {
        for (const std::string& t : broker) list.erase(std::remove(list.begin(), list.end(), t), list.end());
      });
    }
    done(error);
  });
  MQTTAsync_responseOptions response = core.ResponseFor(request);
  const int rc = MQTTAsync_unsubscribeMany(core.client, static_cast<int>(names.size()), names.data(), &response);
  if (rc != MQTTASYNC_SUCCESS) {
    delete request;
    fw::CallLater(0, [done, rc] { done(PushError{Describe("The unsubscription could not be sent", rc, nullptr)}); });
  }
}

void PahoPushClient::subscribe(const std::string& topic, DoneCallback done) {
  Core& core = *core_;
  if (!core.client || !core.isConnected) {
    fw::CallLater(0, [done] { done(PushError{"Not connected to the push broker."}); });
    return;
  }
  const std::string broker = BrokerTopic(core.clientAppId, topic);
  Request* request = core.NewRequest([broker, done](Core& c, const std::optional<PushError>& error, int qos) {
    if (!error && qos == 0x80) {
      done(PushError{"The push broker refused the subscription."});
      return;
    }
    if (!error) c.Record(broker);
    done(error);
  });
  MQTTAsync_responseOptions response = core.ResponseFor(request);
  const int rc = MQTTAsync_subscribe(core.client, broker.c_str(), 1, &response);
  if (rc != MQTTASYNC_SUCCESS) {
    delete request;
    fw::CallLater(0, [done, rc] { done(PushError{Describe("The subscription could not be sent", rc, nullptr)}); });
  }
}

bool PahoPushClient::connected() const { return core_->isConnected; }
int PahoPushClient::connectionAttempts() const { return core_->attempts; }

}  // namespace notifier
