// The MQTT push client against a mosquitto broker on 127.0.0.1: the device
// token and its state file, the topics it records, messages, and the
// addresses it refuses.
#include "notifier/PahoPushClient.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <regex>

#include "fw/files.h"
#include "fw/json.h"
#include "notifier_test/Mosquitto.h"
#include "notifier_test/Waiting.h"
#include "test_world/world.h"

namespace {

using notifier::PahoPushClient;
using notifier::PushError;
using notifier_test::WaitUntil;

// The switch set here belongs to the class, not to one client, so it holds for the whole test
// process. SetUp turns it on because the test broker speaks plain tcp, and TearDown turns it off
// again so that no later test inherits the permission.
class PahoTest : public ::testing::Test {
 protected:
  void SetUp() override { PahoPushClient::AllowPlainLoopback(true); }
  void TearDown() override { PahoPushClient::AllowPlainLoopback(false); }

  // Clients made here share one state file, the default path. That is how a second client in the
  // same test can find the token and topics that the first one left.
  std::unique_ptr<PahoPushClient> Client(const std::string& address) {
    return std::make_unique<PahoPushClient>(PahoPushClient::Options{address, PahoPushClient::defaultStatePath()});
  }
  struct Registered {
    bool done = false;
    std::optional<PushError> error;
    std::string token;
  };
  // Turns the callback into a plain return value: r is captured by reference, filled in by the
  // callback and returned once WaitUntil has seen done. A wait that runs out marks the test as
  // failed but does not stop it.
  Registered Register(PahoPushClient& client) {
    Registered r;
    client.registerDevice([&r](const std::optional<PushError>& e, const std::string& t) {
      r.done = true;
      r.error = e;
      r.token = t;
    });
    EXPECT_TRUE(WaitUntil([&] { return r.done; }));
    return r;
  }
  // Runs one call that reports through a DoneCallback and waits for its answer. An empty result
  // means success, so EXPECT_FALSE(Done(...)) reads as "there was no error" and
  // EXPECT_TRUE(Done(...)) as "it was refused".
  std::optional<PushError> Done(const std::function<void(notifier::PushClient::DoneCallback)>& call) {
    bool done = false;
    std::optional<PushError> error;
    call([&](const std::optional<PushError>& e) {
      done = true;
      error = e;
    });
    EXPECT_TRUE(WaitUntil([&] { return done; }));
    return error;
  }

  // The order of these two matters: the broker's initializer asks world_ for its folder, so world_
  // must be built first. Members are destroyed in reverse, so the broker also goes before the
  // world whose folder it uses.
  test_world::World world_{{.services = false}};
  notifier_test::Mosquitto broker{world_.sandbox().Folder()};
};

TEST_F(PahoTest, TheTokenIsMadeOnceAndKeptInTheStateFile) {
  ASSERT_TRUE(broker.Running());
  std::string first;
  {
    // The block ends this client before the next one is made, so the equal token further down
    // cannot come from a client that is still alive.
    auto client = Client(broker.Address());
    client->setAppId("app-1");
    Registered r = Register(*client);
    ASSERT_FALSE(r.error) << r.error->description;
    // regex_match must cover the whole text, so the token is exactly 32 lower-case hex digits,
    // with nothing before or after them.
    EXPECT_TRUE(std::regex_match(r.token, std::regex("[0-9a-f]{32}"))) << r.token;
    EXPECT_TRUE(client->connected());
    first = r.token;
    // Registering again on the same connection gives the same token at once.
    EXPECT_EQ(Register(*client).token, first);
    EXPECT_EQ(client->connectionAttempts(), 1);
  }
  auto again = Client(broker.Address());
  again->setAppId("app-1");
  EXPECT_EQ(Register(*again).token, first);
  const fw::JSONItem state = fw::JSONItem::Parse(*fw::ReadFile(PahoPushClient::defaultStatePath()));
  EXPECT_EQ(state.Value("deviceToken").StringValue(), first);
}

TEST_F(PahoTest, SubscriptionsAreRecordedAndStarRemovesThemAll) {
  auto client = Client(broker.Address());
  client->setAppId("app-1");
  std::vector<std::string> received;
  client->setNotificationHandler([&](const notifier::PushPayload& data) { received.push_back(data.at("message").StringValue()); });
  ASSERT_FALSE(Register(*client).error);
  EXPECT_FALSE(Done([&](auto done) { client->subscribe("1_Europe_en_A", done); }));
  EXPECT_FALSE(Done([&](auto done) { client->subscribe("1_Europe_en_B", done); }));
  // Reads the file afresh on each call, so the counts are of what is on disk after a finished call
  // and not of what the client holds in memory.
  const auto recorded = [] {
    return fw::JSONItem::Parse(*fw::ReadFile(PahoPushClient::defaultStatePath())).Child("topics").Count();
  };
  EXPECT_EQ(recorded(), 2u);

  // The publisher uses the broker's form of the topic, application id, slash, logical topic, while
  // the client subscribed with the logical topic alone.
  ASSERT_TRUE(notifier_test::Publish(broker.Address(), "app-1/1_Europe_en_A", R"({"message":"to A"})"));
  ASSERT_TRUE(notifier_test::Publish(broker.Address(), "app-1/1_Europe_en_B", R"({"message":"to B"})"));
  EXPECT_TRUE(WaitUntil([&] { return received.size() == 2; }));

  EXPECT_FALSE(Done([&](auto done) { client->unsubscribe("*", done); }));
  EXPECT_EQ(recorded(), 0u);
  ASSERT_TRUE(notifier_test::Publish(broker.Address(), "app-1/1_Europe_en_A", R"({"message":"late"})"));
  ASSERT_TRUE(notifier_test::Publish(broker.Address(), "app-1/1_Europe_en_B", R"({"message":"late"})"));
  fw::WaitRealTime(300);  // a message that wrongly arrived would be in by now
  EXPECT_EQ(received, (std::vector<std::string>{"to A", "to B"}));
  // Nothing recorded: "*" succeeds at once.
  EXPECT_FALSE(Done([&](auto done) { client->unsubscribe("*", done); }));
}

TEST_F(PahoTest, StarAlsoRemovesTheTopicsOfAnEarlierApplicationId) {
  auto client = Client(broker.Address());
  std::vector<std::string> received;
  client->setNotificationHandler([&](const notifier::PushPayload& data) { received.push_back(data.at("message").StringValue()); });
  client->setAppId("app-1");
  ASSERT_FALSE(Register(*client).error);
  EXPECT_FALSE(Done([&](auto done) { client->subscribe("T", done); }));
  // The topic recorded so far was subscribed under app-1. The second connection attempt expected
  // below shows that a changed id is not served over the old connection.
  client->setAppId("app-2");  // the next registration connects again, as app-2
  ASSERT_FALSE(Register(*client).error);
  EXPECT_EQ(client->connectionAttempts(), 2);
  // Both ids use the logical topic "T", so "*" has to remove the app-1 subscription although the
  // client now runs as app-2. Were it left in place, the message "old" would arrive.
  EXPECT_FALSE(Done([&](auto done) { client->unsubscribe("*", done); }));
  EXPECT_FALSE(Done([&](auto done) { client->subscribe("T", done); }));
  ASSERT_TRUE(notifier_test::Publish(broker.Address(), "app-1/T", R"({"message":"old"})"));
  ASSERT_TRUE(notifier_test::Publish(broker.Address(), "app-2/T", R"({"message":"new"})"));
  // "old" is published before "new", and the wait ends at the first message of either kind. The
  // further 200 ms give a second, unwanted message time to show up before the exact comparison.
  EXPECT_TRUE(WaitUntil([&] { return !received.empty(); }));
  fw::WaitRealTime(200);
  EXPECT_EQ(received, std::vector<std::string>{"new"});
}

TEST_F(PahoTest, WildcardCharactersOfATopicNeverReachTheBrokerAsWildcards) {
  auto client = Client(broker.Address());
  client->setAppId("app-1");
  std::vector<std::string> received;
  client->setNotificationHandler([&](const notifier::PushPayload& data) { received.push_back(data.at("message").StringValue()); });
  ASSERT_FALSE(Register(*client).error);
  // '#' is a wildcard in MQTT. The client must subscribe to its escaped form, app-1/1_Europe_.23,
  // where 23 is the hex code of '#'. The first message below goes to a topic that merely shares
  // the prefix and must not arrive; the second goes to the escaped topic itself.
  EXPECT_FALSE(Done([&](auto done) { client->subscribe("1_Europe_#", done); }));
  ASSERT_TRUE(notifier_test::Publish(broker.Address(), "app-1/1_Europe_en_X", R"({"message":"other topic"})"));
  ASSERT_TRUE(notifier_test::Publish(broker.Address(), "app-1/1_Europe_.23", R"({"message":"own topic"})"));
  EXPECT_TRUE(WaitUntil([&] { return !received.empty(); }));
  fw::WaitRealTime(200);
  EXPECT_EQ(received, std::vector<std::string>{"own topic"});
}

TEST_F(PahoTest, UnsafeOrMissingBrokerAddressesAreRefusedWithoutAConnection) {
  // A listener on another loopback address sees whether a connection comes.
  int listener = socket(AF_INET, SOCK_STREAM, 0);
  // The port stays zero from the initializer, so bind picks a free one, and getsockname below
  // reads back which it was.
  sockaddr_in a{};
  a.sin_family = AF_INET;
  inet_pton(AF_INET, "127.0.0.2", &a.sin_addr);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  socklen_t len = sizeof a;
  getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len);
  listen(listener, 4);
  // Without this the accept at the end of the test would wait forever in the good case, where no
  // connection has come.
  fcntl(listener, F_SETFL, O_NONBLOCK);
  const std::string port = std::to_string(ntohs(a.sin_port));

  struct Case {
    std::string address;
    bool plainAllowed;
    std::string error;
  };
  // The first two rows show that the switch does not open every local address: neither another
  // 127.x address nor the name localhost is let through. The third takes the running broker's own
  // address with the switch off, so only the switch can be the reason for the refusal.
  const Case cases[] = {
      {"tcp://127.0.0.2:" + port, true, "Plain connections to the push broker are not allowed."},
      {"tcp://localhost:" + port, true, "Plain connections to the push broker are not allowed."},
      {broker.Address(), false, "Plain connections to the push broker are not allowed."},
      {"mqtt://127.0.0.2:" + port, true, "The push broker address is not an ssl:// address."},
      {"", true, "No push broker is set."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    // Set anew for each row, since the rows differ in it and the value would otherwise carry over
    // from the row before.
    PahoPushClient::AllowPlainLoopback(c.plainAllowed);
    auto client = Client(c.address);
    client->setAppId("app-1");
    Registered r = Register(*client);
    ASSERT_TRUE(r.error);
    EXPECT_EQ(r.error->description, c.error);
    // Zero attempts means that the address was turned down before any connection was tried; a
    // failed connection would not do.
    EXPECT_EQ(client->connectionAttempts(), 0);
    EXPECT_TRUE(Done([&](auto done) { client->subscribe("x", done); }));
  }
  fw::WaitRealTime(100);
  // A negative result means that the queue of the listener is empty. The wait before it leaves
  // time for a connection that was started late.
  EXPECT_LT(accept(listener, nullptr, nullptr), 0);
  close(listener);
}

TEST_F(PahoTest, ABrokerThatIsDownFailsTheRegistration) {
  // Its port stays held while the client tries it: another test's broker
  // cannot take it meanwhile and answer in its place.
  const notifier_test::RefusingPort down;
  ASSERT_NE(down.Port(), 0);
  auto client = Client(down.Address("tcp"));
  client->setAppId("app-1");
  Registered r = Register(*client);
  ASSERT_TRUE(r.error);
  // Only the presence of a description is checked here, unlike the exact texts expected for
  // refused addresses.
  EXPECT_FALSE(r.error->description.empty());
  EXPECT_FALSE(client->connected());
}

// The tests' broker is the program that listens on its port: a port that
// another program listens on already (another test's broker that took it
// between the look for a free port and this broker's start) is never taken
// for this broker's, where the helper and the publisher of one test would
// reach another test's broker.
TEST_F(PahoTest, TheTestBrokerNeverTakesAPortThatAnotherProgramListensOnForItsOwn) {
  // This socket must be listening before the second broker starts, so that the port is certainly
  // taken when the broker tries it.
  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(listener, 4), 0);
  socklen_t length = sizeof address;
  ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
  // A folder of its own keeps this broker's files apart from those of the fixture's broker, which
  // works in the sandbox folder itself.
  const std::string folder = world_.sandbox().Folder() + "/other";
  std::filesystem::create_directories(folder);
  notifier_test::Mosquitto other(folder, ntohs(address.sin_port));
  EXPECT_FALSE(other.Running()) << other.Log();
  // The log has to name the taken port as the cause; a broker that failed to start for another
  // reason would pass the check above but not this one.
  EXPECT_NE(other.Log().find("Address already in use"), std::string::npos) << other.Log();
  close(listener);
}

}  // namespace
