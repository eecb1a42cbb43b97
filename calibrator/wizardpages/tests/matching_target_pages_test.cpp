// The matching track's brightness page (35), target saving page (43) and
// their panels, on three virtual displays, with the run of the classic
// calibration window stood in for where the page's own logic is tested.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <fstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/App.h"
#include "fw/graphics.h"
#include "fw/picture.h"
#include "fw/ui_testing.h"
#include "globals/ClassicColours.h"
#include "globals/Globals.h"
#include "globals/PluginClasses.h"
#include "prefs/XmlPreferences.h"
#include "wizard_env.h"
#include "wizardpages/CAL_MeasureBrightness.h"
#include "wizardpages/CAL_SaveTarget.h"
#include "wizardpages/ProfileSavePanels.h"
#include "wizardpages/TargetSavePanels.h"
#include "wizardpages/TGT_AmbientMeasurement.h"
#include "wizardpages/RegisterPages.h"
#include "wizardpages/TGT_Corvasync.h"

namespace {

using plugins::LumtraProperty;
using wizard_test::WizardTest;

class MatchingTargets : public WizardTest {
 protected:
  std::string Description() const override { return "three-displays.json"; }
  void SetUp() override {
    WizardTest::SetUp();
    wizardpages::RegisterPages();
    TGT_Corvasync::mMatchMonitor = {true, false, true, false, false, false};
    // Display 0 was current when the matching page was left.
    WizardSheet::mainCorvasyncMonitor = 0;
  }
  void TearDown() override {
    TGT_Corvasync::mMatchMonitor = {};
    CAL_MeasureBrightness::runCalibration = nullptr;
    WizardTest::TearDown();
  }
  WizardSheet& sheet() { return wizard_->sheet; }
  // Reached from page 41, as the track does.
  template <class Page>
  Page& Reach(int64_t index) {
    if (!wizard_) Open();
    sheet().SetValue(41);
    WizardSheet::mTrack = 1;
    sheet().CurrentPage()->WP_Go(index);
    auto* page = dynamic_cast<Page*>(sheet().CurrentPage());
    EXPECT_NE(page, nullptr) << sheet().CurrentIndex();
    return *page;
  }
  static std::vector<plugins::Lumtra> AllDisplays() {
    std::vector<plugins::Lumtra> all;
    for (plugins::Lumtra d = Globals::gGammaTracker.GetFirstGammaObject(); !d.IsNil();
         d = Globals::gGammaTracker.GetNextGammaObject(d))
      all.push_back(d);
    return all;
  }
  static void SetMeasuredWhite(const plugins::Lumtra& display, double luminance) {
    plugins::XYZColor white;
    display.GetCorrectedWhite(white);
    white.Y = luminance;
    display.SetCorrectedWhite(white);
  }
};

using BrightnessPageTest = MatchingTargets;

TEST_F(BrightnessPageTest, EachUnmeasuredMatchedDisplayInTurnThenOn) {
  const std::vector<plugins::Lumtra> displays = AllDisplays();
  for (const auto& d : displays) SetMeasuredWhite(d, -1);
  std::vector<uint32_t> measured;
  CAL_MeasureBrightness::runCalibration = [&] {
    measured.push_back(Globals::gGamma.GetMonitorHandle());
    EXPECT_EQ(Globals::gRealCRT, 1);
    EXPECT_EQ(Globals::gGamma.Get(LumtraProperty::mGrayBalanced), 0);
    SetMeasuredWhite(Globals::gGamma, 180);
    return int64_t{1};
  };
  auto& page = Reach<CAL_MeasureBrightness>(35);
  // The message rows are the set's members by index, of the page's class.
  for (int i = 0; i < CAL_MeasureBrightness::kRows; ++i)
    EXPECT_EQ(page.Find<class CAL_MeasureBrightness::DisplayMessage>("DisplayMessage", i), &page.DisplayMessage(i)) << i;
  EXPECT_EQ(Globals::gGamma.GetMonitorHandle(), displays[0].GetMonitorHandle());
  EXPECT_FALSE(wizard_->next.Enabled());
  EXPECT_TRUE(page.Message.Visible());
  EXPECT_FALSE(page.Message2.Visible());
  page.Measure();
  // Next pressed itself: page 35 again, for display 2.
  ASSERT_EQ(sheet().CurrentIndex(), 35);
  EXPECT_EQ(Globals::gGamma.GetMonitorHandle(), displays[2].GetMonitorHandle());
  page.Measure();
  EXPECT_EQ(measured, (std::vector<uint32_t>{displays[0].GetMonitorHandle(), displays[2].GetMonitorHandle()}));
  EXPECT_EQ(sheet().CurrentIndex(), 34) << "every matched display measured: the room light next";
  EXPECT_DOUBLE_EQ(displays[1].GetCorrectedWhiteLuminance(), -1) << "display 1 is not matched";
}

TEST_F(BrightnessPageTest, AMeasuredDisplayIsPassedOver) {
  const std::vector<plugins::Lumtra> displays = AllDisplays();
  // The display already measured, and the one the page then shows: display
  // 1 is not matched and changes nothing.
  for (const auto& [measured, shown] : {std::pair{1, 0}, std::pair{0, 2}}) {
    SCOPED_TRACE(measured);
    for (const auto& d : displays) SetMeasuredWhite(d, -1);
    SetMeasuredWhite(displays[measured], 170);
    Reach<CAL_MeasureBrightness>(35);
    EXPECT_EQ(Globals::gGamma.GetMonitorHandle(), displays[shown].GetMonitorHandle());
    EXPECT_FALSE(wizard_->next.Enabled());
  }
}

TEST_F(BrightnessPageTest, ARunThatFailsOrThrowsBeepsAndPutsTheSettingsBack) {
  for (const auto& d : AllDisplays()) SetMeasuredWhite(d, -1);
  auto& page = Reach<CAL_MeasureBrightness>(35);
  const plugins::Lumtra& g = Globals::gGamma;
  g.Set(LumtraProperty::mGrayBalanced, 1);
  g.Set(LumtraProperty::mAmbientLight, 2);
  g.Set(LumtraProperty::mLuminanceMode, 1);
  Globals::gRealCRT = 0;
  const auto settingsBack = [&] {
    EXPECT_EQ(g.Get(LumtraProperty::mGrayBalanced), 1);
    EXPECT_EQ(g.Get(LumtraProperty::mAmbientLight), 2);
    EXPECT_EQ(g.Get(LumtraProperty::mLuminanceMode), 1);
    EXPECT_EQ(Globals::gRealCRT, 0);
  };
  CAL_MeasureBrightness::runCalibration = [] { return int64_t{2}; };
  const size_t beeps = Beeps();
  page.Measure();
  EXPECT_EQ(Beeps(), beeps + 1);
  EXPECT_EQ(sheet().CurrentIndex(), 35);
  EXPECT_FALSE(wizard_->next.Enabled());
  EXPECT_TRUE(page.Message.Visible());
  settingsBack();
  CAL_MeasureBrightness::runCalibration = []() -> int64_t { throw std::runtime_error("the run failed"); };
  EXPECT_THROW(page.Measure(), std::runtime_error);
  settingsBack();
  // Back leaves Next usable for the page before.
  page.WP_Back();
  EXPECT_TRUE(wizard_->next.Enabled());
}

// A run that fails, is cancelled or throws leaves the matching's main
// display current, as before the page took the display it measures, so that
// no later pass takes the display last tried for the main one; Measure
// again measures the display the page shows.
TEST_F(BrightnessPageTest, ARunThatDoesNotCompleteLeavesTheMainDisplayCurrent) {
  const std::vector<plugins::Lumtra> displays = AllDisplays();
  for (const auto& d : displays) SetMeasuredWhite(d, -1);
  SetMeasuredWhite(displays[0], 170);
  Globals::gGammaTracker.SetCurrentGammaObject(0);
  Globals::gGamma = Globals::gGammaTracker.GetCurrentGammaObject();
  auto& page = Reach<CAL_MeasureBrightness>(35);
  ASSERT_EQ(Globals::gGammaTracker.GetCurrentGammaIndex(), 2) << "the first unmeasured matched display";
  std::vector<int64_t> runOn;
  const std::function<int64_t()> outcomes[] = {[] { return int64_t{2}; }, [] { return int64_t{0}; },
                                               []() -> int64_t { throw std::runtime_error("the run failed"); }};
  for (const auto& outcome : outcomes) {
    CAL_MeasureBrightness::runCalibration = [&] {
      runOn.push_back(Globals::gGammaTracker.GetCurrentGammaIndex());
      return outcome();
    };
    try {
      page.Measure();
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(Globals::gGammaTracker.GetCurrentGammaIndex(), 0);
    EXPECT_EQ(Globals::gGamma.GetMonitorHandle(), displays[0].GetMonitorHandle());
    EXPECT_EQ(sheet().CurrentIndex(), 35);
  }
  EXPECT_EQ(runOn, (std::vector<int64_t>{2, 2, 2})) << "each try measures the display the page shows";
  // Back to the matching page and on: the main display is still display 0.
  page.WP_Back();
  EXPECT_EQ(Globals::gGammaTracker.GetCurrentGammaIndex(), 0);
}

// The pages show the pictures they name from the installed resources,
// fitted to their canvas: the colorimeter on the room-light page, the check
// mark of the target saving page's confirmation.
TEST_F(MatchingTargets, ThePagesShowTheInstalledPicturesTheyName) {
  auto& room = Reach<TGT_AmbientMeasurement>(34);
  auto& save = Reach<CAL_SaveTarget>(43);
  const struct {
    const char* picture;
    const fw::Canvas& canvas;
  } cases[] = {{"TavrelXDevice", room.Canvas3}, {"Checkmark", save.TargetCreatedControl1.CheckMarkCanvas}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.picture);
    const fw::Picture installed = fw::PictureOpenFromApp(c.picture);
    ASSERT_FALSE(installed.IsNil()) << "installed with the application";
    const int w = c.canvas.Width(), h = c.canvas.Height();
    const double scale = std::min(static_cast<double>(w) / installed.Width(), static_cast<double>(h) / installed.Height());
    fw::Picture expected(w, h);
    expected.GetGraphics().DrawPicture(installed, (w - installed.Width() * scale) / 2,
                                       (h - installed.Height() * scale) / 2, installed.Width() * scale,
                                       installed.Height() * scale);
    const fw::Picture& shown = c.canvas.Backdrop();
    ASSERT_FALSE(shown.IsNil());
    ASSERT_EQ(shown.Width(), w);
    ASSERT_EQ(shown.Height(), h);
    EXPECT_TRUE(shown.RGB8Pixels() == expected.RGB8Pixels());
  }
}

class TargetSavePanelTest : public MatchingTargets {
 protected:
  void SetUp() override {
    MatchingTargets::SetUp();
    app_ = std::make_unique<App>();  // the application's folders and the save's shell
  }
  void TearDown() override {
    app_.reset();
    MatchingTargets::TearDown();
  }
  static std::string Pref(const std::string& key) { return Globals::gNewPrefs->GetValue(key); }
  std::unique_ptr<App> app_;
};

TEST_F(TargetSavePanelTest, TheNameFieldTheSaveAndOtherTarget) {
  auto& page = Reach<CAL_SaveTarget>(43);
  TargetSaveControl& panel = page.TargetSaveControl1;
  EXPECT_EQ(panel.m_ProfileName.Text(), "CorvasyncTarget");
  EXPECT_EQ(panel.m_ProfileName.FontSize(), 14);
  // Save follows the panel's state each time the window activates.
  wizard_->Show();
  for (const bool enabled : {false, true}) {
    fw::testing::Deactivate(*wizard_);
    panel.SetEnabled(enabled);
    fw::testing::Activate(*wizard_);
    EXPECT_EQ(panel.SaveButton.Enabled(), enabled);
  }
  EXPECT_FALSE(wizard_->next.Enabled());
  EXPECT_FALSE(page.CongratulationsRectangle.Visible());
  // The refused characters go, one beep for each kind; the caret ends up
  // at the end.
  size_t beeps = Beeps();
  panel.m_ProfileName.SetText("Stu/dio:A//");
  EXPECT_EQ(panel.m_ProfileName.Text(), "StudioA");
  EXPECT_EQ(Beeps(), beeps + 2);
  EXPECT_EQ(panel.m_ProfileName.CaretPosition(), 7);
  // An empty name and control characters save nothing.
  std::string seen;
  panel.OnSave = [&](TargetSaveControl&) { seen = Pref("otherTarget"); };
  for (const char* name : {"", "a\tb"}) {
    beeps = Beeps();
    panel.m_ProfileName.SetText(name);
    panel.SaveButton_Action();
    EXPECT_EQ(Beeps(), beeps + 1) << name;
    EXPECT_TRUE(seen.empty());
  }
  panel.m_ProfileName.SetText("Studio");
  const plugins::Lumtra& g = Globals::gGamma;
  g.SetTargetWhitePoint(int64_t{6500});
  g.SetTargetGammaExt(2.4);
  g.SetUserWhiteLuminance(152);
  const double white = g.GetTargetWhiteLuminance(), black = g.GetTargetBlackLuminance();
  const double mid = g.EvaluateTargetCurve(0.5);
  ASSERT_NEAR(mid, std::pow(0.5, 2.4), 0.01);
  panel.SaveButton_Action();
  const fw::FolderItem file = App::TargetsFolder().Child("Studio.tgt");
  ASSERT_TRUE(file.Exists());
  EXPECT_EQ(seen, file.Path()) << "otherTarget holds the file when OnSave runs";
  // The file reloads with the target it was saved from.
  g.SetTargetWhitePoint(int64_t{5000});
  g.SetTargetGammaExt(1.8);
  g.SetUserWhiteLuminance(100);
  plugins::VaridexTarget target = plugins::VaridexTarget::New();
  target.SetFSSpec(file.Path(), plugins::VaridexTarget::kPathPOSIX);
  ASSERT_EQ(g.OpenTargetFile(target), 0);
  EXPECT_EQ(g.GetTargetKelvin(), 6500);
  EXPECT_DOUBLE_EQ(g.GetTargetWhiteLuminance(), white);
  EXPECT_DOUBLE_EQ(g.GetTargetBlackLuminance(), black);
  EXPECT_NEAR(g.GetTargetGamma(), 2.4, 0.01) << "kept to the file's precision";
  EXPECT_NEAR(g.EvaluateTargetCurve(0.5), mid, 1e-3) << "the curves come back";
}

TEST_F(TargetSavePanelTest, LaidOutAsTheProfileSavePanel) {
  // The two save panels are twins: a name field and Save in the same
  // places, at the same sizes.
  const TargetSaveControl target;
  const ProfileSaveControl profile;
  EXPECT_EQ(target.m_ProfileName.Bounds(), profile.m_ProfileName.Bounds());
  EXPECT_EQ(target.SaveButton.Bounds(), profile.SaveButton.Bounds());
  EXPECT_EQ(target.m_ProfileName.FontSize(), profile.m_ProfileName.FontSize());
  EXPECT_EQ(TargetSaveControl::kWidth, ProfileSaveControl::kWidth);
  EXPECT_EQ(TargetSaveControl::kHeight, ProfileSaveControl::kHeight);
}

TEST_F(TargetSavePanelTest, AFailedWriteIsNeverASave) {
  // A file stands where the "Targets" folder should be.
  const fw::FolderItem folder = App::TargetsFolder();
  std::filesystem::create_directories(std::filesystem::path(folder.Path()).parent_path());
  std::ofstream(folder.Path()) << "not a folder";
  auto& page = Reach<CAL_SaveTarget>(43);
  Globals::gNewPrefs->SetValue("otherTarget", std::string("/before.tgt"), true);
  bool saved = false;
  page.TargetSaveControl1.OnSave = [&](TargetSaveControl&) { saved = true; };
  fw::testing::QueueModalStep([](fw::Window& w) { w.Close(); });
  page.TargetSaveControl1.SaveButton_Action();
  EXPECT_FALSE(saved);
  EXPECT_EQ(Pref("otherTarget"), "/before.tgt");
  EXPECT_EQ(page.TargetSaveControl1.m_ProfileName.Text(), "CorvasyncTarget") << "kept for another try";
}

TEST_F(TargetSavePanelTest, TheConfirmationNamesTheStoredPathWhole) {
  auto& page = Reach<CAL_SaveTarget>(43);
  TargetCreatedControl& created = page.TargetCreatedControl1;
  const std::string longPath = "/home/u/.config/Morvaleen/Tavrel/Targets/" + std::string(200, 'x') + ".tgt";
  const struct {
    const char* stored;
    std::string shown;
  } table[] = {
      {"/home/u/Targets/Studio.tgt", "Your target has been saved to /home/u/Targets/Studio.tgt\r"},
      // Only the sentence's own placeholder is replaced.
      {"/home/u/Targets/#1 room.tgt", "Your target has been saved to /home/u/Targets/#1 room.tgt\r"},
      {"", "Your target has been saved to \r"},
      {longPath.c_str(), "Your target has been saved to " + longPath + "\r"},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.stored);
    Globals::gNewPrefs->SetValue("otherTarget", std::string(row.stored), true);
    created.OnSetActive();
    EXPECT_EQ(created.m_Path.Text(), row.shown);
    created.OnSetActive();
    EXPECT_EQ(created.m_Path.Text(), row.shown) << "a second showing without a save";
  }
}

using TargetSavePageTest = TargetSavePanelTest;

TEST_F(TargetSavePageTest, SavedPerDisplayAndTheConfirmationNamesTheFile) {
  auto& page = Reach<CAL_SaveTarget>(43);
  // Every frame 2 points right of its place, the confirmation on its frame
  // at its top, inside the frame's border; the created panel fills it.
  EXPECT_EQ(page.Rectangle4.Left(), 174);
  EXPECT_EQ(page.Rectangle3.Bounds(), (fw::Rect{174, 290, 800, 330}));
  EXPECT_EQ(page.CongratulationsRectangle.Bounds(), (fw::Rect{175, 300, 798, 200}));
  EXPECT_EQ(page.TargetCreatedControl1.Bounds(), page.CongratulationsRectangle.Bounds());
  page.TargetSaveControl1.SaveButton_Action();
  // The frame's border stays in sight beside the confirmation.
  wizard_->Show();
  fw::testing::ProcessEvents();
  auto pixel = [&](int x, int y) {
    return fw::testing::PixelAt(*wizard_, sheet().Left() + page.Left() + x, sheet().Top() + page.Top() + y);
  };
  for (int y : {310, 400, 490}) {
    SCOPED_TRACE(y);
    EXPECT_EQ(pixel(174, y), fw::ColorFromHex(0x000000));
    EXPECT_EQ(pixel(973, y), fw::ColorFromHex(0x000000));
    EXPECT_EQ(pixel(175, y), ClassicColours::kRect);
    EXPECT_EQ(pixel(972, y), ClassicColours::kRect);
  }
  EXPECT_TRUE(wizard_->next.Enabled());
  EXPECT_TRUE(page.CongratulationsRectangle.Visible());
  EXPECT_FALSE(page.TargetSaveControl1.SaveButton.Enabled());
  EXPECT_EQ(page.StaticText2.Text(), "Your target has been created and saved");
  EXPECT_NE(page.TargetCreatedControl1.m_Path.Text().find(App::TargetsFolder().Child("CorvasyncTarget.tgt").Path()),
            std::string::npos);
  // Back and return with the same display: still saved.
  page.WP_Back();
  sheet().CurrentPage()->WP_Go(43);
  EXPECT_TRUE(page.CongratulationsRectangle.Visible());
  EXPECT_FALSE(page.TargetSaveControl1.SaveButton.Enabled());
  // Another display current: not saved.
  page.WP_Back();
  Globals::gGammaTracker.SetCurrentGammaObject(2);
  Globals::gGamma = Globals::gGammaTracker.GetCurrentGammaObject();
  sheet().CurrentPage()->WP_Go(43);
  EXPECT_FALSE(page.CongratulationsRectangle.Visible());
  EXPECT_TRUE(page.TargetSaveControl1.SaveButton.Enabled());
  EXPECT_FALSE(wizard_->next.Enabled());
  EXPECT_EQ(page.StaticText2.Text(), "Name and save your new target");
}

}  // namespace
