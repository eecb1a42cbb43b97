// The utility's notifications: the welcome with the colorimeter's state and
// its preference, the news, the language rules, each post through the
// desktop's notification service (scripted). On two virtual displays with a
// virtual colorimeter.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fw/services.h"
#include "globals/Globals.h"
#include "prefs/T3U_Prefs.h"
#include "sim/usb_device.h"
#include "test_world/world.h"
#include "utility/UtilityApp.h"

namespace {

using utility::UtilityApp;

class Notifications : public ::testing::Test {
 protected:
  void SetUp() override {
    ::Globals::gT3U_Prefs = std::make_shared<T3U_Prefs>(UtilityApp::kCompanyName(), UtilityApp::kUtilityFolderName,
                                                        "news-test.plist");
    SetRunningApp(&app_);
    world_.Services().ClearTranscript();
  }
  void TearDown() override {
    SetRunningApp(nullptr);
    ::Globals::gT3U_Prefs.reset();
  }
  // The notifications posted since the last call: title, then body.
  std::vector<std::vector<std::string>> Posted() {
    std::vector<std::vector<std::string>> posted;
    for (const fw::TranscriptEntry& e : world_.Services().Transcript())
      if (e.kind == "notification") posted.push_back({e.text, e.details.empty() ? "" : e.details[0]});
    world_.Services().ClearTranscript();
    return posted;
  }
  test_world::World world_{{.description = "two-displays.json", .drivenClock = true, .plugins = true}};
  UtilityApp app_;
};

TEST_F(Notifications, TheWelcomeSaysWhetherTheColorimeterIsConnected) {
  app_.DoNotificationWelcome(false);
  EXPECT_EQ(Posted(), (std::vector<std::vector<std::string>>{
                          {"Morvaleen TavrelUtility is available",
                           "Click its menu bar icon to see commands\nTavrel X2 is connected"}}));
  ASSERT_TRUE(app_.fUserNotificationCenter);
  EXPECT_FALSE(app_.fUserNotificationCenter->notification.hasActionButton);
  EXPECT_TRUE(app_.fUserNotificationCenter->delivered);
  EXPECT_FALSE(app_.fMutexBusyEntered);  // the colorimeter's lock was given back

  const std::vector<std::shared_ptr<sim::UsbDevice>> devices = sim::ConnectedUsbDevices();
  ASSERT_FALSE(devices.empty());
  for (const auto& d : devices) sim::UnplugUsbDevice(d);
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
  EXPECT_FALSE(app_.fUserNotificationCenter);
  app_.DoNotificationWhatsNew(false);
  EXPECT_EQ(Posted(), (std::vector<std::vector<std::string>>{
                          {"Morvaleen Tavrel X2 has news!",
                           "Click the TavrelUtility menu bar icon, then\nuse What's New to find out more."}}));
  ::Globals::gT3U_Prefs->SetValue("NotificationsOnStartup", "True", true);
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
  for (const Case& c : {Case{"ENU", "Click its menu bar icon to see commands", "Click the TavrelUtility menu bar icon, then"},
                        Case{"ITA", "Click its menu icon to see commands", "Click the TavrelUtility menu bar icon, then"},
                        Case{"RUS", "Click its menu bar icon to see commands", "Click the TavrelUtil. menu bar icon, then"}}) {
    EXPECT_EQ(UtilityApp::WelcomeSubtitle(c.code), c.welcome) << c.code;
    EXPECT_EQ(UtilityApp::WhatsNewSubtitle(c.code), c.news) << c.code;
  }
}

TEST_F(Notifications, WithoutASubtitleTheBodyIsTheTextAlone) {
  app_.DoNotifications("Title", "", "Body", false);
  EXPECT_EQ(Posted(), (std::vector<std::vector<std::string>>{{"Title", "Body"}}));
}

}  // namespace
