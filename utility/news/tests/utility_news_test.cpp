// The utility's notifications: the welcome with the colorimeter's state and
// its preference, the news, the language rules, each post through the
// desktop's notification service (scripted). On two virtual displays with a
// virtual colorimeter.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fw/date.h"
#include "fw/events.h"
#include "fw/format.h"
#include "fw/http.h"
#include "fw/services.h"
#include "fw/status_area_testing.h"
#include "fw/ui_testing.h"
#include "online/TextPromptWindow.h"
#include "online/WhatsNewCheck.h"
#include "online/WhatsNewDocument.h"
#include "online_test/LocalHTTPServer.h"
#include "settings/Settings.h"
#include "utility/AlertDialog.h"
#include "utility/Jobs.h"
#include "globals/Globals.h"
#include "prefs/T3U_Prefs.h"
#include "sim/usb_device.h"
#include "test_world/world.h"
#include "texts/DunmorStrings.h"
#include "utility/UtilityApp.h"

namespace {

using utility::UtilityApp;

// The timer reaches the application through UtilityApp::Current() and the preferences through a
// global, so both are set up around each test, although app_ is a plain member.
class Notifications : public ::testing::Test {
 protected:
  void SetUp() override {
    ::Globals::gT3U_Prefs = std::make_shared<T3U_Prefs>(UtilityApp::kCompanyName(), UtilityApp::kUtilityFolderName,
                                                        "news-test.plist");
    SetRunningApp(&app_);
    // Whatever the set-up itself left in the transcript must not count as a post of the test.
    world_.Services().ClearTranscript();
  }
  // The running application is withdrawn here because app_ is destroyed only after TearDown, and
  // the global pointer must not outlive it.
  void TearDown() override {
    SetRunningApp(nullptr);
    ::Globals::gT3U_Prefs.reset();
  }
  // The notifications posted since the last call: title, then body.
  std::vector<std::vector<std::string>> Posted() {
    std::vector<std::vector<std::string>> posted;
    // The transcript also holds entries of other kinds, such as opened addresses. Clearing it
    // drops those too, so a test that wants Urls() has to read it before calling Posted().
    for (const fw::TranscriptEntry& e : world_.Services().Transcript())
      if (e.kind == "notification") posted.push_back({e.text, e.details.empty() ? "" : e.details[0]});
    world_.Services().ClearTranscript();
    return posted;
  }
  // Declared before app_, so the simulated services exist when the application is constructed and
  // are still there when it is destroyed.
  test_world::World world_{{.description = "two-displays.json", .drivenClock = true, .plugins = true}};
  UtilityApp app_;
};

TEST_F(Notifications, TheWelcomeSaysWhetherTheColorimeterIsConnected) {
  app_.DoNotificationWelcome(false);
  // The body is the subtitle, a line break and the informative text. Only the last part depends on
  // the colorimeter.
  EXPECT_EQ(Posted(), (std::vector<std::vector<std::string>>{
                          {"Morvaleen TavrelUtility is available",
                           "Click its menu bar icon to see commands\nTavrel X2 is connected"}}));
  ASSERT_TRUE(app_.fUserNotificationCenter);
  EXPECT_FALSE(app_.fUserNotificationCenter->notification.hasActionButton);
  EXPECT_TRUE(app_.fUserNotificationCenter->delivered);
  EXPECT_FALSE(app_.fMutexBusyEntered);  // the colorimeter's lock was given back

  // The shared pointers keep the unplugged devices alive, so that the very same ones can be
  // plugged in again at the end.
  const std::vector<std::shared_ptr<sim::UsbDevice>> devices = sim::ConnectedUsbDevices();
  ASSERT_FALSE(devices.empty());
  for (const auto& d : devices) sim::UnplugUsbDevice(d);
  // Holding the first center keeps its memory in use. Otherwise the second one could get the same
  // address and the comparison below would mean nothing.
  const auto first = app_.fUserNotificationCenter;
  app_.DoNotificationWelcome(false);
  EXPECT_EQ(Posted(), (std::vector<std::vector<std::string>>{
                          {"Morvaleen TavrelUtility is available",
                           "Click its menu bar icon to see commands\nTavrel X2 is not connected"}}));
  EXPECT_NE(app_.fUserNotificationCenter, first);  // a new one for every post
  for (const auto& d : devices) sim::PlugUsbDevice(d);
}

TEST_F(Notifications, TheWelcomeFollowsItsPreferenceAndTheNewsDoesNot) {
  ::Globals::gT3U_Prefs->SetValue("NotificationsOnStartup", "False", true);
  app_.DoNotificationWelcome(false);
  EXPECT_TRUE(Posted().empty());
  // The preference is read before anything is built, so a suppressed welcome leaves not even an
  // undelivered center behind.
  EXPECT_FALSE(app_.fUserNotificationCenter);
  app_.DoNotificationWhatsNew(false);
  EXPECT_EQ(Posted(), (std::vector<std::vector<std::string>>{
                          {"Morvaleen Tavrel X2 has news!",
                           "Click the TavrelUtility menu bar icon, then\nuse What's New to find out more."}}));
  ::Globals::gT3U_Prefs->SetValue("NotificationsOnStartup", "True", true);
  // The schedule flag is only recorded in the center. The post still goes out at once, as the
  // count of one shows.
  app_.DoNotificationWelcome(true);
  EXPECT_EQ(Posted().size(), 1u);
  EXPECT_TRUE(app_.fUserNotificationCenter->scheduled);
}

TEST_F(Notifications, ItalianSaysMenuInTheWelcomeAndRussianShortensTheNews) {
  struct Case {
    const char* code;
    const char* welcome;
    const char* news;
  };
  // The second and third rows each differ from the English one in a single text: Italian in the
  // welcome, Russian in the news. A mix-up of the two rules would therefore show.
  for (const Case& c : {Case{"ENU", "Click its menu bar icon to see commands", "Click the TavrelUtility menu bar icon, then"},
                        Case{"ITA", "Click its menu icon to see commands", "Click the TavrelUtility menu bar icon, then"},
                        Case{"RUS", "Click its menu bar icon to see commands", "Click the TavrelUtil. menu bar icon, then"}}) {
    EXPECT_EQ(UtilityApp::WelcomeSubtitle(c.code), c.welcome) << c.code;
    EXPECT_EQ(UtilityApp::WhatsNewSubtitle(c.code), c.news) << c.code;
  }
}

TEST_F(Notifications, WithoutASubtitleTheBodyIsTheTextAlone) {
  // An empty subtitle must not leave a line break at the start of the body.
  app_.DoNotifications("Title", "", "Body", false);
  EXPECT_EQ(Posted(), (std::vector<std::vector<std::string>>{{"Title", "Body"}}));
}

// The welcome through the desktop's own notification service: a stand-in
// server on a bus of the test's own receives it; a bus without one takes
// nothing, and the post says it was not delivered.
TEST(NotificationsOnTheDesktop, TheWelcomeReachesTheNotificationServerWithItsSummaryAndBody) {
  test_world::World world({.description = "two-displays.json", .drivenClock = true, .plugins = true});
  fw::testing::StandInNotifications desktop;
  fw::testing::StandInStatusArea withoutServer;
  // The skip has to come before the preferences are set, because it returns from the test and
  // nothing below would reset them.
  if (desktop.Address().empty() || withoutServer.Address().empty())
    GTEST_SKIP() << "dbus-daemon could not be started";
  ::Globals::gT3U_Prefs =
      std::make_shared<T3U_Prefs>(UtilityApp::kCompanyName(), UtilityApp::kUtilityFolderName, "news-test.plist");
  // Both start at the opposite of what is expected, so a value that is never assigned fails the
  // test.
  bool delivered = false, deliveredWithout = true;
  {
    UtilityApp app;
    SetRunningApp(&app);
    fw::SetWorkspaceService(fw::detail::MakeRealWorkspaceService(desktop.Address()));
    app.DoNotificationWelcome(false);
    delivered = app.fUserNotificationCenter && app.fUserNotificationCenter->delivered;
    fw::SetWorkspaceService(fw::detail::MakeRealWorkspaceService(withoutServer.Address()));
    app.DoNotificationWelcome(false);
    deliveredWithout = app.fUserNotificationCenter && app.fUserNotificationCenter->delivered;
    SetRunningApp(nullptr);
  }
  fw::SetWorkspaceService(world.ServicesPointer());
  ::Globals::gT3U_Prefs.reset();
  EXPECT_TRUE(delivered);
  EXPECT_FALSE(deliveredWithout);
  const std::vector<fw::testing::NotificationServer::Notification> received = desktop.Server().Received();
  // Two welcomes were posted, but the second went to the other bus, so exactly one may arrive
  // here.
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].summary, "Morvaleen TavrelUtility is available");
  EXPECT_EQ(received[0].body, "Click its menu bar icon to see commands\nTavrel X2 is connected");
  EXPECT_FALSE(received[0].appName.empty());
}

// --- what's new ----------------------------------------------------------------------

const std::string kNewsURL = "https://www.morvaleen.example/news";

std::string Document(const std::string& version, const std::string& expiration, const std::string& url) {
  return "<WhatsNew><ENU><Version>" + version + "</Version><Expiration>" + expiration + "</Expiration><URL>" + url +
         "</URL><Reason>New calibration targets</Reason></ENU></WhatsNew>";
}

// The update server on 127.0.0.1, plain HTTP allowed for it alone.
class WhatsNew : public Notifications {
 protected:
  // The base set-up runs first because the settings file goes into the world's folder. The file
  // stream is a temporary that closes at the end of its statement, so the file is complete before
  // UseFile names it.
  void SetUp() override {
    Notifications::SetUp();
    const std::string file = world_.Folder() + "/settings.json";
    std::ofstream(file) << R"({"updateServer": ")" << server_.Base() << R"("})";
    settings::UseFile(file);
    fw::AllowPlainHTTP(server_.Base());
    // A test that does not call Serve gets a 404, which the check treats as no answer.
    Offline();
    app_.fNSStatusItem = std::make_unique<fw::StatusItem>();
  }
  void TearDown() override {
    // A queued step that is left over means that a dialog the test expected never opened.
    EXPECT_EQ(fw::testing::DropModalSteps(), 0u);
    EXPECT_TRUE(fw::testing::TakeModalErrors().empty());
    fw::ClearPlainHTTPAllowances();
    settings::UseFile("");
    Notifications::TearDown();
  }
  void Serve(const std::string& document) {
    // The same path is scripted as in Offline, so the latest call decides the answer, and it holds
    // for every later request of the test.
    server_.Script(WhatsNewCheck::kDocumentPath, online_test::Answer{200, document});
  }
  void Offline() { server_.Script(WhatsNewCheck::kDocumentPath, online_test::Answer{404, ""}); }
  static std::string Kept(const std::string& key) { return ::Globals::gT3U_Prefs->GetValue(key); }
  // Unlike Posted(), this leaves the transcript as it is, so repeated calls see the earlier
  // addresses again.
  std::vector<std::string> Urls() {
    std::vector<std::string> urls;
    for (const fw::TranscriptEntry& e : world_.Services().Transcript())
      if (e.kind == "url") urls.push_back(e.text);
    return urls;
  }
  online_test::LocalHTTPServer server_;
};

TEST_F(WhatsNew, UnseenNewsGivesTheHintAndLearnMoreOpensItAndMarksItSeen) {
  Serve(Document("2", "12.31.99", kNewsURL));
  app_.DoWhatsNewCheck();
  EXPECT_TRUE(app_.fWhatsNewShow);
  EXPECT_FALSE(app_.fWhatsNewExpired);
  EXPECT_EQ(app_.fNSStatusItem->ToolTip(), "TavrelUtility - Click for What's New information");
  EXPECT_EQ(Kept("WhatsNewVersionCurrent"), "2");
  EXPECT_EQ(Kept("WhatsNewURL"), kNewsURL);
  EXPECT_EQ(Kept("WhatsNewReason"), "New calibration targets");
  // The check worked out its date from its own, slightly earlier fw::Now(), hence the comparison
  // within 5 seconds.
  const std::optional<double> expected = whatsnew::Expiration("12.31.99", fw::Now());
  ASSERT_TRUE(expected);
  EXPECT_NEAR(::Globals::gT3U_Prefs->GetValueDouble("WhatsNewExpiration"), *expected, 5);

  std::string shown;
  // The step must be queued before the dialog is asked for, since ShowModal returns only once the
  // window has been answered.
  fw::testing::QueueModalStep([&shown](fw::Window& w) {
    auto& notice = dynamic_cast<TextPromptWindow&>(w);
    shown = notice.PromptText().Text();
    EXPECT_EQ(notice.OKButton().Caption(), "Learn More");
    EXPECT_TRUE(notice.CancelButton().Visible());
    fw::testing::Click(notice.OKButton());
  });
  // The dialog fetches the notice again before it shows anything, so the document must still be
  // served at this point.
  app_.DoWhatsNewDialog();
  EXPECT_EQ(shown, "New calibration targets");
  EXPECT_EQ(Urls(), std::vector<std::string>{kNewsURL});
  EXPECT_DOUBLE_EQ(::Globals::gT3U_Prefs->GetValueDouble("WhatsNewVersionLastSeen"), 2);
  EXPECT_FALSE(app_.fWhatsNewShow);
  // The next build of the menu reads the state back: the hint is gone.
  app_.DoWhatsNewPrefsCheck();
  // Last seen and current are now both 2, and news needs last seen to be strictly lower.
  EXPECT_FALSE(app_.fWhatsNewShow);
  EXPECT_EQ(app_.fNSStatusItem->ToolTip(), "TavrelUtility");
  // The same version again is never news.
  app_.DoWhatsNewCheck();
  EXPECT_FALSE(app_.fWhatsNewShow);
}

TEST_F(WhatsNew, AnExpiredOrMalformedDateIsNoNewsAndShowsTheExpiredNotice) {
  // A past date, a day that does not exist, a date with a part missing and a plain word. The last
  // three yield no date, so the expiration becomes 0, which lies before any present time.
  for (const char* expiration : {"1.1.20", "2.30.99", "12.99", "soon"}) {
    Serve(Document("3", expiration, kNewsURL));
    app_.fWhatsNewShow = false;
    app_.DoWhatsNewCheck();
    EXPECT_FALSE(app_.fWhatsNewShow) << expiration;
    EXPECT_TRUE(app_.fWhatsNewExpired) << expiration;
  }
  EXPECT_EQ(app_.fNSStatusItem->ToolTip(), "TavrelUtility");
  std::string shown;
  // Starts as true, so the test passes only if the step ran and found the button hidden.
  bool cancelShown = true;
  fw::testing::QueueModalStep([&](fw::Window& w) {
    auto& notice = dynamic_cast<TextPromptWindow&>(w);
    shown = notice.PromptText().Text();
    cancelShown = notice.CancelButton().Visible();
    fw::testing::Click(notice.OKButton());
  });
  app_.DoWhatsNewDialog();
  EXPECT_EQ(shown, DunmorStrings::kWhatsNewExpired());
  EXPECT_FALSE(cancelShown);
  EXPECT_TRUE(Urls().empty());
  // The dialog returns right after an expired notice, before it opens an address or stores the
  // version, so the key still reads as zero.
  EXPECT_EQ(Kept("WhatsNewVersionLastSeen"), "0.0");  // an expired notice is not marked seen
}

TEST_F(WhatsNew, WithTheServerDownAndNoAddressTheMenuSaysSoAndTheCheckIsSilent) {
  app_.DoWhatsNewCheck();  // a 404: nothing stored, nothing shown
  EXPECT_FALSE(app_.fWhatsNewShow);
  EXPECT_EQ(Kept("WhatsNewURL"), "");
  std::string said;
  fw::testing::QueueModalStep([&said](fw::Window& w) {
    auto& alert = dynamic_cast<utility::AlertDialog&>(w);
    said = alert.AlertText.Text();
    fw::testing::Click(alert.OKButton);
  });
  // The check fails and no address was kept from earlier, so the text that allows for a missing
  // connection is chosen.
  app_.DoWhatsNewDialog();
  EXPECT_EQ(said, DunmorStrings::kExtraWhatsNewNothingToShow());
  // The timer's check finds the server down as well: no alert, no
  // notification, no hint.
  const size_t asked = server_.Requests().size();
  Posted();
  app_.fWhatsNewTimer = std::make_unique<utility::WhatsNewTimer>();
  // The wait is counted in ticks, 60 to the second: 16 s, just past the timer's first run at 15 s.
  fw::AllowEventsFor(16 * 60);
  EXPECT_EQ(server_.Requests().size(), asked + 1);
  EXPECT_TRUE(Posted().empty());
  EXPECT_FALSE(app_.fWhatsNewShow);
  EXPECT_EQ(app_.fNSStatusItem->ToolTip().find("What's New"), std::string::npos);
}

// The server answers, but with no web address (none, or not http or https):
// nothing to show, and no word of the connection.
TEST_F(WhatsNew, AnAnswerWithoutAWebAddressSaysThereIsNothingToShow) {
  // The first two addresses are dropped for their scheme, so all three cases reach the dialog as
  // an answer with an empty address.
  for (const char* url : {"file:///etc/passwd", "ftp://www.morvaleen.example/news", ""}) {
    Serve(Document("2", "12.31.99", url));
    std::string said;
    fw::testing::QueueModalStep([&said](fw::Window& w) {
      auto& alert = dynamic_cast<utility::AlertDialog&>(w);
      said = alert.AlertText.Text();
      fw::testing::Click(alert.OKButton);
    });
    app_.DoWhatsNewDialog();
    EXPECT_EQ(said, "There isn't any What's New information to show.") << url;
    EXPECT_TRUE(Urls().empty()) << url;
  }
}

TEST_F(WhatsNew, TheTimerChecksAfter15SecondsThenEvery12HoursAndWaitsForTheProfileManager) {
  constexpr int64_t kTicksPerSecond = 60;
  Serve(Document("2", "12.31.99", kNewsURL));
  app_.fWhatsNewTimer = std::make_unique<utility::WhatsNewTimer>();
  fw::AllowEventsFor(14 * kTicksPerSecond);
  EXPECT_EQ(server_.Requests().size(), 0u);
  EXPECT_TRUE(Posted().empty());
  fw::AllowEventsFor(2 * kTicksPerSecond);
  EXPECT_EQ(server_.Requests().size(), 1u);
  const std::vector<std::vector<std::string>> news = {
      {"Morvaleen Tavrel X2 has news!", "Click the TavrelUtility menu bar icon, then\nuse What's New to find out more."}};
  EXPECT_EQ(Posted(), news);
  EXPECT_EQ(app_.fNSStatusItem->ToolTip(), "TavrelUtility - Click for What's New information");
  // The run ended with Start(-1), which stands for the 12-hour period.
  EXPECT_EQ(app_.fWhatsNewTimer->Period(), utility::WhatsNewTimer::kPeriodMs);

  // The timer was started again at 15 s, so its next run is due at 43215 s. This wait goes from 16
  // s to 43156 s, and the next one to 43276 s.
  fw::AllowEventsFor((12 * 3600 - 60) * kTicksPerSecond);  // none in between
  EXPECT_EQ(server_.Requests().size(), 1u);
  fw::AllowEventsFor(120 * kTicksPerSecond);
  EXPECT_EQ(server_.Requests().size(), 2u);
  EXPECT_EQ(Posted(), news);  // still unseen: posted again

  // The profile manager open: a minute later again, no fetch meanwhile.
  app_.fDoingProfileManagement = true;
  // The run due at 86415 s is put off to 86475 s and, with the manager still open, again to 86535
  // s. The clock stops at 86477 s, between the two.
  fw::AllowEventsFor((12 * 3600 + 1) * kTicksPerSecond);
  EXPECT_EQ(server_.Requests().size(), 2u);
  EXPECT_EQ(app_.fWhatsNewTimer->Period(), utility::WhatsNewTimer::kRetryMs);
  app_.fDoingProfileManagement = false;
  // Reaches 86538 s, just past the second retry, which now fetches.
  fw::AllowEventsFor(61 * kTicksPerSecond);
  EXPECT_EQ(server_.Requests().size(), 3u);

  // Seen: the next runs post nothing.
  app_.fWhatsNewVersionLastSeen = 2;
  // Discards the news posted by the third check, which ran while the version was still unseen.
  Posted();
  fw::AllowEventsFor((12 * 3600 + 1) * kTicksPerSecond);
  // The fetch goes on every 12 hours even when the news has been seen; only the post is left out.
  EXPECT_EQ(server_.Requests().size(), 4u);
  EXPECT_TRUE(Posted().empty());
}

}  // namespace
