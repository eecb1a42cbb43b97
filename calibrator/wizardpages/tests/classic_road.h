// Helpers of the walks through the classic wizard (classic_road_tests): the
// application started as in production on a virtual display and
// colorimeter, with a fresh configuration and data folder, its quit
// recorded; the wizard window and the pages it has shown, from the sheet's
// status-bar log; presses as a user makes them, on the pages and in the
// measuring windows; pictures of the pages.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "app/App.h"
#include "fw/controls.h"
#include "fw/window.h"
#include "mainwindow/AppDialog.h"
#include "sim/sim.h"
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
  WizardSheet& sheet() { return wizard_->PagePanel1(); }
  int64_t Page() const { return wizard_->PagePanel1().CurrentIndex(); }
  // The pages shown since the last call.
  std::vector<int64_t> TakePages();

  // Saves the new profile on the profile name page as a user does: the
  // name typed into the page's name field, then its Save button.
  void SaveProfileAs(const std::string& name);

  // The current page as its class; a failure when it is another.
  template <class P>
  P& On() {
    auto* page = dynamic_cast<P*>(sheet().CurrentPage());
    EXPECT_NE(page, nullptr) << "page " << Page();
    return *page;
  }

  // A press of the wizard's Next (Back) button as a user makes it.
  void Next();
  void Back();
  // Next, the page shown afterwards being `expected`; a picture of it.
  void NextTo(int64_t expected);

  // The user sets the controls of the virtual display `display`.
  static void SetControls(uint32_t display, const std::function<void(sim::Controls&)>& change);
  // The pre-calibration window: the user turns the first display's green
  // and blue gains up a little every few readings until the window shows
  // the band, then Continue.
  static void AdjustTheGains(fw::Window& w);
  // A measuring window run to its end, Continue whenever it waits, then
  // Finish.
  template <class W>
  static void MeasureToFinish(fw::Window& w) {
    auto* window = dynamic_cast<W*>(&w);
    ASSERT_NE(window, nullptr) << typeid(W).name();
    for (int i = 0; i < 8000 && !window->Ended(); ++i) {
      Wait(6);
      if (!window->Ended() && !window->TimerRunning() && window->ID_Continue().Visible() &&
          window->ID_Continue().Enabled())
        window->ID_Continue().Press();
    }
    ASSERT_TRUE(window->IsCompleted());
    ASSERT_EQ(window->ID_Cancel().Caption(), "Finish");
    window->ID_Cancel().Press();
  }
  // Lets the driven clock run `ticks` sixtieths of a second with events.
  static void Wait(int64_t ticks);
  // Events and a window manager's answers, in real time, until `done`
  // (within `seconds`): whether it held.
  static bool Until(const std::function<bool()>& done, double seconds = 10);
  // A picture of the wizard window when TAVREL_CLASSIC_ROAD_GRABS names a
  // folder; reports any modal window left unanswered.
  void Grab(const std::string& name);

  std::string ConfigFolder() const;
  std::string DataFolder() const;
  // The user's profile folder, and the profile assigned to a display ("" when none).
  std::string ProfileFolder() const { return DataFolder() + "/icc"; }
  static std::string AssignedProfile(uint32_t display);
  // The display types (modes) the virtual colorimeter was asked to read in,
  // in order, from the transcript of the description's USB trace.
  static std::vector<int> ColorimeterModes();

  std::unique_ptr<test_world::World> world_;
  std::unique_ptr<RecordingApp> app_;
  std::shared_ptr<AppDialog> wizard_;
  std::vector<int64_t> pages_;
  int grabs_ = 0;
};

}  // namespace classic_road
