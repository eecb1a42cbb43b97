// The helper's application manager: the parameter parser, the URL query, the
// processing of the parameters (user defaults, configuration, exit), and the
// road from the environment information through registration to a toast and
// its reports, over the scripted client and a server on 127.0.0.1.
#include "notifier/AppManager.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "fw/events.h"
#include "fw/files.h"
#include "fw/http.h"
#include "notifier/Background.h"
#include "notifier/CommandLineHelper.h"
#include "notifier/Config.h"
#include "notifier/ScriptedPushClient.h"
#include "notifier/Toast.h"
#include "notifier/UserDefaults.h"
#include "online_test/LocalHTTPServer.h"
#include "test_world/world.h"
#include "test_world/captured_stream.h"

extern char** environ;

namespace {

using notifier::AppManager;
using notifier::CommandLineHelper;

TEST(CommandLineHelper, ParsesKeyValueArguments) {
  struct Case {
    std::vector<std::string> arguments;
    std::map<std::string, std::string> data;
  };
  const std::string longest(256, 'a');
  const std::string longestEscaped = [] {
    std::string s;
    for (int i = 0; i < 256; ++i) s += "%C3%A9";
    return s;
  }();
  const Case cases[] = {
      {{}, {}},
      {{"/bin/TavrelEngage"}, {}},
      {{"p", "productLine=Tavrel%20X2"}, {{"productLine", "Tavrel X2"}}},
      {{"p", "productLine="}, {}},
      {{"p", "productline=x"}, {{"productline", "x"}}},
      {{"p", "productLine=a", "productLine=b"}, {{"productLine", "b"}}},
      {{"p", "productLine=a", "productLine=%ZZ"}, {}},
      {{"p", "productLine=100%"}, {}},
      {{"p", "productLine=%4"}, {}},
      {{"p", "productLine=%C3%28"}, {}},  // not UTF-8
      {{"p", "productLine=%C3%A9%e2%82%ac"}, {{"productLine", "\u00e9\u20ac"}}},
      {{"p", "productLine=A=B"}, {{"productLine", "A=B"}}},
      {{"p", "=productLine=x"}, {{"productLine", "x"}}},
      {{"p", "==a==b"}, {{"a", "=b"}}},
      {{"p", "noequals", "=", "==", "=x"}, {}},
      {{"p", "env=staging", "other=1"}, {{"env", "staging"}, {"other", "1"}}},
      {{"p", "productLine=" + longest}, {{"productLine", longest}}},
      {{"p", "productLine=" + longest + "a"}, {}},
      {{"p", "productLine=" + longestEscaped}, {{"productLine", [] {
                                                  std::string s;
                                                  for (int i = 0; i < 256; ++i) s += "\u00e9";
                                                  return s;
                                                }()}}},
      {{"p", "productLine=x", "productLine=" + longestEscaped + "a"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.size() > 1 ? c.arguments[1].substr(0, 40) : "");
    EXPECT_EQ(CommandLineHelper::parse(c.arguments).data, c.data);
  }
}

TEST(AppManagerURL, OnlyOurSchemesQueryBecomesTheArguments) {
  using Args = std::optional<std::vector<std::string>>;
  struct Case {
    std::string url;
    Args arguments;
  };
  const Case cases[] = {
      {"tavrelengage://open?productLine=Tavrel%2520X2&env=staging",
       std::vector<std::string>{"", "productLine=Tavrel%20X2", "env=staging"}},
      {"TavrelEngage:open?productLine=a", std::vector<std::string>{"", "productLine=a"}},
      {"tavrelengage://open?flag&x=1#frag", std::vector<std::string>{"", "flag=", "x=1"}},
      {"tavrelengage://open?", std::vector<std::string>{""}},
      {"tavrelengage://open", std::nullopt},
      {"tavrelengage://open?productLine=%ZZ", std::nullopt},
      {"https://example.test/?productLine=x", std::nullopt},
      {"tavrelengagex://open?productLine=x", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(AppManager::urlArguments(c.url), c.arguments) << c.url;
}

std::string Displays() {
  return R"({"displays": [{"id": 1, "main": true, "bounds": {"width": 1920, "height": 1080},
             "workArea": {"top": 30}, "widthMm": 527}]})";
}

class AppManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fw::AllowPlainHTTP(server.Base());
    server.Script("/events", {200, R"({"ok":true})", 0, false, "application/json"});
    server.Script("/errors", {200, R"({"ok":true})", 0, false, "application/json"});
    setenv("LANG", "de_CH.UTF-8", 1);
    setenv("LANGUAGE", "en", 1);
  }
  void TearDown() override {
    fw::ClearPlainHTTPAllowances();
    notifier::deviceToken().reset();
    notifier::Config::clearCurrent();
    unsetenv("LANG");
    unsetenv("LANGUAGE");
  }
  std::string Run(const std::function<void()>& work) {
    test_world::CaptureStdout();
    work();
    fw::RunModalLoop([] { return !notifier::BackgroundWorkPending(); });
    return test_world::GetCapturedStdout();
  }
  notifier::EnvironmentInfo Info() const {
    return {"app-1", server.Base() + "/events", server.Base() + "/errors"};
  }
  std::vector<std::string> EventNames() const {
    std::vector<std::string> names;
    for (const auto& r : server.Requests()) {
      if (r.target != "/events") continue;
      names.push_back(fw::JSONItem::Parse(r.body).Value("event_name").StringValue());
    }
    return names;
  }

  test_world::World world_{{.description = Displays(), .drivenClock = true, .translations = true}};
  online_test::LocalHTTPServer server;
  std::vector<int> exits;
  std::shared_ptr<notifier::ScriptedPushClient> client = std::make_shared<notifier::ScriptedPushClient>();
  std::shared_ptr<AppManager> app =
      AppManager::create([this] { return client; }, [this](int status) { exits.push_back(status); });
};

TEST_F(AppManagerTest, ParametersStoreTheProductLineAndChooseTheConfiguration) {
  struct Case {
    std::vector<std::string> arguments;
    int cooldown;
  };
  const Case cases[] = {
      {{"p", "productLine=Tavrel%20X2", "env=staging"}, 5},
      {{"p", "productLine=Tavrel%20X2", "env=Staging"}, 43200},
      {{"p", "productLine=Tavrel%20X2", "env=prod"}, 43200},
      {{"p", "productLine=Tavrel%20X2"}, 43200},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(app->processParameters(c.arguments));
    EXPECT_EQ(notifier::Config::current().toastCooldownMinutes, c.cooldown);
    ASSERT_TRUE(app->queryParams);
    EXPECT_EQ(app->queryParams->productLine, "Tavrel X2");
    EXPECT_EQ(app->toastManager->deviceName, "Tavrel X2");
    EXPECT_EQ(notifier::UserDefaults::String("productLine"), "Tavrel X2");
  }
  EXPECT_TRUE(exits.empty());
}

TEST_F(AppManagerTest, AMissingProductLineEndsTheProcessSilentlyAndTouchesNothing) {
  notifier::UserDefaults::SetString("productLine", "Before");
  const std::optional<std::string> before = fw::ReadFile(notifier::UserDefaults::Path());
  const std::vector<std::vector<std::string>> cases = {
      {"p"}, {"p", "productLine="}, {"p", "productline=x"}, {"p", "productLine=a", "productLine=%ZZ"}};
  for (const auto& arguments : cases) {
    exits.clear();
    EXPECT_EQ(Run([&] { EXPECT_FALSE(app->processParameters(arguments)); }), "");
    EXPECT_EQ(exits, std::vector<int>{0});
  }
  EXPECT_EQ(fw::ReadFile(notifier::UserDefaults::Path()), before);
  EXPECT_FALSE(app->queryParams);
}

// A product line already stored leaves the file as it is (the same file,
// not one written anew); another one replaces it.
TEST_F(AppManagerTest, TheStoredProductLineIsWrittenOnlyWhenItChanges) {
  const auto inode = [] {
    struct stat st {};
    return stat(notifier::UserDefaults::Path().c_str(), &st) == 0 ? st.st_ino : ino_t{0};
  };
  Run([&] { EXPECT_TRUE(app->processParameters({"p", "productLine=Tavrel%20X2"})); });
  const ino_t first = inode();
  ASSERT_NE(first, ino_t{0});
  Run([&] { EXPECT_TRUE(app->processParameters({"p", "productLine=Tavrel%20X2"})); });
  EXPECT_EQ(inode(), first);
  Run([&] { EXPECT_TRUE(app->processParameters({"p", "productLine=Other"})); });
  EXPECT_NE(inode(), first);
  EXPECT_EQ(notifier::UserDefaults::String("productLine"), "Other");
}

constexpr const char* kDefaultsWriterVariable = "NOTIFIER_TEST_DEFAULTS_WRITER";  // the writer's key prefix
constexpr int kDefaultsRounds = 40;

// The writer's side, run in a process of its own by the test below (and
// skipped when ctest runs it alone): stores keys of its own in the defaults
// of the configuration folder it was given, one a round.
TEST(DefaultsWriterProcess, StoresItsOwnKeys) {
  const char* prefix = std::getenv(kDefaultsWriterVariable);
  if (!prefix) GTEST_SKIP() << "runs only as a writer of AppManagerTest";
  for (int i = 0; i < kDefaultsRounds; ++i)
    EXPECT_TRUE(notifier::UserDefaults::SetString(prefix + std::to_string(i), "v"));
}

// Processes that store keys in the defaults at once: every key arrives, as
// each read-modify-write holds the file's lock.
TEST_F(AppManagerTest, ProcessesStoringDefaultsAtOnceLoseNoKey) {
  const std::vector<std::vector<std::string>> runs = {{"Alone"}, {"Alpha", "Beta"}};
  for (const auto& prefixes : runs) {
    SCOPED_TRACE(prefixes.size());
    std::remove(notifier::UserDefaults::Path().c_str());
    std::string self = "/proc/self/exe", filter = "--gtest_filter=DefaultsWriterProcess.StoresItsOwnKeys";
    char* argv[] = {self.data(), filter.data(), nullptr};
    std::vector<pid_t> writers;
    for (const std::string& prefix : prefixes) {
      setenv(kDefaultsWriterVariable, prefix.c_str(), 1);
      pid_t pid = 0;
      ASSERT_EQ(posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv, environ), 0);
      writers.push_back(pid);
    }
    unsetenv(kDefaultsWriterVariable);
    for (const pid_t pid : writers) {
      int status = 0;
      ASSERT_EQ(waitpid(pid, &status, 0), pid);
      ASSERT_TRUE(WIFEXITED(status));
      EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    size_t found = 0;
    for (const std::string& prefix : prefixes)
      for (int i = 0; i < kDefaultsRounds; ++i)
        found += notifier::UserDefaults::String(prefix + std::to_string(i)) == "v";
    EXPECT_EQ(found, prefixes.size() * kDefaultsRounds);
  }
}

TEST_F(AppManagerTest, EnvironmentRegistrationAndAMessageGiveTheirReportsAndAToast) {
  Run([&] { EXPECT_TRUE(app->processParameters({"p", "productLine=Tavrel%20X2", "env=staging"})); });
  const std::string printed = Run([&] { app->didReceiveEnvironmentInfo(Info()); });
  EXPECT_NE(printed.find("] Subscribed to 1_Europe_en_Tavrel.20X2 topic successfully\n"), std::string::npos) << printed;
  EXPECT_EQ(notifier::deviceToken(), client->deviceToken);
  EXPECT_EQ(client->calls[1], "setAppId app-1");

  Run([&] {
    EXPECT_TRUE(client->deliver(R"({"message":"Hello **world**","title":"Tip","campaignSegmentId":"c1"})"));
  });
  ASSERT_EQ(app->toastManager->activeToasts().size(), 1u);
  // Each report goes out on its own: they arrive in any order.
  std::vector<std::string> names = EventNames();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"app_started", "notification_received", "pushy_registered",
                                             "toast_displayed"}));
  const auto requests = server.Requests();
  for (const auto& r : requests) {
    if (r.body.find("notification_received") != std::string::npos) {
      EXPECT_NE(r.body.find(R"("campaign_segment_id":"c1")"), std::string::npos);
    }
  }
  for (const auto& r : requests) EXPECT_EQ(r.headers.at("x-api-key"), notifier::Config::current().pushyUiApiKey);
  app->toastManager->dismissAllToasts();
}

TEST_F(AppManagerTest, AToastEventIsReportedOnlyWithAToastsDescription) {
  app->processParameters({"p", "productLine=X"});
  Run([&] { app->didReceiveEnvironmentInfo(Info()); });
  struct Case {
    std::any info;
    std::vector<std::string> reported;
  };
  notifier::ToastInfo toast;
  toast.campaignSegmentId = "c2";
  const Case cases[] = {
      {std::any(toast), {"ok_clicked"}},
      {std::any(std::string("not a toast")), {}},
      {std::any(), {}},
  };
  for (const Case& c : cases) {
    const size_t before = EventNames().size();
    Run([&] { app->handleToastEvent(notifier::ToastManagerDelegate::EventUIDs::notificationDismissedWithOk, c.info); });
    const std::vector<std::string> names = EventNames();
    EXPECT_EQ(std::vector<std::string>(names.begin() + static_cast<std::ptrdiff_t>(before), names.end()), c.reported);
  }
  for (const auto& r : server.Requests()) {
    if (r.body.find("ok_clicked") == std::string::npos) continue;
    EXPECT_NE(r.body.find(R"("campaign_segment_id":"c2")"), std::string::npos) << r.body;
  }
}

TEST_F(AppManagerTest, ARefusedRegistrationIsReportedAsAnError) {
  client->registerError = notifier::PushError{"not authorised"};
  app->processParameters({"p", "productLine=X"});
  const std::string printed = Run([&] { app->didReceiveEnvironmentInfo(Info()); });
  EXPECT_NE(printed.find("] Registration failed: not authorised\n"), std::string::npos) << printed;
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  auto error = std::find_if(requests.begin(), requests.end(), [](const auto& r) { return r.target == "/errors"; });
  ASSERT_NE(error, requests.end());
  EXPECT_NE(error->body.find(R"("error_name":"pushy_registration")"), std::string::npos) << error->body;
  EXPECT_NE(error->body.find(R"("error":"not authorised")"), std::string::npos) << error->body;
}

TEST_F(AppManagerTest, AURLEventReplacesTheParametersAndRegistersAgain) {
  app->processParameters({"p", "productLine=First"});
  Run([&] { app->didReceiveEnvironmentInfo(Info()); });
  const std::string printed = Run([&] { app->handleURL("tavrelengage://open?productLine=Tavrel%2520X2&env=staging"); });
  EXPECT_NE(printed.find("] Unsubscribed from all topics successfully\n"), std::string::npos);
  EXPECT_NE(printed.find("] Subscribed to 1_Europe_en_Tavrel.20X2 topic successfully\n"), std::string::npos);
  EXPECT_EQ(client->topics, std::vector<std::string>{"1_Europe_en_Tavrel.20X2"});
  EXPECT_EQ(notifier::UserDefaults::String("productLine"), "Tavrel X2");
  EXPECT_EQ(notifier::Config::current().toastCooldownMinutes, 5);

  // Not ours, or without a query: ignored. No items, or a bad value: the end.
  Run([&] {
    app->handleURL("https://example.test/?productLine=Other");
    app->handleURL("tavrelengage://open");
  });
  EXPECT_TRUE(exits.empty());
  EXPECT_EQ(app->queryParams->productLine, "Tavrel X2");
  Run([&] { app->handleURL("tavrelengage://open?"); });
  Run([&] { app->handleURL("tavrelengage://open?productLine=100%25"); });
  EXPECT_EQ(exits, (std::vector<int>{0, 0}));
}

TEST_F(AppManagerTest, WithoutEndpointsTheHelperKeepsRunningWithoutRegistration) {
  const std::string printed = Run([&] { app->start({"p", "productLine=Tavrel%20X2"}); });
  EXPECT_NE(printed.find("Endpoints not set.\n"), std::string::npos) << printed;
  EXPECT_NE(printed.find("Failed EnvironmentInfoReceived\n"), std::string::npos) << printed;
  EXPECT_TRUE(exits.empty());
  EXPECT_TRUE(client->calls.empty());
  EXPECT_TRUE(server.Requests().empty());
  // A URL event still updates the parameters but cannot register.
  Run([&] { app->handleURL("tavrelengage://open?productLine=Other"); });
  EXPECT_EQ(app->queryParams->productLine, "Other");
  EXPECT_TRUE(client->calls.empty());
}

}  // namespace
