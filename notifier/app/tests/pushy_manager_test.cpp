// Push registration and topic over the scripted client: the chain of
// registration, unsubscribe and subscribe with its lines, the checks of a
// pushed message, the failures, and the topic escaping.
#include "notifier/PushyManager.h"

#include <gtest/gtest.h>

#include <regex>

#include "fw/clock.h"
#include "notifier/ScriptedPushClient.h"
#include "test_world/world.h"
#include "test_world/captured_stream.h"

namespace {

using notifier::PushyManager;
using notifier::ScriptedPushClient;

// Keeps what the manager reports to its delegate, in order of arrival, so a test can compare it
// after start or deliver has returned. The checks follow those calls directly with no waiting, so
// the scripted client has to answer within the call.
struct Recorder : notifier::PushyManagerDelegate {
  std::vector<std::string> tokens;
  std::vector<std::string> failures;
  struct Message {
    std::optional<std::string> title;
    std::string message;
    std::optional<std::string> url;
    std::optional<std::string> campaign;
  };
  std::vector<Message> messages;
  void didRegister(const std::string& token) override { tokens.push_back(token); }
  void didFailToRegister(const notifier::PushError& e) override { failures.push_back(e.description); }
  void didReceiveNotification(const std::optional<std::string>& title, const std::string& message,
                              const std::optional<std::string>& url,
                              const std::optional<std::string>& campaign) override {
    messages.push_back({title, message, url, campaign});
  }
};

// The second to fifth values become the topic, in that order: with "X" the topic is 1_Europe_en_X.
// Only the product line and the language vary between tests, and their order here is the reverse
// of that in StartParams.
PushyManager::StartParams Params(const std::string& productLine, const std::string& language = "en") {
  return {"app-1", "1", "Europe", language, productLine};
}

// The printed lines with their time stamps checked and taken off.
std::vector<std::string> Lines(const std::string& printed) {
  static const std::regex stamp(R"(^\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}\] )");
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < printed.size()) {
    size_t end = printed.find('\n', at);
    std::string line = printed.substr(at, end - at);
    std::smatch m;
    // The "@" stands for a valid stamp, so an expected line without it asserts that the line was
    // printed unstamped. A stamp in a wrong format stays in the text and makes the comparison
    // fail.
    if (std::regex_search(line, m, stamp)) line = "@" + m.suffix().str();
    lines.push_back(line);
    at = end + 1;
  }
  return lines;
}

class PushyManagerTest : public ::testing::Test {
 protected:
  PushyManagerTest() {
    // The manager does not keep its delegate alive, so the fixture has to hold the recorder for as
    // long as messages are expected.
    manager->delegate = recorder;
  }
  std::vector<std::string> Run(const std::function<void()>& work) {
    test_world::CaptureStdout();
    work();
    return Lines(test_world::GetCapturedStdout());
  }

  test_world::World world_{{.application = false, .services = false, .drivenClock = true}};
  int created = 0;
  std::shared_ptr<ScriptedPushClient> client = std::make_shared<ScriptedPushClient>();
  std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
  // Declared last because its factory reads created and client through this. The factory looks up
  // client when it is called, not when the manager is created.
  std::shared_ptr<PushyManager> manager = PushyManager::create([this] {
    ++created;
    return client;
  });
};

TEST(PushTopic, ProductLineIsEscapedScalarByScalar) {
  // Letters, digits and "-" pass through; any other scalar in these cases becomes "." and its code
  // in upper-case hex. The underscore is escaped because it separates the topic's fields, and the
  // dot because it opens an escape. The code is that of the whole scalar, not of its UTF-8 bytes:
  // U+00E9 gives .E9, not .C3.A9. The language is not escaped, as "code: pt" shows.
  struct Case {
    std::string productLine;
    std::string language;
    std::string topic;
  };
  const Case cases[] = {
      {"Tavrel X2", "en", "1_Europe_en_Tavrel.20X2"},
      {"Tavrel X2", "de", "1_Europe_de_Tavrel.20X2"},
      {"abcXYZ-019", "en", "1_Europe_en_abcXYZ-019"},
      {"Tavrel_X", "en", "1_Europe_en_Tavrel.5FX"},
      {"a.b", "en", "1_Europe_en_a.2Eb"},
      {"\u00e9", "en", "1_Europe_en_.E9"},
      {"\u20ac", "en", "1_Europe_en_.20AC"},
      {"\U0001F600", "en", "1_Europe_en_.1F600"},
      {"a+b/c#", "en", "1_Europe_en_a.2Bb.2Fc.23"},
      {"X", "code: pt", "1_Europe_code: pt_X"},
      {"X", "zh-Hans", "1_Europe_zh-Hans_X"},
  };
  for (const Case& c : cases) EXPECT_EQ(PushyManager::makeTopic(Params(c.productLine, c.language)), c.topic);
  // Hex codes are padded to at least two digits, so 0x01 gives .01 and not .1.
  EXPECT_EQ(PushyManager::escapeTopicScalar(0x01), ".01");
  EXPECT_EQ(PushyManager::escapeTopicScalar('-'), "-");
}

TEST_F(PushyManagerTest, RegistrationRemovesEverySubscriptionThenSubscribesTheOneTopic) {
  // 1741079727.25 seconds after the epoch is 2025-03-04 09:15:27.250 UTC. The quarter second has
  // an exact binary value, so rounding cannot shift the milliseconds.
  fw::SetClockSource(std::make_shared<fw::DrivenClock>(0, 1741079727.25));
  // Pins the zone before anything is printed, so the expected hour does not depend on the
  // machine's own setting.
  setenv("TZ", "UTC", 1);
  std::vector<std::string> lines;
  // Captured directly rather than through Run, which would replace the stamp with "@" before its
  // 26 characters could be compared.
  test_world::CaptureStdout();
  manager->start(Params("Tavrel X2"));
  const std::string printed = test_world::GetCapturedStdout();
  unsetenv("TZ");
  EXPECT_EQ(printed.substr(0, 26), "[2025-03-04 09:15:27.250] ");
  EXPECT_EQ(Lines(printed), (std::vector<std::string>{"@Unsubscribed from all topics successfully",
                                                      "@Subscribed to 1_Europe_en_Tavrel.20X2 topic successfully"}));
  EXPECT_EQ(client->calls, (std::vector<std::string>{"setNotificationHandler", "setAppId app-1", "register",
                                                     "unsubscribe *", "subscribe 1_Europe_en_Tavrel.20X2"}));
  EXPECT_EQ(recorder->tokens, std::vector<std::string>{client->deviceToken});
}

TEST_F(PushyManagerTest, ASecondStartMakesNoSecondClientNorHandler) {
  Run([&] {
    manager->start(Params("Tavrel X2"));
    // A second start goes through the whole chain again on the same client: the new app id is set,
    // a second token is reported, and "unsubscribe *" clears the first topic, so only the new one
    // is left.
    manager->start({"app-2", "1", "Asia", "ja", "Other"});
  });
  EXPECT_EQ(created, 1);
  EXPECT_EQ(std::count(client->calls.begin(), client->calls.end(), "setNotificationHandler"), 1);
  EXPECT_EQ(std::count(client->calls.begin(), client->calls.end(), "setAppId app-2"), 1);
  EXPECT_EQ(client->topics, std::vector<std::string>{"1_Asia_ja_Other"});
  EXPECT_EQ(recorder->tokens.size(), 2u);
}

TEST_F(PushyManagerTest, AMessagesControlCharactersAreWrittenOutInItsLine) {
  Run([&] { manager->start(Params("Tavrel X2")); });
  test_world::CaptureStdout();
  // The JSON escapes decode to a NUL, a line feed and an escape character. Printed raw, the line
  // feed would begin a second line that looks like one with a genuine stamp.
  EXPECT_TRUE(client->deliver(R"({"message":"a\u0000b\n[2025-01-01 00:00:00.000] Forged","title":"T\u001b[2J"})"));
  const std::string printed = test_world::GetCapturedStdout();
  EXPECT_EQ(printed.find('\0'), std::string::npos);
  EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
  EXPECT_NE(printed.find("] Received notification: T\\x1B[2J - a\\x00b\\n[2025-01-01 00:00:00.000] Forged | nil\n"),
            std::string::npos)
      << printed;
  ASSERT_EQ(recorder->messages.size(), 1u);
  // Only the printed line is escaped; the delegate gets the decoded text unchanged. The length of
  // 36 is given because a plain literal would end at the NUL, after "a".
  EXPECT_EQ(recorder->messages[0].message, std::string("a\0b\n[2025-01-01 00:00:00.000] Forged", 36));
}

TEST_F(PushyManagerTest, AcceptedMessagesReachTheDelegateWithTheirLine) {
  Run([&] { manager->start(Params("Tavrel X2")); });
  auto lines = Run([&] {
    EXPECT_TRUE(client->deliver(
        R"({"message":"Hello **world**","title":"Tip","url":"https://example.test/x","campaignSegmentId":"c1"})"));
    EXPECT_TRUE(client->deliver(R"({"message":"Only"})"));
    // An optional field of the wrong type counts as absent and does not reject the message: the
    // number, the null and the array all arrive as empty optionals.
    EXPECT_TRUE(client->deliver(R"({"message":"Kinds","title":7,"url":null,"campaignSegmentId":["c"]})"));
  });
  EXPECT_EQ(lines, (std::vector<std::string>{"@Received notification: Tip - Hello **world** | https://example.test/x",
                                             "@Received notification: no title - Only | nil",
                                             "@Received notification: no title - Kinds | nil"}));
  ASSERT_EQ(recorder->messages.size(), 3u);
  EXPECT_EQ(recorder->messages[0].title, "Tip");
  EXPECT_EQ(recorder->messages[0].message, "Hello **world**");
  EXPECT_EQ(recorder->messages[0].url, "https://example.test/x");
  EXPECT_EQ(recorder->messages[0].campaign, "c1");
  for (int i : {1, 2}) {
    EXPECT_FALSE(recorder->messages[i].title);
    EXPECT_FALSE(recorder->messages[i].url);
    EXPECT_FALSE(recorder->messages[i].campaign);
  }
}

TEST_F(PushyManagerTest, MessagesWithoutATextMessageAreDroppedSilently) {
  Run([&] { manager->start(Params("Tavrel X2")); });
  // In turn: no message, a number, an array, a top level that is no object, a missing closing
  // brace, and valid JSON whose text of 66,560 characters is dropped for its size alone.
  const std::string dropped[] = {
      R"({"title":"Tip"})",
      R"({"message":5})",
      R"({"message":["a"]})",
      R"(["message","a"])",
      R"({"message":"a")",
      R"({"message":")" + std::string(65 * 1024, 'a') + R"("})",
  };
  auto lines = Run([&] {
    for (const std::string& payload : dropped) client->deliver(payload);
  });
  EXPECT_TRUE(lines.empty());
  EXPECT_TRUE(recorder->messages.empty());
}

TEST_F(PushyManagerTest, MessagesAreDroppedOnceTheDelegateIsGone) {
  Run([&] { manager->start(Params("Tavrel X2")); });
  // Drops the only strong reference. The empty output shows that the received line is not printed
  // either when nobody is left to take the message.
  recorder.reset();
  EXPECT_TRUE(Run([&] { client->deliver(R"({"message":"a"})"); }).empty());
}

TEST_F(PushyManagerTest, EachFailureEndsTheChainAtItsStep) {
  struct Case {
    const char* step;
    std::vector<std::string> lines;
    std::vector<std::string> lastCalls;
  };
  // A failed registration prints a stamped line, while the two later failures print theirs without
  // a stamp, hence no "@".
  const Case cases[] = {
      {"register", {"@Registration failed: no broker"}, {"register"}},
      {"unsubscribe", {"Unsubscribe failed: no broker"}, {"register", "unsubscribe *"}},
      {"subscribe",
       {"@Unsubscribed from all topics successfully", "Subscribe failed: no broker"},
       {"register", "unsubscribe *", "subscribe 1_Europe_en_X"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    // A fresh client for each case, since calls and scripted errors stay on the old one. It must
    // be in place before start, because the factory hands out whatever client holds then.
    client = std::make_shared<ScriptedPushClient>();
    recorder->failures.clear();
    recorder->tokens.clear();
    auto pushy = PushyManager::create([this] { return client; });
    pushy->delegate = recorder;
    const notifier::PushError error{"no broker"};
    if (std::string(c.step) == "register") client->registerError = error;
    if (std::string(c.step) == "unsubscribe") client->unsubscribeError = error;
    if (std::string(c.step) == "subscribe") client->subscribeError = error;
    EXPECT_EQ(Run([&] { pushy->start(Params("X")); }), c.lines);
    // Skips setNotificationHandler and setAppId, which come before registration in every case.
    EXPECT_EQ(std::vector<std::string>(client->calls.begin() + 2, client->calls.end()), c.lastCalls);
    // Only a failed registration reaches the delegate as a failure. The token is reported before
    // the unsubscribe step, so the two later failures still leave one token.
    EXPECT_EQ(recorder->failures.size(), std::string(c.step) == "register" ? 1u : 0u);
    EXPECT_EQ(recorder->tokens.size(), std::string(c.step) == "register" ? 0u : 1u);
  }
}

}  // namespace
