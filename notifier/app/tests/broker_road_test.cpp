// Push registration over the MQTT client and a mosquitto broker on
// 127.0.0.1: the chain of lines, messages to the delegate, a broker restart.
#include <gtest/gtest.h>

#include <iostream>

#include "notifier/PahoPushClient.h"
#include "notifier/PushyManager.h"
#include "notifier_test/Mosquitto.h"
#include "notifier_test/Waiting.h"
#include "test_world/world.h"
#include "test_world/captured_stream.h"

namespace {

using notifier::PahoPushClient;
using notifier::PushyManager;
using notifier_test::WaitUntil;

struct Recorder : notifier::PushyManagerDelegate {
  std::vector<std::string> tokens;
  std::vector<std::vector<std::string>> messages;  // title, message, url, campaign ("-" for none)
  void didRegister(const std::string& token) override { tokens.push_back(token); }
  void didFailToRegister(const notifier::PushError& e) override { tokens.push_back("failed: " + e.description); }
  void didReceiveNotification(const std::optional<std::string>& title, const std::string& message,
                              const std::optional<std::string>& url,
                              const std::optional<std::string>& campaign) override {
    messages.push_back({title.value_or("-"), message, url.value_or("-"), campaign.value_or("-")});
  }
};

// The lines printed since the last call, without their time stamps.
class Transcript {
 public:
  Transcript() { test_world::CaptureStdout(); }
  // After a failure what was caught is written out: the failure's own text
  // is in it.
  ~Transcript() {
    const std::string rest = test_world::GetCapturedStdout();
    if (testing::Test::HasFailure()) std::cout << text_ << rest << std::flush;
  }
  // Everything printed so far (capturing goes on).
  std::string Take() {
    text_ += test_world::GetCapturedStdout();
    test_world::CaptureStdout();
    return text_;
  }
  bool Has(const std::string& piece) { return Take().find(piece) != std::string::npos; }

 private:
  std::string text_;
};

class BrokerRoadTest : public ::testing::Test {
 protected:
  void SetUp() override { PahoPushClient::AllowPlainLoopback(true); }
  void TearDown() override { PahoPushClient::AllowPlainLoopback(false); }

  test_world::World world_{{.services = false}};
  notifier_test::Mosquitto broker{world_.sandbox().Folder()};
  std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
  int created = 0;
  std::shared_ptr<PushyManager> manager = PushyManager::create([this] {
    ++created;
    return std::make_shared<PahoPushClient>(PahoPushClient::Options{broker.Address(), PahoPushClient::defaultStatePath()});
  });
  const PushyManager::StartParams params{"app-1", "1", "Europe", "en", "Tavrel X2"};
  const std::string topic = "app-1/1_Europe_en_Tavrel.20X2";
};

TEST_F(BrokerRoadTest, RegistrationSubscriptionAndMessagesOverTheBroker) {
  ASSERT_TRUE(broker.Running());
  manager->delegate = recorder;
  Transcript out;
  manager->start(params);
  ASSERT_TRUE(WaitUntil([&] { return out.Has("topic successfully\n"); }));
  const std::string lines = out.Take();
  const size_t unsubscribed = lines.find("] Unsubscribed from all topics successfully\n");
  const size_t subscribed = lines.find("] Subscribed to 1_Europe_en_Tavrel.20X2 topic successfully\n");
  ASSERT_NE(unsubscribed, std::string::npos) << lines;
  ASSERT_NE(subscribed, std::string::npos) << lines;
  EXPECT_LT(unsubscribed, subscribed);
  ASSERT_EQ(recorder->tokens.size(), 1u);
  EXPECT_EQ(recorder->tokens[0].size(), 32u);

  ASSERT_TRUE(notifier_test::Publish(
      broker.Address(), topic,
      R"({"message":"Hello **world**","title":"Tip","url":"https://example.test/x","campaignSegmentId":"c1"})"));
  ASSERT_TRUE(notifier_test::Publish(broker.Address(), topic, R"({"message":"Only"})"));
  ASSERT_TRUE(WaitUntil([&] { return recorder->messages.size() == 2; }));
  EXPECT_EQ(recorder->messages[0],
            (std::vector<std::string>{"Tip", "Hello **world**", "https://example.test/x", "c1"}));
  EXPECT_EQ(recorder->messages[1], (std::vector<std::string>{"-", "Only", "-", "-"}));
  EXPECT_TRUE(out.Has("] Received notification: Tip - Hello **world** | https://example.test/x\n"));
  EXPECT_TRUE(out.Has("] Received notification: no title - Only | nil\n"));

  // Dropped before the handler: no line, no delegate call.
  const std::vector<std::string> dropped = {R"({"title":"Tip"})", R"({"message":5})", R"(["message"])",
                                            R"({"message":)",
                                            R"({"message":")" + std::string(65 * 1024, 'a') + "\"}"};
  for (const std::string& payload : dropped)
    ASSERT_TRUE(notifier_test::Publish(broker.Address(), topic, payload));
  ASSERT_TRUE(notifier_test::Publish(broker.Address(), topic, R"({"message":"marker"})"));
  ASSERT_TRUE(WaitUntil([&] { return recorder->messages.size() == 3; }));
  EXPECT_EQ(recorder->messages[2][1], "marker");
  EXPECT_EQ(out.Take().find("Received notification: Tip - \n"), std::string::npos);

  // A second start: the same client and handler, a new chain. It removes
  // every subscription and subscribes again; a message published before its
  // subscription is back would reach no one.
  const size_t before = out.Take().size();
  manager->start(params);
  ASSERT_TRUE(WaitUntil([&] { return out.Take().find("topic successfully\n", before) != std::string::npos; }));
  ASSERT_EQ(recorder->tokens.size(), 2u);
  EXPECT_EQ(created, 1);
  EXPECT_EQ(recorder->tokens[1], recorder->tokens[0]);
  ASSERT_TRUE(notifier_test::Publish(broker.Address(), topic, R"({"message":"once"})"));
  ASSERT_TRUE(WaitUntil([&] { return recorder->messages.size() == 4; }));
  fw::WaitRealTime(200);
  EXPECT_EQ(recorder->messages.size(), 4u);  // one handler: delivered once
}

TEST_F(BrokerRoadTest, AfterABrokerRestartTheClientReconnectsAndMessagesArriveAgain) {
  manager->delegate = recorder;
  Transcript out;
  manager->start(params);
  ASSERT_TRUE(WaitUntil([&] { return out.Has("topic successfully\n"); }));
  auto* client = dynamic_cast<PahoPushClient*>(manager->pushy().get());
  ASSERT_NE(client, nullptr);

  broker.Stop();
  ASSERT_TRUE(WaitUntil([&] { return !client->connected(); }));
  ASSERT_TRUE(broker.Start());
  ASSERT_TRUE(WaitUntil([&] { return client->connected(); }, 40));
  // The broker kept nothing: the client asks for its topics again.
  ASSERT_TRUE(WaitUntil([&] {
    notifier_test::Publish(broker.Address(), topic, R"({"message":"after restart"})");
    return WaitUntil([&] { return !recorder->messages.empty(); }, 0.5);
  }, 20));
  EXPECT_EQ(recorder->messages[0][1], "after restart");
}

}  // namespace
