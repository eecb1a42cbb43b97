// The world of the dialog tests: the test world (test_world/world.h) on two
// virtual displays (the main one 1920 × 1080 at the origin, a second one
// 1280 × 800 right of it) with English and a translations folder of its own,
// the main application's start-up of the plugin objects (preferences,
// display list, current display), and an application object answering the
// classic colours and icon.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fw/services.h"
#include "fw/window.h"
#include "globals/AppInterface.h"
#include "test_world/world.h"

namespace dialogs_test {

constexpr uint32_t kMainDisplay = 1;    // 0, 0, 1920 × 1080
constexpr uint32_t kSecondDisplay = 2;  // 1920, 0, 1280 × 800

// The application object of the dialog tests: the classic colours (the
// interface's defaults) and the program icon of the installed resources.
class FakeApp : public AppInterface {
 public:
  std::optional<fw::FolderItem> HelpFolder() const override { return std::nullopt; }
  fw::Window* MainAppWindow() const override { return nullptr; }
  void Quit(int) override {}
  fw::Picture GetTavrelIcon() const override;
  void DoBeep() override {}
};

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Makes the display with this id the current one (Globals::gGamma).
  static void MakeCurrentDisplay(uint32_t id);
  // The main preference file's text value of a key ("" when absent).
  static std::string Pref(const std::string& key);
  // Lets events run until `done` or the driven clock has moved `ms` on.
  static void RunFor(int64_t ms);
  // Runs the application in this language with these translations (key →
  // text); every test starts in English without translations.
  void UseTranslations(const std::string& language, const std::vector<std::pair<std::string, std::string>>& texts);
  // More keys of the test's sim description ("colorimeters", "room"), as
  // JSON members; none by default.
  virtual std::string DescriptionExtras() const { return ""; }
  // The "displays" member of the description: by default the two displays
  // above.
  virtual std::string Displays() const;
  // Writes a PNG of the window into the test's output folder (kept for
  // looking at) and answers its path.
  std::string Grab(fw::Window& window, const std::string& name);

  std::string dir_;
  FakeApp fakeApp_;
  std::shared_ptr<fw::ScriptedServices> services_;
  std::unique_ptr<test_world::World> world_;
};

}  // namespace dialogs_test
