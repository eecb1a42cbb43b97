// The environment request against a server the test runs on 127.0.0.1, and
// the deciphering of the push application id.
#include "notifier/EnvironmentsManager.h"

#include <gtest/gtest.h>

#include <memory>

#include "fw/events.h"
#include "fw/http.h"
#include "notifier/Background.h"
#include "notifier/Base64.h"
#include "notifier/EventsLoggingManager.h"
#include "online_test/LocalHTTPServer.h"
#include "test_values.h"
#include "test_world/captured_stream.h"

namespace {

using notifier::EnvironmentsManager;
using notifier_test::EncipherAppId;

constexpr const char* kSalt = "salt-of-the-test-service";
constexpr const char* kAppId = "0123456789abcdef01234567";

// Plays the application manager's part: on success the reports get their
// addresses, and the start is reported either way.
struct Recorder : notifier::EnvironmentsManagerDelegate {
  int calls = 0;
  std::optional<notifier::EnvironmentInfo> info;
  std::optional<notifier::EnvironmentError> error;
  notifier::EventsLoggingManager reports;
  void didReceiveEnvironmentInfo(const notifier::EnvironmentInfo& i) override {
    ++calls;
    info = i;
    reports.endpointsInfo = notifier::EndpointsInfo{i.eventsTrackingUrl, i.errorsTrackingUrl, "the-api-key"};
    reports.logEvent({notifier::EventType::appStarted, std::nullopt});
  }
  void didFailEnvironmentInfo(const notifier::EnvironmentError& e) override {
    ++calls;
    error = e;
    reports.logEvent({notifier::EventType::appStarted, std::nullopt});
  }
};

void WaitForBackgroundWork() {
  fw::RunModalLoop([] { return !notifier::BackgroundWorkPending(); });
}

class EnvironmentTest : public ::testing::Test {
 protected:
  void SetUp() override { fw::AllowPlainHTTP(server.Base()); }
  void TearDown() override { fw::ClearPlainHTTPAllowances(); }

  std::string Answer(const std::string& appId, const std::string& more = "") {
    return R"({"pushy_app_id": ")" + appId + R"(", "event_tracking_url": ")" + server.Base() +
           R"(/events", "error_tracking_url": ")" + server.Base() + R"(/errors")" + more + "}";
  }

  // Runs one request to /config; returns what it printed.
  std::string Load(const notifier::LoadInfoParams& params) {
    test_world::CaptureStdout();
    manager.loadInfo(params);
    WaitForBackgroundWork();
    return test_world::GetCapturedStdout();
  }
  notifier::LoadInfoParams Params() { return {server.Base() + "/config", "the-api-key", kSalt}; }

  online_test::LocalHTTPServer server;
  std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
  EnvironmentsManager manager;
};

TEST_F(EnvironmentTest, TheAppIdDeciphersUnderItsOwnSaltOnly) {
  for (const std::string id : {"", "a", "0123456789abcdef", kAppId, "identité"}) {
    const std::string value = EncipherAppId(id, kSalt);
    EXPECT_EQ(EnvironmentsManager::decipherAppId(value, kSalt), id) << id;
    EXPECT_EQ(EnvironmentsManager::decipherAppId(value, "another salt"), std::nullopt) << id;
  }
  const std::string shortValue = notifier_test::Base64("fifteen bytes..");
  for (const std::string& bad : {std::string(), std::string("not base64"), shortValue})
    EXPECT_EQ(EnvironmentsManager::decipherAppId(bad, kSalt), std::nullopt) << bad;
  // A damaged last block fails the padding check.
  std::string damaged = *notifier::DecodeBase64(EncipherAppId(kAppId, kSalt));
  damaged.back() = static_cast<char>(damaged.back() ^ 0x5a);
  EXPECT_EQ(EnvironmentsManager::decipherAppId(notifier_test::Base64(damaged), kSalt), std::nullopt);
}

TEST_F(EnvironmentTest, AnswersAndTheirOutcomes) {
  struct Case {
    const char* what;
    int status;
    std::string body;
    bool received;
    std::string appId;  // when received
  };
  const Case cases[] = {
      {"all members", 200, Answer(EncipherAppId(kAppId, kSalt)), true, kAppId},
      {"extra members", 201, Answer(EncipherAppId(kAppId, kSalt), R"(, "more": [1, 2])"), true, kAppId},
      {"another salt", 200, Answer(EncipherAppId(kAppId, "other")), true, ""},
      {"empty app id", 200, Answer(""), true, ""},
      {"1 MiB", 200, Answer(EncipherAppId(kAppId, kSalt), R"(, "pad": ")" + std::string((1 << 20) - 400, 'x') + "\""),
       true, kAppId},
      {"past 1 MiB", 200, Answer(EncipherAppId(kAppId, kSalt), R"(, "pad": ")" + std::string(1 << 20, 'x') + "\""),
       false, ""},
      // A server error is a failure, whatever its body says.
      {"500 with a good body", 500, Answer(EncipherAppId(kAppId, kSalt)), false, ""},
      {"404", 404, Answer(EncipherAppId(kAppId, kSalt)), false, ""},
      {"empty body", 200, "", false, ""},
      {"not UTF-8", 200, "{\"pushy_app_id\": \"\xff\xfe\"}", false, ""},
      {"not JSON", 200, "<html/>", false, ""},
      {"an array", 200, "[]", false, ""},
      {"no error_tracking_url",
       200,
       R"({"pushy_app_id": "", "event_tracking_url": ")" + server.Base() + R"(/events"})",
       false,
       ""},
      {"a member not a text", 200, R"({"pushy_app_id": 1, "event_tracking_url": "a", "error_tracking_url": "b"})",
       false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    server.Script("/config", {c.status, c.body, 0, false, "application/json"});
    server.Script("/events", {200, "ok", 0, false, "application/json"});
    recorder = std::make_shared<Recorder>();
    manager.delegate = recorder;
    const size_t before = server.Requests().size();
    const std::string printed = Load(Params());
    EXPECT_EQ(recorder->calls, 1);
    const auto requests = server.Requests();
    ASSERT_GE(requests.size(), before + 1);
    EXPECT_EQ(requests[before].method, "GET");
    EXPECT_EQ(requests[before].target, "/config");
    EXPECT_EQ(requests[before].headers.at("x-api-key"), "the-api-key");
    if (c.received) {
      ASSERT_TRUE(recorder->info);
      EXPECT_EQ(recorder->info->pushyAppId, c.appId);
      EXPECT_EQ(recorder->info->eventsTrackingUrl, server.Base() + "/events");
      EXPECT_EQ(recorder->info->errorsTrackingUrl, server.Base() + "/errors");
      EXPECT_EQ(printed, "Response: ok\n");
      ASSERT_EQ(requests.size(), before + 2);
      EXPECT_EQ(requests[before + 1].method, "POST");
    } else {
      EXPECT_FALSE(recorder->info);
      EXPECT_TRUE(recorder->error);
      // The start goes unreported: no address is known.
      EXPECT_EQ(printed, "Failed EnvironmentInfoReceived\nEndpoints not set.\n");
      EXPECT_EQ(requests.size(), before + 1);
    }
  }
}

TEST_F(EnvironmentTest, ARefusedConnectionFails) {
  std::string closed;
  {
    online_test::LocalHTTPServer gone;
    closed = gone.Base();
  }
  fw::AllowPlainHTTP(closed);
  manager.delegate = recorder;
  EXPECT_EQ(Load({closed + "/config", "the-api-key", kSalt}), "Failed EnvironmentInfoReceived\nEndpoints not set.\n");
  EXPECT_EQ(recorder->calls, 1);
  ASSERT_TRUE(recorder->error);
  EXPECT_EQ(recorder->error->code, 0);
}

TEST_F(EnvironmentTest, NoEndpointOrAnAddressNotAllowedSendsNothing) {
  manager.delegate = recorder;
  struct Case {
    std::string url;
    std::string printed;
    std::string domain;
  };
  const Case cases[] = {
      {"", "Endpoints not set.\nFailed EnvironmentInfoReceived\nEndpoints not set.\n", "Endpoints not set."},
      {"http://127.0.0.2:9/config", "Failed EnvironmentInfoReceived\nEndpoints not set.\n", "Invalid URL"},
      {"ftp://config.test.example/", "Failed EnvironmentInfoReceived\nEndpoints not set.\n", "Invalid URL"},
      {"no address", "Failed EnvironmentInfoReceived\nEndpoints not set.\n", "Invalid URL"},
  };
  for (const Case& c : cases) {
    recorder->calls = 0;
    test_world::CaptureStdout();
    manager.loadInfo({c.url, "the-api-key", kSalt});
    // The failure arrives before loadInfo returns.
    EXPECT_EQ(recorder->calls, 1) << c.url;
    WaitForBackgroundWork();
    EXPECT_EQ(test_world::GetCapturedStdout(), c.printed) << c.url;
    ASSERT_TRUE(recorder->error);
    EXPECT_EQ(recorder->error->domain, c.domain);
  }
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(EnvironmentTest, NoCallOnceTheManagerOrTheDelegateIsGone) {
  server.Script("/config", {200, Answer(""), 0, false, "application/json"});
  {
    auto gone = std::make_unique<EnvironmentsManager>();
    gone->delegate = recorder;
    gone->loadInfo(Params());
  }
  WaitForBackgroundWork();
  EXPECT_EQ(recorder->calls, 0);
  manager.delegate = recorder;
  manager.loadInfo(Params());
  recorder.reset();
  WaitForBackgroundWork();
  EXPECT_EQ(server.Requests().size(), 2u);
}

}  // namespace
