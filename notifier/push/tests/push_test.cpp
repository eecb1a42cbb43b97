// What every push client shares: the payload check before the handler and
// the mapping of a logical topic to the broker's topic; the scripted client.
#include "notifier/PushClient.h"

#include <gtest/gtest.h>

#include "notifier/PahoPushClient.h"

#include "notifier/ScriptedPushClient.h"
#include "test_world/world.h"

namespace {

using notifier::ParsePushPayload;

TEST(PushPayload, OnlyAUtf8JsonObjectWithinTheCapIsHandedOn) {
  struct Case {
    std::string bytes;
    bool kept;
  };
  // The wrapper {"message":""} takes 14 bytes, so with a filler of the cap less 16 the whole
  // payload ends two bytes below the cap.
  const std::string filler(notifier::kMaxPushPayloadBytes - 16, 'x');
  // In the row marked as not UTF-8, \xC3 opens a two-byte sequence, but \x28 is an ordinary "("
  // and cannot continue it. The text would otherwise be a well-formed object, so only the encoding
  // can cause its refusal.
  const Case cases[] = {
      {R"({"message":"Hello"})", true},
      {R"({})", true},
      {R"({"message":")" + filler + R"("})", true},                                   // just under 64 KiB
      {R"({"message":")" + std::string(65 * 1024, 'x') + R"("})", false},             // 65 KiB
      {R"(["message","Hello"])", false},                                              // an array
      {R"("message")", false},                                                        // a string
      {R"({"message":"Hello")", false},                                               // not JSON
      {"{\"message\":\"\xC3\x28\"}", false},                                          // not UTF-8
      {"", false},
  };
  // Refers to the filler row by its index, so a row inserted above it would make this check look
  // at the wrong payload.
  ASSERT_LE(cases[2].bytes.size(), notifier::kMaxPushPayloadBytes);
  for (const Case& c : cases) {
    // Cut to 40 characters because two of the payloads are tens of kilobytes long.
    SCOPED_TRACE(c.bytes.substr(0, 40));
    EXPECT_EQ(ParsePushPayload(c.bytes).has_value(), c.kept);
  }
}

TEST(PushPayload, MembersKeepTheirKinds) {
  auto data = ParsePushPayload(R"({"message":"Hi","count":3,"nested":{"a":1},"title":null})");
  ASSERT_TRUE(data);
  // The member whose value is null counts too: it stays in the map as a null value and is not
  // dropped.
  EXPECT_EQ(data->size(), 4u);
  EXPECT_EQ(data->at("message").GetType(), fw::Variant::Type::Text);
  EXPECT_EQ(data->at("message").StringValue(), "Hi");
  EXPECT_EQ(data->at("count").GetType(), fw::Variant::Type::Integer);
  EXPECT_EQ(data->at("nested").GetType(), fw::Variant::Type::JSON);
  EXPECT_TRUE(data->at("title").IsNull());
}

// The stored state is read up to 1 MiB; a larger file is a damaged one,
// whatever it holds.
TEST(PushState, ReadsWithinItsBoundAndTakesALargerFileForDamaged) {
  const std::string token(32, 'a');
  // Builds a state file with the given number of topics. The first topic takes 12 bytes with its
  // quotes and each later one 13 with its comma; the rest of the text takes 62. So 80000 topics
  // give 1040061 bytes, below the 1048576 of 1 MiB, and 90000 give 1170061, above it. The topics
  // are all alike, and the full count expected shows that repeated ones are not merged.
  const auto state = [&](size_t topics) {
    std::string text = "{\"deviceToken\":\"" + token + "\",\"topics\":[";
    for (size_t i = 0; i < topics; ++i) text += (i ? ",\"" : "\"") + std::string(10, 't') + "\"";
    return text + "]}";
  };
  struct Case {
    std::string text;
    size_t topics;  // read; the token is read with them
  };
  const Case cases[] = {{state(2), 2}, {state(80000), 80000}, {state(90000), 0}, {"[1]", 0}};
  for (const Case& c : cases) {
    const notifier::PushState read = notifier::ReadPushState(c.text);
    EXPECT_EQ(read.topics.size(), c.topics) << c.text.size();
    // A state taken for damaged loses its token as well as its topics: the 90000-topic text does
    // hold a valid token, yet an empty one is expected.
    EXPECT_EQ(read.token, c.topics ? token : "") << c.text.size();
  }
  // Guards the two large rows: if the text built above changed in length, they might no longer lie
  // on either side of the bound.
  ASSERT_LE(state(80000).size(), size_t{1} << 20);
  ASSERT_GT(state(90000).size(), size_t{1} << 20);
}

TEST(BrokerTopic, WildcardsLevelsAndNulAreEscapedOnlyThere) {
  struct Case {
    std::string topic;
    std::string broker;
  };
  // An escaped character becomes a dot and its byte in two upper-case hex digits: '+' is 2B, '/'
  // is 2F, NUL is 00. Dots, spaces and colons already in a topic pass unchanged, and the slash
  // after the application id is the only one left. The NUL row gives its length, 7, because a
  // plain literal would end at the NUL.
  const Case cases[] = {
      {"1_Europe_en_Tavrel.20X2", "app-1/1_Europe_en_Tavrel.20X2"},
      {"1_Europe_code: pt_X", "app-1/1_Europe_code: pt_X"},
      {"1_Europe_+_X", "app-1/1_Europe_.2B_X"},
      {"1_Europe_#_X", "app-1/1_Europe_.23_X"},
      {"1_Eu/rope_en_X", "app-1/1_Eu.2Frope_en_X"},
      {std::string("1_a\0b_X", 7), "app-1/1_a.00b_X"},
  };
  for (const Case& c : cases) EXPECT_EQ(notifier::BrokerTopic("app-1", c.topic), c.broker) << c.topic;
}

TEST(ScriptedPushClient, RecordsCallsAndDropsWhatTheCheckRefuses) {
  test_world::World world({.application = false, .services = false});
  notifier::ScriptedPushClient client;
  std::vector<std::string> received;
  client.setNotificationHandler([&](const notifier::PushPayload& data) { received.push_back(data.at("m").StringValue()); });
  client.setAppId("app-1");
  std::optional<std::string> token;
  // The scripted client answers within the call, so the results can be checked directly, with no
  // waiting as for the real client.
  client.registerDevice([&](const std::optional<notifier::PushError>& e, const std::string& t) {
    EXPECT_FALSE(e);
    token = t;
  });
  client.subscribe("a", [](const auto& e) { EXPECT_FALSE(e); });
  client.subscribe("b", [](const auto& e) { EXPECT_FALSE(e); });
  EXPECT_EQ(client.topics, (std::vector<std::string>{"a", "b"}));
  client.unsubscribe("*", [](const auto& e) { EXPECT_FALSE(e); });
  EXPECT_TRUE(client.topics.empty());
  EXPECT_EQ(token, client.deviceToken);
  EXPECT_TRUE(client.deliver(R"({"m":"one"})"));
  // A refused payload makes deliver return false and never reaches the handler, which is why
  // received still holds just "one" below.
  EXPECT_FALSE(client.deliver("[1]"));
  EXPECT_EQ(received, std::vector<std::string>{"one"});
  EXPECT_EQ(client.calls, (std::vector<std::string>{"setNotificationHandler", "setAppId app-1", "register", "subscribe a",
                                                    "subscribe b", "unsubscribe *"}));

  // From here on subscribe reports this error, and a refused topic must not be added to the list.
  client.subscribeError = notifier::PushError{"refused"};
  std::optional<notifier::PushError> error;
  client.subscribe("c", [&](const auto& e) { error = e; });
  ASSERT_TRUE(error);
  EXPECT_EQ(error->description, "refused");
  EXPECT_TRUE(client.topics.empty());
}

}  // namespace
