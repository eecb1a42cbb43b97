// The pages around the classic wizard's measuring: the sensor placement page
// (1) with its blinking, backlight line and notices, the reading log it
// keeps, the profile name page (2) with its save panel, and the profile
// created page (46). In the sheet with the real routing, on the driven clock
// and temporary folders, with the application object running.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "colorsync/folders.h"
#include "colorsync/icc.h"
#include "dialogs/OKCancelDialog.h"
#include "displayinfo/DisplayInfo.h"
#include "fw/clock.h"
#include "fw/events.h"
#include "fw/locale_testing.h"
#include "fw/ui_testing.h"
#include "globals/ClassicColours.h"
#include "globals/DisplayErrorDial.h"
#include "globals/Globals.h"
#include "globals/PluginClasses.h"
#include "icc/ICCSupport.h"
#include "mainwindow/AppDialog.h"
#include "measuring/ombrixCalibrateDialog.h"
#include "prefs/T3U_Prefs.h"
#include "prefs/XmlPreferences.h"
#include "sim/sim.h"
#include "wizard_env.h"
#include "wizardframe/PageState.h"
#include "wizardpages/CAL_PlaceSensor.h"
#include "wizardpages/CAL_ProfileCreated.h"
#include "wizardpages/CAL_ProfileName.h"
#include "wizardpages/RegisterPages.h"

namespace {

namespace fs = std::filesystem;
using plugins::LumtraProperty;
using wizard_test::WizardTest;

// Reads byte for byte, so line ends are compared as written. A file that cannot be opened gives an
// empty string.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Lets the program run for this many milliseconds of the fw clock, handling events on the way. The
// last call deals with what fell due right at the end.
void RunFor(int64_t ms) {
  const int64_t end = fw::Microseconds() + ms * 1000;
  while (fw::Microseconds() < end) fw::AllowEventsFor(1);
  fw::testing::ProcessEvents();
}

// Unlike a plain page test, this one runs the real application object beside the test's own shell.
// A test calls Open() itself, so it can prepare preferences and the display record first.
class CalibrationPagesTest : public WizardTest {
 protected:
  bool Translations() const override { return true; }
  void SetUp() override {
    WizardTest::SetUp();
    wizardpages::RegisterPages();
    mainApp_ = std::make_unique<App>();
    mainApp_->IndexBacklightPopupsInit();
    // The application object answers for the backlight codes and the save;
    // the test's shell for the one-click flags.
    SetRunningShell(&shell_);
    Globals::gT3U_Prefs = std::make_shared<T3U_Prefs>("Morvaleen", "TavrelUtility", "Preferences.xml");
  }
  void TearDown() override {
    // Only a test that uses the real main window leaves one open. It is closed while the
    // application and the preferences still exist.
    if (auto open = fw::detail::FindOpenWindow(typeid(AppDialog))) open->Close();
    fw::testing::ProcessEvents();
    Globals::gT3U_Prefs.reset();
    // The base's application object becomes the running one again before the real one is
    // destroyed, so the running application is never an object that is gone.
    SetRunningApp(&app_);
    mainApp_.reset();
    PageTest_TearDown();
  }
  void PageTest_TearDown() { WizardTest::TearDown(); }

  WizardSheet& sheet() { return wizard_->sheet; }
  // Needs Open() first, as the sheet belongs to the wizard window. Can be called again to activate
  // the page anew.
  template <class Page>
  Page& Enter(int64_t index) {
    sheet().SetValue(index);
    auto* page = dynamic_cast<Page*>(sheet().CurrentPage());
    EXPECT_NE(page, nullptr) << "page " << index;
    page->OnSetActive();
    return *page;
  }

  std::unique_ptr<App> mainApp_;
};

// ---------------------------------------------------------------- page 1

using PlaceSensorPage = CalibrationPagesTest;

// Records each change of the picture with its time, and then checks the number, the rhythm and the
// last picture together.
TEST_F(PlaceSensorPage, BlinksFourTimesASecondApartAndEndsOnTheArrows) {
  Open();
  auto& page = Enter<CAL_PlaceSensor>(1);
  ASSERT_FALSE(page.mPlaceSensor.IsNil());
  ASSERT_FALSE(page.mPlaceSensorArrows.IsNil());
  // If both pictures were the same object, the loop below could not see a change.
  ASSERT_FALSE(page.mPlaceSensor.SameObject(page.mPlaceSensorArrows));
  EXPECT_TRUE(page.PlaceTavrelCanvas().Backdrop().SameObject(page.mPlaceSensor));
  const int64_t start = fw::Microseconds();
  std::vector<std::pair<int64_t, bool>> changes;  // ms after activation, arrows shown
  fw::Picture shown = page.PlaceTavrelCanvas().Backdrop();
  // Seven seconds, two more than the last expected change, so that a step too many would also be
  // recorded.
  while (fw::Microseconds() - start < 7'000'000) {
    fw::AllowEventsFor(1);
    if (!page.PlaceTavrelCanvas().Backdrop().SameObject(shown)) {
      shown = page.PlaceTavrelCanvas().Backdrop();
      changes.emplace_back((fw::Microseconds() - start) / 1000, shown.SameObject(page.mPlaceSensorArrows));
    }
  }
  // Arrows, plain, arrows, plain; the fifth step ends the animation on the
  // arrows picture.
  ASSERT_EQ(changes.size(), 5u);
  for (size_t i = 0; i < changes.size(); ++i) {
    // The changes are due at 1000, 2000 and so on up to 5000 ms, with 100 ms to spare. Those with
    // an even index show the arrows.
    EXPECT_NEAR(changes[i].first, 1000 * static_cast<int64_t>(i + 1), 100) << i;
    EXPECT_EQ(changes[i].second, i % 2 == 0) << i;
  }
  // The closing fifth step is not counted as a blink, and the timer is released.
  EXPECT_EQ(page.mBlinkCount, 4);
  EXPECT_EQ(page.mTimer, nullptr);
  EXPECT_TRUE(page.PlaceTavrelCanvas().Backdrop().SameObject(page.mPlaceSensorArrows));
  EXPECT_TRUE(page.Message1().Visible());
}

TEST_F(PlaceSensorPage, NextAndBackStopTheBlinkingAtOnceHelpDoesNot) {
  Open();
  auto& page = Enter<CAL_PlaceSensor>(1);
  bool handled = false;
  page.OnButtonClick(handled, Enums::ButtonClickType::Help);
  EXPECT_NE(page.mTimer, nullptr);
  // The first step falls due after 1000 ms, so exactly one blink is counted, and Help has not
  // stopped the timer.
  RunFor(1100);
  EXPECT_EQ(page.mBlinkCount, 1);
  page.OnSetActive();  // a new activation starts afresh
  EXPECT_EQ(page.mBlinkCount, 0);
  EXPECT_TRUE(page.PlaceTavrelCanvas().Backdrop().SameObject(page.mPlaceSensor));
  for (Enums::ButtonClickType stop : {Enums::ButtonClickType::Next, Enums::ButtonClickType::Back}) {
    // Each button needs a running animation to stop, and the one before has just ended it.
    page.OnSetActive();
    page.OnButtonClick(handled, stop);
    // The flag stays false: stopping the animation does not hold back the button's own effect.
    EXPECT_FALSE(handled);
    EXPECT_EQ(page.mTimer, nullptr);
    EXPECT_TRUE(page.PlaceTavrelCanvas().Backdrop().SameObject(page.mPlaceSensorArrows));
    // Long enough for two more steps, which would change the picture if the timer were still
    // alive.
    RunFor(2500);
    EXPECT_TRUE(page.PlaceTavrelCanvas().Backdrop().SameObject(page.mPlaceSensorArrows));
  }
}

TEST_F(PlaceSensorPage, TheThirtySecondCapEndsADelayedAnimationWithoutAChange) {
  Open();
  auto& page = Enter<CAL_PlaceSensor>(1);
  // The first step falls due only after the cap.
  page.StartBlinking(CAL_PlaceSensor::kBlinkDurationMs, 31000);
  page.PlaceTavrelCanvas().SetBackdrop(page.mPlaceSensor);
  // The cap of 30 seconds has passed at this point, but the timer still exists, because nothing
  // happens between its steps.
  RunFor(30500);
  EXPECT_NE(page.mTimer, nullptr);
  // At 31 seconds the first step comes, finds the cap exceeded and ends the animation. The count
  // stays 0, as that step does not blink.
  RunFor(1000);
  EXPECT_EQ(page.mTimer, nullptr);
  EXPECT_EQ(page.mBlinkCount, 0);
}

// Codes 4 to 6 share one name, and the codes on both sides of the range, -1 and 7, show the same
// text as code 2.
TEST_F(PlaceSensorPage, TheBacklightLineNamesTheRecordsBacklight) {
  const struct {
    const char* code;
    const char* shown;
  } kCases[] = {{"-1", "Wide LED"}, {"0", "General"},
                {"1", "Standard LED"}, {"2", "Wide LED"},
                {"3", "GB LED"}, {"4", "High Brightness Mode"},
                {"5", "High Brightness Mode"}, {"6", "High Brightness Mode"},
                {"7", "Wide LED"}};
  Open();
  auto& page = Enter<CAL_PlaceSensor>(1);
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.code);
    DisplayInfo::SetValue(Globals::gGamma, "Backlight", c.code);
    // The record is read again on each activation, so one open page can serve for the whole table.
    page.OnSetActive();
    EXPECT_TRUE(page.m_DisplayTech().Visible());
    EXPECT_EQ(page.m_DisplayTech().Text(), std::string("Backlight: ") + c.shown);
  }
}

// Track 1 and luminance mode 1 would bring notices on another display, as the notice cases further
// down show. That none appears must therefore come from the monitor type 2.
TEST_F(PlaceSensorPage, AProjectorGetsItsSetUpPictureAndNoBlinkingNorNotice) {
  Globals::gGamma.SetMonitorType(2);
  Globals::gGamma.Set(LumtraProperty::mLuminanceMode, 1);
  Open();
  WizardSheetShared::mTrack = 1;
  auto& page = Enter<CAL_PlaceSensor>(1);
  EXPECT_FALSE(page.PlaceTavrelCanvas().Visible());
  EXPECT_FALSE(page.Message().Visible());
  EXPECT_TRUE(page.PlaceProjectorCanvas().Visible());
  EXPECT_EQ(page.PlaceProjectorCanvas().Left(), 240);
  EXPECT_EQ(page.PlaceProjectorCanvas().Top(), 182);
  EXPECT_FALSE(page.PlaceProjectorCanvas().Backdrop().IsNil());
  EXPECT_EQ(page.mTimer, nullptr);
  // Twice the quarter second a notice waits, so one that was planned would have opened by now.
  RunFor(500);
  EXPECT_EQ(fw::testing::DropModalSteps(), 0u);
  EXPECT_TRUE(fw::testing::TakeModalErrors().empty());
}

// One combination of wizard track and calibration settings, with the "don't show again"
// preferences that are already set. The keys name the notices expected; an empty list means none
// may appear.
struct NoticeCase {
  const char* name;
  int64_t track;
  int64_t luminanceMode, ambient;
  bool matchingOff, brightnessOff;
  std::vector<std::string> keys;  // the boxes, in order
};

// GoogleTest finds this by its name and uses it to print a failing case by its title instead of
// the raw bytes of the struct.
void PrintTo(const NoticeCase& c, std::ostream* os) { *os << c.name; }

class PlaceSensorNotices : public PlaceSensorPage, public ::testing::WithParamInterface<NoticeCase> {};

TEST_P(PlaceSensorNotices, ComeAQuarterSecondAfterTheActivationOneAfterTheOtherInOrder) {
  const NoticeCase& c = GetParam();
  Globals::gGamma.Set(LumtraProperty::mLuminanceMode, c.luminanceMode);
  Globals::gGamma.Set(LumtraProperty::mAmbientLight, c.ambient);
  // Set before the page is entered, as a user's earlier choice would be.
  if (c.matchingOff) Globals::gNewPrefs->SetValue("dontShowAgain_CorvasyncCalibrateAll", true);
  if (c.brightnessOff) Globals::gNewPrefs->SetValue("dontShowAgain_WaitToAdjustBrightness", true);
  Open();
  WizardSheetShared::mTrack = c.track;
  std::vector<std::string> keys;
  std::vector<int64_t> at;
  std::vector<size_t> waiting;  // the notices still to come while each one was up
  const int64_t start = fw::Microseconds();
  for (size_t i = 0; i < c.keys.size(); ++i) {
    // One step waits for each expected notice. The steps write to local variables by reference,
    // which works because they run inside RunFor, before the test body ends.
    fw::testing::QueueModalStep([&](fw::Window& w) {
      auto& box = dynamic_cast<OKCancelDialog&>(w);
      keys.push_back(box.mDontShowAgainIndex);
      at.push_back((fw::Microseconds() - start) / 1000);
      EXPECT_FALSE(box.m_Cancel().Visible());
      // The box stays open for a second while events go on, which gives a second notice the chance
      // to open too early.
      RunFor(1000);  // the user reads it
      // The number of steps left shows which notice this is: with two expected, 1 is noted in the
      // first box and 0 in the second.
      waiting.push_back(fw::testing::PendingModalSteps());
      box.m_OK().Press();
    });
  }
  Enter<CAL_PlaceSensor>(1);
  // The activation itself must return without a box; the notices come from a delay that RunFor
  // lets pass.
  EXPECT_TRUE(keys.empty()) << "nothing shows before the page is up";
  // 600 ms cover the quarter second before the first notice and some slack, and each box adds the
  // second it is held open. Two boxes give 2600 ms.
  RunFor(600 + 1000 * static_cast<int64_t>(c.keys.size()));
  EXPECT_EQ(keys, c.keys);
  for (int64_t ms : at) EXPECT_GE(ms, 250);
  // One at a time: the second opens only when the first has closed.
  std::vector<size_t> oneAtATime;
  // Counts down from the number of boxes minus one: two boxes give 1, 0, and with no boxes the
  // list stays empty.
  for (size_t i = c.keys.size(); i-- > 0;) oneAtATime.push_back(i);
  EXPECT_EQ(waiting, oneAtATime);
  // A step left over would mean that an expected notice did not open.
  EXPECT_EQ(fw::testing::DropModalSteps(), 0u);
  EXPECT_TRUE(fw::testing::TakeModalErrors().empty());
}

const char* const kMatching = "dontShowAgain_CorvasyncCalibrateAll";
const char* const kBrightness = "dontShowAgain_WaitToAdjustBrightness";

// Track 1 brings the matching notice. The brightness notice comes with luminance mode 1 or with
// ambient value 2, but track 5 shows neither although both are set. Each preference removes its
// own notice and leaves the other.
INSTANTIATE_TEST_SUITE_P(
    PlaceSensorPage, PlaceSensorNotices,
    ::testing::Values(NoticeCase{"MatchingMeasured", 1, 1, 1, false, false, {kMatching, kBrightness}},
                      NoticeCase{"MatchingOff", 1, 1, 1, true, false, {kBrightness}},
                      NoticeCase{"BrightnessOff", 1, 1, 1, false, true, {kMatching}},
                      NoticeCase{"NormalSwitching", 0, 0, 2, false, false, {kBrightness}},
                      NoticeCase{"CheckTrack", 5, 1, 2, false, false, {}},
                      NoticeCase{"NormalVisual", 0, 0, 1, false, false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// In one-click mode the full calibration flag becomes the opposite of the recalibration flag. It
// is set to the other value before the first entry, so that the write can be seen.
TEST_F(PlaceSensorPage, AOneClickRunSetsTheFullCalibrationFlag) {
  Open();
  shell_.tapwise = true;
  shell_.tapwiseRecal = true;
  Globals::gFullCalibration = true;
  Enter<CAL_PlaceSensor>(1);
  EXPECT_FALSE(Globals::gFullCalibration);
  shell_.tapwiseRecal = false;
  Enter<CAL_PlaceSensor>(1);
  EXPECT_TRUE(Globals::gFullCalibration);
  // Outside one-click mode the flag is left alone.
  shell_.tapwise = false;
  // With one-click mode off, the recalibration flag is still false and would have turned this to
  // true, so a value that stays false shows nothing was written.
  Globals::gFullCalibration = false;
  Enter<CAL_PlaceSensor>(1);
  EXPECT_FALSE(Globals::gFullCalibration);
}

// Uses the real main window instead of the test's, since the moving back happens in its own moved
// event. TearDown closes it.
TEST_F(PlaceSensorPage, TheWizardComesBackToTheDisplayAfterADrag) {
  std::shared_ptr<AppDialog> wizard = AppDialog::Instance();
  wizard->Show();
  wizard->PagePanel1().SetValue(1);
  wizard->PagePanel1().CurrentPage()->OnSetActive();
  // Taken after page 1 has become active, so it is the place this page gives the window.
  const fw::Rect placed = wizard->Bounds();
  wizard->SetLeft(placed.left + 137);
  wizard->SetTop(placed.top + 41);
  // The event is raised by hand after both coordinates are set, standing for the end of a drag.
  wizard->DoMovedEvent();
  EXPECT_EQ(wizard->Bounds(), placed);
  // Another page stays where the user put it.
  wizard->PagePanel1().SetValue(2);
  wizard->SetLeft(placed.left + 137);
  wizard->DoMovedEvent();
  EXPECT_EQ(wizard->Left(), placed.left + 137);
}

// ---------------------------------------------------------------- the log

class ReadingLog : public CalibrationPagesTest {
 protected:
  // Takes the folder and file name from the measuring dialog's own definitions, so the tests look
  // where the log is written.
  static std::string LogPath() {
    return ombrixCalibrateDialog::UncorrectedDataFolder().Child(ombrixCalibrateDialog::kUncorrectedDataFile).Path();
  }
  // Stands in for a display's ramp. The reader is called twice: without a buffer it reports how
  // many readings there are, and with one it fills them in. A secondCount other than -2 makes the
  // second call report a different number, as a ramp that changed in between would.
  static CAL_PlaceSensor::RampReader Ramp(std::vector<plugins::XYZColor> readings, int32_t secondCount = -2) {
    return [readings, secondCount](int32_t& count, int32_t& time, plugins::XYZColor* ramp) {
      time = 7;
      if (!ramp) {
        count = static_cast<int32_t>(readings.size());
        return;
      }
      count = secondCount == -2 ? static_cast<int32_t>(readings.size()) : secondCount;
      // Stops at the shorter of the readings and the reported count.
      for (size_t i = 0; i < readings.size() && i < static_cast<size_t>(count); ++i) ramp[i] = readings[i];
    };
  }
};

TEST_F(ReadingLog, FourDecimalsWithAPointInEveryLocale) {
  // German writes a decimal comma, which would run into the commas that separate the values.
  ASSERT_TRUE(fw::testing::UseGermanLocale(world().Folder() + "/locale"));
  const std::string text = CAL_PlaceSensor::XYZ2Str({12.3456789, 100, 0.5});
  const std::string negative = CAL_PlaceSensor::XYZ2Str({-1.25, 0, 3});
  EXPECT_TRUE(CAL_PlaceSensor::LogRamp(Ramp({{1, 2, 3}, {0.12345, 9.5, 1000}})));
  // The locale is put back before the texts are compared, so it does not stay on for the tests
  // that follow.
  fw::testing::RestoreLocale();
  EXPECT_EQ(text, "12.3457,100.0000,0.5000");
  EXPECT_EQ(negative, "-1.2500,0.0000,3.0000");
  // One ramp is one line: the word "profile" and then three numbers per reading, so two readings
  // give six. 0.12345 is rounded to 0.1235.
  EXPECT_EQ(ReadAll(LogPath()), "profile,1.0000,2.0000,3.0000,0.1235,9.5000,1000.0000\n");
}

TEST_F(ReadingLog, AppendsALinePerCallUnderTheDataHome) {
  const std::string dataHome = std::getenv("XDG_DATA_HOME");
  // A search from the end that may start at position 0 at the latest finds only a prefix, so the
  // result 0 means the path begins with this folder.
  ASSERT_EQ(LogPath().rfind(dataHome + "/Morvaleen/", 0), 0u) << LogPath();
  // The folder does not exist yet, so the first write also has to create it.
  ASSERT_FALSE(fs::exists(fs::path(LogPath()).parent_path()));
  // A ramp without readings still counts as a call and leaves a line with just the word.
  EXPECT_TRUE(CAL_PlaceSensor::LogRamp(Ramp({})));
  EXPECT_TRUE(CAL_PlaceSensor::LogRamp(Ramp({{4, 5, 6}})));
  EXPECT_EQ(ReadAll(LogPath()), "profile\nprofile,4.0000,5.0000,6.0000\n");
  // A display object without a ramp writes nothing.
  CAL_PlaceSensor::LogReading(Globals::gGamma);
  EXPECT_EQ(ReadAll(LogPath()), "profile\nprofile,4.0000,5.0000,6.0000\n");
  EXPECT_TRUE(world().Messages().empty());
}

TEST_F(ReadingLog, RefusesACountOverTheBoundOrOneThatGrew) {
  const CAL_PlaceSensor::RampReader huge = [](int32_t& count, int32_t&, plugins::XYZColor* ramp) {
    // Too large by one. The refusal has to come after the first call, before a buffer of that size
    // is made.
    count = CAL_PlaceSensor::kMaxLoggedReadings + 1;
    EXPECT_EQ(ramp, nullptr) << "no buffer is handed out for a refused count";
  };
  EXPECT_FALSE(CAL_PlaceSensor::LogRamp(huge));
  // The first call reports one reading and the second two. The buffer was made for one, so the
  // larger count must be refused.
  EXPECT_FALSE(CAL_PlaceSensor::LogRamp(Ramp({{1, 1, 1}}, 2)));
  EXPECT_FALSE(fs::exists(LogPath()));
  // At the bound a ramp is still written.
  EXPECT_TRUE(CAL_PlaceSensor::LogRamp(Ramp(std::vector<plugins::XYZColor>(3, {1, 2, 3}), 1)));
  EXPECT_EQ(ReadAll(LogPath()), "profile,1.0000,2.0000,3.0000\n");
}

// ---------------------------------------------------------------- page 2

// A display object with measured primaries and white, from which a profile
// can be made.
void Measure(const plugins::Lumtra& display) {
  // The red, green and blue readings nearly add up to the white set next, as real measurements
  // would: for Y, 21.3 + 71.52 + 7.22 = 100.04 against 100.
  display.SetPhosphors({41.2, 21.3, 1.9}, {35.76, 71.52, 11.9}, {18.05, 7.22, 95.05});
  display.SetUncorrectedWhite({95.05, 100, 108.9});
}

class ProfileNamePage : public CalibrationPagesTest {
 protected:
  CAL_ProfileName& Page() { return dynamic_cast<CAL_ProfileName&>(*sheet().CurrentPage()); }
  // Checked on a fresh page, after a failed save and for a display without a profile of its own.
  // Next stays disabled in this state, because the user has to save first.
  void ExpectUnsavedLayout(CAL_ProfileName& page) {
    EXPECT_FALSE(wizard_->next.Enabled());
    EXPECT_FALSE(page.CongratulationsRectangle.Visible());
    EXPECT_TRUE(page.RecalibrationRectangle.Visible());
    EXPECT_EQ(page.StaticText2.Text(), "Name and save your new profile");
  }
  // Saves under the name through the panel; the error windows a failure
  // shows are answered, their messages kept.
  void SaveAs(CAL_ProfileName& page, const std::string& name) {
    // Three steps are queued because one failure may show several error windows. A step that meets
    // another kind of window leaves it alone, and steps not used are dropped at the end.
    for (int i = 0; i < 3; ++i) {
      fw::testing::QueueModalStep([this](fw::Window& w) {
        if (auto* error = dynamic_cast<DisplayErrorDial*>(&w)) {
          // The message comes first, so a test can check for it at position 0 of the text.
          errors_.push_back(error->msg.Text() + " | " + error->where.Text() + " | " + error->what.Text());
          fw::testing::Click(error->PB_OK1);
        }
      });
    }
    page.ProfileSaveControl1.m_ProfileName.SetText(name);
    fw::testing::Click(page.ProfileSaveControl1.SaveButton);
    fw::testing::DropModalSteps();
  }
  std::string ProfileFolder() const { return colorsync::ProfileFolder(colorsync::Domain::kUser); }

  std::vector<std::string> errors_;
};

TEST_F(ProfileNamePage, AFreshPageShowsTheUnsavedLayoutAndProposesTheRecordsName) {
  // The name holds a colon and a suffix on purpose; both have to go, which leaves "StudioLeft".
  DisplayInfo::SetValue(Globals::gGamma, "DisplayNameUser", "Studio:Left.icc");
  Open();
  wizard_->Show();
  auto& page = Enter<CAL_ProfileName>(2);
  ExpectUnsavedLayout(page);
  EXPECT_EQ(page.ProfileSaveControl1.m_ProfileName.Text(), "StudioLeft");
  EXPECT_TRUE(page.ProfileSaveControl1.SaveButton.Enabled());
  EXPECT_EQ(page.Rectangle4.FillColor(), ClassicColours::kRect);
  EXPECT_EQ(page.Rectangle4.Left(), 174);
  EXPECT_EQ(page.mRecalMenu.RowCount(), 5);
  // Back leaves the page before with Next enabled. Leaving page 1 runs its
  // measuring, which completes at once here.
  CAL_PlaceSensor::startRun = [](const std::string&, int64_t, int64_t) -> int64_t { return 1; };
  sheet().SetValue(1);
  // Page 2 is reached from page 1 through the routing, which gives Back a page to return to.
  sheet().CurrentPage()->WP_Go(2);
  CAL_PlaceSensor::startRun = nullptr;
  ASSERT_EQ(sheet().CurrentIndex(), 2);
  EXPECT_FALSE(wizard_->next.Enabled());
  page.WP_Back();
  EXPECT_EQ(sheet().CurrentIndex(), 1);
  EXPECT_TRUE(wizard_->next.Enabled());
}

TEST_F(ProfileNamePage, SavingWritesAssignsAndShowsTheSavedLayout) {
  const plugins::Lumtra& g = Globals::gGamma;
  // Without primaries and a white there would be nothing to make the profile from.
  Measure(g);
  // Kept to compare with the value after the save, which must be a new stamp.
  const std::string before = DisplayInfo::GetValue(g, "LastCalibrated");
  Open();
  wizard_->Show();
  auto& page = Enter<CAL_ProfileName>(2);
  SaveAs(page, "Office");
  // The first error is read only if the check fails, which is when the list has one; a streamed
  // message is not evaluated on success.
  EXPECT_TRUE(errors_.empty()) << errors_.front();
  const std::string path = ProfileFolder() + "/Office.icc";
  colorsync::Profile profile;
  ASSERT_EQ(colorsync::Profile::ReadFile(path, &profile), colorsync::Status::kOk);
  std::string assigned;
  g.GetProfilePath(assigned);
  EXPECT_EQ(assigned, path);
  // The display's table is the profile's vcgt.
  std::vector<uint32_t> red, green, blue;
  int64_t size = 0, count = 0;
  ASSERT_EQ(ICCSupport::GetVCGT(g.GetMonitorHandle(), "vcgt", red, green, blue, size, count), 0);
  sim::DisplayState state;
  ASSERT_TRUE(sim::GetDisplayState(g.GetMonitorHandle(), &state));
  // The sizes must agree before the loop below, which uses one index for both tables.
  ASSERT_EQ(static_cast<size_t>(count), state.green.size());
  // Table entries of two bytes run to 65535, otherwise to 255. Dividing by this brings them to the
  // 0 to 1 scale of the simulated display, and one step of the table is allowed as difference.
  const double top = size == 2 ? 65535.0 : 255.0;
  for (size_t i = 0; i < state.green.size(); ++i) EXPECT_NEAR(green[i] / top, state.green[i], 1.0 / top) << i;
  EXPECT_NE(DisplayInfo::GetValue(g, "LastCalibrated"), before);

  // The saved layout.
  EXPECT_TRUE(wizard_->next.Enabled());
  // With the profile saved the next thing to do is go on, so the keyboard focus moves to Next.
  EXPECT_TRUE(wizard_->next.HasFocus());
  EXPECT_EQ(page.StaticText2.Text(), "Your profile has been created and saved");
  EXPECT_FALSE(page.RecalibrationRectangle.Visible());
  EXPECT_TRUE(page.CongratulationsRectangle.Visible());
  // In the place of the reminder panel and of the frame under it, on the
  // frames' edges: every frame 2 points right of its designed place.
  EXPECT_EQ(page.Rectangle4.Bounds(), (fw::Rect{174, 170, 800, 101}));
  EXPECT_EQ(page.Rectangle3.Bounds(), (fw::Rect{174, 419, 800, 202}));
  // Reaches down to 270 + 351 = 621, the same end as the save panel's frame at 419 + 202, so the
  // two share their lower edge.
  EXPECT_EQ(page.CongratulationsRectangle.Bounds(), (fw::Rect{174, 270, 800, 351}));
  EXPECT_EQ(page.ProfileCreatedControl1.Bounds(), (fw::Rect{174, 270, 800, 150}));
  // The layout has just changed, and pending paint events must be handled before pixels are read.
  fw::testing::ProcessEvents();
  // Turns a point on the page into one in the window by adding the offsets of the sheet and of the
  // page.
  auto pixel = [&](int x, int y) {
    return fw::testing::PixelAt(*wizard_, sheet().Left() + page.Left() + x, sheet().Top() + page.Top() + y);
  };
  // One border around the confirmation and the save panel's frame, none
  // hidden or doubled: the frames' left and right edges, the fill inside.
  for (int y : {200, 300, 500, 600}) {
    SCOPED_TRACE(y);
    // The frame is 800 wide from 174, so its last column is 174 + 800 - 1 = 973. The columns 175
    // and 972 lie just inside it.
    EXPECT_EQ(pixel(174, y), fw::ColorFromHex(0x000000));
    EXPECT_EQ(pixel(973, y), fw::ColorFromHex(0x000000));
    EXPECT_EQ(pixel(175, y), ClassicColours::kRect);
    EXPECT_EQ(pixel(972, y), ClassicColours::kRect);
  }
  EXPECT_TRUE(page.ProfileCreatedControl1.Visible());
  EXPECT_NE(page.ProfileCreatedControl1.m_Path.Text().find("(Office.icc) has been saved to " + ProfileFolder()),
            std::string::npos)
      << page.ProfileCreatedControl1.m_Path.Text();
  // at() throws when the display has no entry, so the saved state must really have been recorded
  // under this display's handle.
  EXPECT_TRUE(CAL_ProfileName::isProfileSaved.at(g.GetMonitorHandle()));

  // Coming back: the save panel disabled, no name proposed, the layout kept.
  page.ProfileSaveControl1.m_ProfileName.SetText("");
  page.OnSetActive();
  EXPECT_FALSE(page.ProfileSaveControl1.SaveButton.Enabled());
  EXPECT_EQ(page.ProfileSaveControl1.m_ProfileName.Text(), "");
  EXPECT_TRUE(page.CongratulationsRectangle.Visible());
  EXPECT_TRUE(page.OnKillActive());
}

TEST_F(ProfileNamePage, AFailedSaveStampsNothingAndKeepsTheUnsavedLayout) {
  const plugins::Lumtra& g = Globals::gGamma;
  DisplayInfo::SetValue(g, "LastCalibrated", "before");
  // Set to true to see that a failed save leaves it as it was.
  Globals::gFullCalibration = true;
  // The parent folders are made first, since writing a file does not create them. The file then
  // sits where the profile folder should be, and that folder cannot be created.
  fs::create_directories(fs::path(ProfileFolder()).parent_path());
  std::ofstream(ProfileFolder()) << "a file where the profile folder belongs";
  Open();
  wizard_->Show();
  auto& page = Enter<CAL_ProfileName>(2);
  SaveAs(page, "Office");
  ASSERT_FALSE(errors_.empty());
  // Position 0 means the last error begins with this message.
  EXPECT_EQ(errors_.back().find("Sorry, there was a problem creating the profile."), 0u) << errors_.back();
  EXPECT_EQ(DisplayInfo::GetValue(g, "LastCalibrated"), "before");
  EXPECT_TRUE(Globals::gFullCalibration);
  // Empty, and not just holding false: a failed save does not even add an entry for the display.
  EXPECT_TRUE(CAL_ProfileName::isProfileSaved.empty());
  ExpectUnsavedLayout(page);
  // The obstacle is still an ordinary file, so the save has not replaced it to get its folder.
  EXPECT_TRUE(fs::is_regular_file(ProfileFolder()));
}

// The stored text is mapped to the nearest fitting row: 14, 30 and 180 have rows of their own, 45
// shows the last row and 7.9 shows row 1. Text that is no plain positive number, such as "abc",
// "0x10" or "-3", shows row 0.
TEST_F(ProfileNamePage, TheReminderShowsRecalDaysAndWritesOnlyAUsersPick) {
  const struct {
    const char* stored;
    int row;
  } kCases[] = {{"30", 3}, {"180", 4}, {"45", 4}, {"7.9", 1}, {"0", 0}, {"", 0}, {"abc", 0}, {"0x10", 0}, {"-3", 0}, {"14", 2}};
  Open();
  auto& page = Enter<CAL_ProfileName>(2);
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.stored);
    Globals::gT3U_Prefs->SetValue("RecalDays", std::string(c.stored), true);
    page.OnSetActive();
    EXPECT_EQ(page.mRecalMenu.ListIndex(), c.row);
    // Selecting the row from code must not be taken as a pick, or a stored 45 would turn into the
    // 180 that the last row stands for.
    EXPECT_EQ(Globals::gT3U_Prefs->GetValue("RecalDays"), c.stored) << "showing writes nothing";
  }
  // Outside an activation a change of the row counts as the user's, and so it is written.
  page.mRecalMenu.SetListIndex(2);  // "2 Weeks", as the user picks it
  EXPECT_EQ(page.mRecalMenu.Text(), "2 Weeks");
  EXPECT_EQ(Globals::gT3U_Prefs->GetValue("RecalDays"), "14");
  page.mRecalMenu.SetListIndex(4);
  EXPECT_EQ(Globals::gT3U_Prefs->GetValue("RecalDays"), "180");
}

// The saved state is kept per monitor handle. One page object serves both displays, so it has to
// choose its layout anew on each activation.
TEST_F(ProfileNamePage, EachDisplayKeepsItsOwnState) {
  world().UseDescription("two-displays.json");
  wizard_test::MakeDisplayKnown();
  const plugins::Lumtra first = Globals::gGammaTracker.GetGammaObject(0);
  const plugins::Lumtra second = Globals::gGammaTracker.GetGammaObject(1);
  // With equal handles the two displays would share one entry and the rest of the test would prove
  // nothing.
  ASSERT_NE(first.GetMonitorHandle(), second.GetMonitorHandle());
  Globals::gGammaTracker.SetCurrentGammaObject(0);
  Globals::gGamma = first;
  Open();
  wizard_->Show();
  auto& page = Enter<CAL_ProfileName>(2);
  Measure(first);
  SaveAs(page, "First");
  ASSERT_TRUE(errors_.empty());
  EXPECT_TRUE(page.CongratulationsRectangle.Visible());

  // The tracker's current object and the global one are switched together, so that both name the
  // same display.
  Globals::gGammaTracker.SetCurrentGammaObject(1);
  Globals::gGamma = second;
  page.OnSetActive();
  ExpectUnsavedLayout(page);
  EXPECT_TRUE(page.ProfileSaveControl1.SaveButton.Enabled());
  EXPECT_TRUE(CAL_ProfileName::isProfileSaved.at(first.GetMonitorHandle()));
  // Looked up with count(), because at() would throw for a display that has no entry.
  EXPECT_EQ(CAL_ProfileName::isProfileSaved.count(second.GetMonitorHandle()), 0u);

  Globals::gGammaTracker.SetCurrentGammaObject(0);
  Globals::gGamma = first;
  page.OnSetActive();
  // Back on the first display, its saved state is found again and Save stays disabled.
  EXPECT_FALSE(page.ProfileSaveControl1.SaveButton.Enabled());
}

// ---------------------------------------------------------------- page 46

using ProfileCreatedPage = CalibrationPagesTest;

constexpr const char* kInUse =
    "Your new profile has been created and your system will automatically use this new profile.";

TEST_F(ProfileCreatedPage, NamesTheFileAndTheFolderOfAPath) {
  // The split is at the last slash, which belongs to neither part. A file directly under the root
  // therefore names an empty folder, just like one without any slash.
  const struct {
    const char* path;
    std::string text;
  } kCases[] = {
      {"/home/u/.local/share/icc/Office.icc",
       std::string(kInUse) + "\nYour profile (Office.icc) has been saved to /home/u/.local/share/icc"},
      {"Office.icc", std::string(kInUse) + "\nYour profile (Office.icc) has been saved to "},
      {"/Office.icc", std::string(kInUse) + "\nYour profile (Office.icc) has been saved to "},
      {"", std::string(kInUse) + "\nYour profile () has been saved to "},
  };
  for (const auto& c : kCases) EXPECT_EQ(CAL_ProfileCreated::CreatedText(c.path), c.text) << c.path;
}

TEST_F(ProfileCreatedPage, ShowsTheAssignedProfileOnceAndBackRestoresTheNextCaption) {
  Open();
  auto& page = Enter<CAL_ProfileCreated>(46);
  std::string path;
  Globals::gGamma.GetProfilePath(path);
  const std::string expected = CAL_ProfileCreated::CreatedText(path);
  // The second activation after the one in Enter; the comparison with the full text shows that the
  // message is replaced and not added twice.
  page.OnSetActive();
  EXPECT_EQ(page.m_Instructions1().Text(), expected);
  EXPECT_EQ(page.ScreenTitle().Text(), "Process Complete");
  EXPECT_EQ(page.ScreenTitle().TextColor(), ClassicColours::kText);
  EXPECT_FALSE(page.CheckMarkCanvas().Backdrop().IsNil());
  // A different caption is set by hand, so that the one found after Back must have been written by
  // the page.
  wizard_->next.SetCaption("Quit");
  bool handled = false;
  page.OnButtonClick(handled, Enums::ButtonClickType::Back);
  EXPECT_FALSE(handled);
  EXPECT_EQ(wizard_->next.Caption(), "Next");
}

}  // namespace

namespace {

// ---------------------------------------------------------------- the created panel

TEST(ProfileCreatedPanelTest, TheMessageSplitsThePathIntoFileAndFolder) {
  // A std::string and not a character pointer, because the rows below join it with literals by +.
  const std::string inUse =
      "Your new profile has been created and your system will automatically use this new profile.";
  const struct {
    const char* path;
    std::string text;
  } kRows[] = {
      {"/home/u/.local/share/icc/Display.icc",
       inUse + "\nYour profile (Display.icc) has been saved to /home/u/.local/share/icc"},
      // No delimiter: all of it is the file, and the folder is empty.
      {"Office.icc", inUse + "\nYour profile (Office.icc) has been saved to "},
      // No path: both lines, with an empty file name and an empty folder.
      {"", inUse + "\nYour profile () has been saved to "},
  };
  // CreatedText needs nothing but a path, so this test runs without a wizard or an application
  // object.
  for (const auto& row : kRows) EXPECT_EQ(CAL_ProfileCreated::CreatedText(row.path), row.text) << row.path;
}

TEST_F(ProfileNamePage, TheCreatedPanelNamesTheAssignedProfileInBlackUnderTheCheckMark) {
  // The measurements are needed for the save further down, not for the first look at the panel.
  Measure(Globals::gGamma);
  Open();
  wizard_->Show();
  auto& page = Enter<CAL_ProfileName>(2);
  // The panel is part of the name page and exists before a save, so its fixed parts can be checked
  // at once.
  ProfileCreatedControl& panel = page.ProfileCreatedControl1;
  EXPECT_EQ(panel.Width(), 800);
  EXPECT_EQ(panel.Height(), 150);
  EXPECT_EQ(panel.CheckMarkCanvas.Width(), 96);
  EXPECT_EQ(panel.CheckMarkCanvas.Height(), 94);
  EXPECT_FALSE(panel.CheckMarkCanvas.Backdrop().IsNil());
  EXPECT_EQ(panel.m_Instructions2.Text(), "Congratulations");
  EXPECT_EQ(panel.m_Instructions2.TextColor(), ClassicColours::kText);
  EXPECT_EQ(panel.m_Path.TextColor(), ClassicColours::kText);
  SaveAs(page, "Office");
  panel.OnSetActive();
  panel.OnSetActive();  // each call replaces the text
  EXPECT_EQ(panel.m_Path.Text(),
            CAL_ProfileCreated::CreatedText(ProfileFolder() + "/Office.icc"));
  // The panel splits the path at its own delimiter constant, not the page's.
  world().UseTranslations("de", {{"ProfileCreatedControl.kPathDelimiter", "|"},
                                 {"CAL_ProfileCreated.kPathDelimiter", "/"}});
  // With "|" as its delimiter, which does not occur in the path, the panel takes the whole path as
  // the file name and leaves the folder empty. Had it used the page's "/", the text would name
  // just Office.icc.
  panel.OnSetActive();
  const std::string path = ProfileFolder() + "/Office.icc";
  EXPECT_NE(panel.m_Path.Text().find("Your profile (" + path + ") has been saved to "), std::string::npos)
      << panel.m_Path.Text();
}

}  // namespace
