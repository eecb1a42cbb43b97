// Helpers of the walks through the classic wizard (classic_road_tests): the
// application started as in production on a virtual display and
// colorimeter, with a fresh configuration and data folder, its quit
// recorded; the wizard window and the pages it has shown, from the sheet's
// status-bar log; presses as a user makes them; pictures of the pages.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/App.h"
#include "fw/controls.h"
#include "mainwindow/AppDialog.h"
#include "test_world/world.h"

namespace classic_road {

// The application object of the walks: its quit is recorded, the test
// program's application goes on.
class RecordingApp : public App {
 public:
  std::vector<int> quitCodes;
  void QuitFramework(int exitCode) override { quitCodes.push_back(exitCode); }
};

// The first control of the class below the host (in containers too) that
// is shown and passes `test`; null when there is none.
fw::Control* FindShown(fw::ControlHost& host, const std::function<bool(fw::Control&)>& test);
template <class T>
T* FindShown(fw::ControlHost& host, const std::function<bool(T&)>& test = [](T&) { return true; }) {
  return dynamic_cast<T*>(FindShown(host, [&test](fw::Control& c) {
    auto* typed = dynamic_cast<T*>(&c);
    return typed && test(*typed);
  }));
}

class ClassicRoad : public ::testing::Test {
 protected:
  // The virtual hardware of the walk (a sim description's text).
  virtual std::string Description() const;
  void SetUp() override;
  void TearDown() override;

  // The application started as the program starts it (again, after a
  // quit: a new run on the same configuration and data).
  void StartApplication();
  // The wizard as the application shows it for "Calibration Assistant";
  // from then on every page it shows is logged.
  AppDialog& ShowWizard();
  AppDialog& wizard() { return *wizard_; }
  WizardSheet& sheet() { return wizard_->PagePanel1; }
  int64_t Page() const { return wizard_->PagePanel1.CurrentIndex(); }
  // The pages shown since the last call.
  std::vector<int64_t> TakePages();

  // Saves the new profile on the profile name page as a user does: the
  // name typed into the page's name field, then its Save button.
  void SaveProfileAs(const std::string& name);

  // A press of the wizard's Next (Back) button as a user makes it.
  void Next();
  void Back();
  // Lets the driven clock run `ticks` sixtieths of a second with events.
  static void Wait(int64_t ticks);
  // A picture of the wizard window when TAVREL_CLASSIC_ROAD_GRABS names a
  // folder; reports any modal window left unanswered.
  void Grab(const std::string& name);

  std::string ConfigFolder() const;
  std::string DataFolder() const;

  std::unique_ptr<test_world::World> world_;
  std::unique_ptr<RecordingApp> app_;
  std::shared_ptr<AppDialog> wizard_;
  std::vector<int64_t> pages_;
};

}  // namespace classic_road
