// Event and error reports against a server the test runs on 127.0.0.1, at a
// fixed moment and time zone.
#include "notifier/EventsLoggingManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "fw/clock.h"
#include "fw/events.h"
#include "notifier/Background.h"
#include "notifier/UserInfo.h"
#include "online_test/LocalHTTPServer.h"
#include "test_world/captured_stream.h"

namespace {

using notifier::ErrorType;
using notifier::EventsLoggingManager;
using notifier::EventType;

// The same moment in seconds since 1970: 1741046400 is midnight UTC of that day, and 9 h 15 min 27
// s add 33327.
constexpr double k20250304T091527Z = 1741079727.0;

// Fixes all that would make a report's body vary, the clock and the time zone, and points the
// manager at a local server. The clock, the plain HTTP allowance, the device token and TZ are
// process-wide, so TearDown resets each of them for the tests that follow.
class ReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fw::SetClockSource(std::make_shared<fw::DrivenClock>(0, k20250304T091527Z));
    setenv("TZ", "Europe/Zurich", 1);
    // The local server speaks plain HTTP, which send refuses unless the origin is named here.
    fw::AllowPlainHTTP(server.Base());
    server.Script("/events", {200, R"({"ok":true})", 0, false, "application/json"});
    server.Script("/errors", {200, "noted", 0, false, "text/plain"});
    manager.endpointsInfo = notifier::EndpointsInfo{server.Base() + "/events", server.Base() + "/errors", "key-1"};
  }
  void TearDown() override {
    fw::ClearPlainHTTPAllowances();
    fw::SetClockSource(nullptr);
    notifier::deviceToken().reset();
    unsetenv("TZ");
  }
  // Runs `report` and waits for its answer; returns what was printed.
  template <typename F>
  std::string Printed(F report) {
    // Capturing starts before the report is made, because "Endpoints not set." is printed within
    // the call itself. The loop then runs until no background work is pending, so the line with
    // the answer is in the captured text as well.
    test_world::CaptureStdout();
    report();
    fw::RunModalLoop([] { return !notifier::BackgroundWorkPending(); });
    return test_world::GetCapturedStdout();
  }
  static std::string Client() { return "macOS_" + notifier::UserInfo::appVersion(); }

  online_test::LocalHTTPServer server;
  EventsLoggingManager manager;
};

TEST_F(ReportTest, EveryEventKindPostsItsBodyByteForByte) {
  struct Case {
    EventType type;
    std::optional<std::string> campaign;
    std::optional<std::string> token;
    std::string golden;
  };
  // The end that all the expected bodies share. It begins after device_id, the last member that
  // differs from case to case.
  const std::string tail = R"("timestamp":"2025-03-04T09:15:27Z","timezone":"Europe/Zurich","client":")" + Client() + R"("}})";
  // Between them the rows cover a missing campaign, a missing token and both present. In
  // "seg-\"3\"" the quotes must arrive escaped; the expected text is a raw string, so its
  // backslashes are literally part of the body.
  const Case cases[] = {
      {EventType::appStarted, std::nullopt, std::nullopt,
       R"({"event_name":"app_started","properties":{"campaign_segment_id":null,"device_id":null,)" + tail},
      {EventType::pushyRegistered, std::nullopt, "dev-7",
       R"({"event_name":"pushy_registered","properties":{"campaign_segment_id":null,"device_id":"dev-7",)" + tail},
      {EventType::notificationReceived, "seg-1", "dev-7",
       R"({"event_name":"notification_received","properties":{"campaign_segment_id":"seg-1","device_id":"dev-7",)" +
           tail},
      {EventType::toastDisplayed, "seg-1", "dev-7",
       R"({"event_name":"toast_displayed","properties":{"campaign_segment_id":"seg-1","device_id":"dev-7",)" + tail},
      {EventType::closeClicked, "seg-2", "dev-7",
       R"({"event_name":"close_clicked","properties":{"campaign_segment_id":"seg-2","device_id":"dev-7",)" + tail},
      {EventType::dontShowAgainClicked, "seg-\"3\"", "dev-7",
       R"({"event_name":"do_not_show_clicked","properties":{"campaign_segment_id":"seg-\"3\"","device_id":"dev-7",)" +
           tail},
      {EventType::okClicked, "seg-4", std::nullopt,
       R"({"event_name":"ok_clicked","properties":{"campaign_segment_id":"seg-4","device_id":null,)" + tail},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.golden);
    // Assigned for every row, nullopt included, so the token of one row does not leak into the
    // next: the last row expects null after several with dev-7.
    notifier::deviceToken() = c.token;
    // The server keeps its requests across the loop. Comparing with the count before the report
    // shows that each one causes exactly one request.
    const size_t before = server.Requests().size();
    EXPECT_EQ(Printed([&] { manager.logEvent({c.type, c.campaign}); }), "Response: {\"ok\":true}\n");
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), before + 1);
    const auto& r = requests.back();
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.target, "/events");
    EXPECT_EQ(r.headers.at("content-type"), "application/json");
    EXPECT_EQ(r.headers.at("x-api-key"), "key-1");
    // Compares text, not parsed JSON, so a change in the order of the members or in the spacing
    // fails here too.
    EXPECT_EQ(r.body, c.golden);
    // The name converts back to its kind.
    EXPECT_EQ(notifier::eventTypeNamed(notifier::nameOf(c.type)), c.type);
  }
  EXPECT_EQ(notifier::eventTypeNamed("app_stopped"), std::nullopt);
}

TEST_F(ReportTest, ErrorBodiesCarryTheirDataOrAnEmptyObject) {
  // One text and one number: the expected other_data shows that 2 stays a number and that the
  // members keep the order in which they were set.
  fw::JSONItem data;
  data.SetValue("error", "the broker refused: 403");
  data.SetValue("attempt", 2);
  struct Case {
    ErrorType type;
    std::optional<fw::JSONItem> properties;
    std::string otherData;
  };
  const Case cases[] = {
      {ErrorType::pushyRegistration, data, R"({"error":"the broker refused: 403","attempt":2})"},
      {ErrorType::toastDisplay, std::nullopt, "{}"},
  };
  notifier::deviceToken() = "dev-9";
  for (const Case& c : cases) {
    EXPECT_EQ(Printed([&] { manager.logError({c.type, c.properties}); }), "Response: noted\n");
    const auto requests = server.Requests();
    ASSERT_FALSE(requests.empty());
    const auto& r = requests.back();
    EXPECT_EQ(r.target, "/errors");
    EXPECT_EQ(r.headers.at("content-type"), "application/json");
    EXPECT_EQ(r.headers.at("x-api-key"), "key-1");
    // other_data comes after the shared members, and the first brace of the closing pair ends
    // "properties", the second the body.
    EXPECT_EQ(r.body, R"({"properties":{"error_name":")" + notifier::nameOf(c.type) +
                          R"(","device_id":"dev-9","timestamp":"2025-03-04T09:15:27Z","timezone":"Europe/Zurich","client":")" +
                          Client() + R"(","other_data":)" + c.otherData + "}}");
  }
  EXPECT_EQ(notifier::errorTypeNamed("pushy_notification"), ErrorType::pushyNotification);
  EXPECT_EQ(notifier::errorTypeNamed("nothing"), std::nullopt);
}

TEST_F(ReportTest, WithoutEndpointsNothingIsSent) {
  // A manager of its own, since the fixture's already has its endpoints. The server does run
  // meanwhile, so its empty request list below means that nothing was sent.
  EventsLoggingManager fresh;
  EXPECT_EQ(Printed([&] {
              fresh.logEvent({EventType::toastDisplayed, "seg-1"});
              fresh.logError({ErrorType::pushyRegistration, std::nullopt});
            }),
            "Endpoints not set.\nEndpoints not set.\n");
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(ReportTest, AddressesThatAreNotCheckedConnectionsAreRefusedUnsent) {
  // Another origin over plain HTTP, other schemes and no address at all; the
  // error reports still go out to their own valid address.
  for (const std::string address : {"http://127.0.0.2:9/events", "ftp://events.test.example/", "not an address", ""}) {
    // Replaces only the event address; the error address set by SetUp stays valid for the report
    // after the loop. The plain HTTP row is refused because the allowance names just the local
    // server's origin.
    manager.endpointsInfo->trackEventEndpointUrlString = address;
    EXPECT_EQ(Printed([&] {
                manager.logEvent({EventType::appStarted, std::nullopt});
              }),
              "Error logging: Invalid URL\n")
        << address;
  }
  EXPECT_TRUE(server.Requests().empty());
  EXPECT_EQ(Printed([&] { manager.logError({ErrorType::toastDisplay, std::nullopt}); }), "Response: noted\n");
  // The single request is the error report, so none of the refused event reports was held back and
  // sent later.
  EXPECT_EQ(server.Requests().size(), 1u);
}

TEST_F(ReportTest, AnswersArePrintedNotInterpreted) {
  struct Case {
    online_test::Answer answer;
    std::string printed;
  };
  // A 400 is printed like any other answer, and an empty body still counts as one. The bytes
  // \xff\xfe can never occur in UTF-8, so that body is reported as missing.
  const Case cases[] = {
      {{400, "bad request", 0, false, "text/plain"}, "Response: bad request\n"},
      {{200, "", 0, false, "text/plain"}, "Response: \n"},
      {{200, "\xff\xfe", 0, false, "application/octet-stream"}, "Error logging: No response data\n"},
  };
  for (const Case& c : cases) {
    // Scripting the path again replaces the answer that SetUp gave it.
    server.Script("/events", c.answer);
    EXPECT_EQ(Printed([&] { manager.logEvent({EventType::okClicked, "s"}); }), c.printed);
  }
  std::string closed;
  {
    // The server exists only within this block; once it is gone, its address names a port on which
    // it no longer listens.
    online_test::LocalHTTPServer gone;
    closed = gone.Base();
  }
  // Without this allowance send would stop at its address check. It would print a line with the
  // same "Error logging: " prefix, and the test would pass without a connection ever being tried.
  fw::AllowPlainHTTP(closed);
  manager.endpointsInfo->trackEventEndpointUrlString = closed + "/events";
  const std::string printed = Printed([&] { manager.logEvent({EventType::okClicked, "s"}); });
  // rfind with position 0 can match only at the start, so this checks the prefix alone; the reason
  // after it is left open and is shown if the check fails.
  EXPECT_EQ(printed.rfind("Error logging: ", 0), 0u) << printed;
}

}  // namespace
