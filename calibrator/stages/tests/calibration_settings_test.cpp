// The calibration-settings stage: the type pop-up's first choice in each
// kind of run, the flow data and the two global flags it sets, the check
// that is not carried over, the three lines read from the display (the
// profile line again when the display comes back), the panel's Update and
// data, and a failure in Shown that leaves the stage usable.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "colorsync/device_profiles.h"
#include "displayinfo/DisplayInfo.h"
#include "displays/displays.h"
#include "fw/format.h"
#include "globals/DisplayErrorDial.h"
#include "globals/Globals.h"
#include "globals/RB_Access.h"
#include "sim/sim.h"
#include "stages/FlowData.h"
#include "stages/stages.h"
#include "stages_env.h"
#include "texts/Vask3_10_Strings.h"
#include "toolkit/lock_update.h"

namespace stages_test {
namespace {

// Drives the stage inside the real main window, where it has index 3, and restores the language
// settings and locale that some tests change.
class CalibrationSettingsTest : public StagesTest {
 protected:
  void SetUp() override {
    StagesTest::SetUp();
    // An unset LANG leaves the optional empty, which TearDown needs to tell it from one set to an
    // empty text.
    if (const char* lang = std::getenv("LANG")) savedLang_ = lang;
    // The opposite of what an ordinary run's first choice sets.
    Globals::gFullCalibration = false;
    Globals::gVorpin = true;
  }
  void TearDown() override {
    fw::SetUserLocale("");
    if (savedLang_) setenv("LANG", savedLang_->c_str(), 1);
    else unsetenv("LANG");
    StagesTest::TearDown();
  }
  // The cast to a reference throws if stage 3 is of another type, so a changed stage order fails
  // here and not in some later check.
  stageCalibrationSettings& Settings() const { return dynamic_cast<stageCalibrationSettings&>(StageAt(3)); }
  int Selected() const { return Settings().valueType().IndexOf(Settings().valueType().SelectedItem()); }
  std::optional<std::string> savedLang_;
  // The -99 is no type code, so a missing value cannot pass for a choice.
  int64_t Type() const { return FlowData::LookupInteger(window->data, FlowData::kType, -99); }
  // Walks to the stage from the display setup stage (Shown runs).
  void Show() {
    // Goes by way of stage 2 even when stage 3 is already showing, so that the stage is left and
    // Shown runs again.
    WalkTo(2);
    WalkTo(3);
  }
  // The display worked on gets a record of its own.
  void Record(const std::map<std::string, std::string>& values) {
    // Appends a new record at each call, so rows that leave a key out can test its absence.
    DisplayInfo::AppendRecord(Globals::gGamma);
    for (const auto& [key, value] : values) DisplayInfo::SetValue(Globals::gGamma, key, value);
  }
};

TEST_F(CalibrationSettingsTest, TheFirstChoiceFollowsTheKindOfRunBeforeTheStageIsShown) {
  // The recalibration mark counts only together with a one-click run; alone, as in the last row,
  // it leaves the first choice at 0.
  const struct {
    const char* run;
    bool tapwise, recal;
    int type;
    bool full;
  } kRuns[] = {{"ordinary", false, false, 0, true},
               {"one-click calibration", true, false, 0, true},
               {"one-click recalibration", true, true, 1, false},
               {"recalibration file without a one-click run", false, true, 0, true}};
  for (const auto& run : kRuns) {
    // Starts from the opposite of the expected value, so the check passes only if the stage has
    // set the flag.
    Globals::gFullCalibration = !run.full;
    Globals::gVorpin = true;
    oneClick.tapwise = run.tapwise;
    oneClick.recal = run.recal;
    Open();
    // No walk to the stage has happened: the choice, the flow data and the flags must already
    // agree after Open.
    EXPECT_EQ(Selected(), run.type) << run.run;
    EXPECT_EQ(Type(), run.type) << run.run;
    EXPECT_EQ(Globals::gFullCalibration, run.full) << run.run;
    EXPECT_FALSE(Globals::gVorpin) << run.run;
    EXPECT_EQ(Settings().valueType().LastItemIndex(), 2);
    EXPECT_EQ(Settings().valueType().ItemAt(2)->Text(), "Vorpin");
    // Each row needs a window built anew, since the first choice is made while the stage is being
    // built.
    window->Close();
    window.reset();
  }
}

TEST_F(CalibrationSettingsTest, ACheckIsUndoneOnTheNextVisitARecalibrationIsKept) {
  Open();
  Show();
  auto& popup = Settings().valueType();
  // Choosing in the pop-up is enough to store the code and set both flags; no further step
  // confirms it.
  popup.SetSelectedItem(popup.ItemAt(2));
  EXPECT_EQ(Type(), 2);
  EXPECT_FALSE(Globals::gFullCalibration);
  EXPECT_TRUE(Globals::gVorpin);
  // Coming back turns a check into a full calibration, in the pop-up, the flow data and the flags
  // alike.
  Show();
  EXPECT_EQ(Selected(), 0);
  EXPECT_EQ(Type(), 0);
  EXPECT_TRUE(Globals::gFullCalibration);
  EXPECT_FALSE(Globals::gVorpin);

  popup.SetSelectedItem(popup.ItemAt(1));
  Show();
  EXPECT_EQ(Selected(), 1);
  EXPECT_EQ(Type(), 1);
  EXPECT_FALSE(Globals::gFullCalibration);
}

TEST_F(CalibrationSettingsTest, TheGlobalFlagsOfEachCode) {
  // Codes 0, 1 and 2 set both flags. Any other code clears the check flag but leaves the
  // full-calibration flag as it was: -1 keeps true and 3 keeps false.
  const struct {
    int64_t code;
    bool fullBefore, full, vorpin;
  } kCodes[] = {{0, false, true, false}, {1, true, false, false}, {2, true, false, true},
                {-1, true, true, false}, {3, false, false, false}};
  for (const auto& c : kCodes) {
    Globals::gFullCalibration = c.fullBefore;
    Globals::gVorpin = true;
    stageCalibrationSettings::setCalTypeGlobals(c.code);
    EXPECT_EQ(Globals::gFullCalibration, c.full) << c.code;
    EXPECT_EQ(Globals::gVorpin, c.vorpin) << c.code;
  }
}

TEST_F(CalibrationSettingsTest, TheLinesReadFromTheDisplay) {
  // Language and locale are pinned so that the date comes out as 3/5/24. LC_ALL has to go because
  // it would override LANG.
  setenv("LANG", "en_US.UTF-8", 1);
  unsetenv("LC_ALL");
  fw::SetUserLocale("en_US");
  Open();
  // A stored date may lack its time, but text that is no date, or a month 13, reads as Unknown.
  // Backlight codes 5 and 6 and a missing code all show Wide LED.
  const struct {
    const char* lastCalibrated;  // nullptr: not in the record
    const char* backlight;
    const char* last;
    const char* line;
  } kRecords[] = {{"2024-03-05 14:22:10", "0", "Last Calibration Date: 3/5/24", "Backlight: General"},
                  {"garbage", "2", "Last Calibration Date: Unknown", "Backlight: Wide LED"},
                  {"", "4", "Last Calibration Date: Unknown", "Backlight: High Brightness Mode"},
                  {nullptr, "5", "Last Calibration Date: Unknown", "Backlight: Wide LED"},
                  {"2024-13-40 10:00:00", "6", "Last Calibration Date: Unknown", "Backlight: Wide LED"},
                  {"2023-12-31 23:59:59", nullptr, "Last Calibration Date: 12/31/23", "Backlight: Wide LED"},
                  // The display setup's panel on the way writes back its code of "x1": 0.
                  {"2023-12-31", "x1", "Last Calibration Date: 12/31/23", "Backlight: General"}};
  for (const auto& r : kRecords) {
    std::map<std::string, std::string> values;
    // A null leaves the key out of the record, while an empty string is stored as such; the two
    // must give the same line.
    if (r.lastCalibrated) values["LastCalibrated"] = r.lastCalibrated;
    if (r.backlight) values["Backlight"] = r.backlight;
    Record(values);
    Show();
    EXPECT_EQ(Settings().labelLast().Text(), r.last) << (r.lastCalibrated ? r.lastCalibrated : "none");
    EXPECT_EQ(Settings().labelBacklight().Text(), r.line) << (r.backlight ? r.backlight : "none");
    EXPECT_TRUE(Settings().labelBacklight().Bold());
  }
}

TEST_F(CalibrationSettingsTest, ADisplayWithoutARecordShowsUnknownAndTheLineOfNoCode) {
  Open();
  // Makes sure the display really has no record, or the test would only repeat the rows above.
  ASSERT_EQ(DisplayInfo::GetValue(Globals::gGamma, "LastCalibrated"), DisplayInfo::kUnboundValue);
  Show();
  EXPECT_EQ(Settings().labelLast().Text(), "Last Calibration Date: Unknown");
  EXPECT_EQ(Settings().labelBacklight().Text(), "Backlight: Wide LED");
}

TEST_F(CalibrationSettingsTest, ATranslatedBacklightListWithFewerLinesShowsItsLastLine) {
  // The code is not the line number: 2 picks the first line, 1 the second and 0 the third. Codes 3
  // and 4 point past a list of three and fall back to the last, where an unchecked index would run
  // off the end.
  UseTranslation("fr", {{"Vask3_10_Strings.IDS_BacklightListXHDR", "LED large\r\nLED standard\r\nGénéral"},
                        {"CalibrationSettings.Backlight", "Rétroéclairage : #1"}});
  Open();
  for (const auto& [code, line] : std::vector<std::pair<const char*, const char*>>{
           {"0", "Général"}, {"1", "LED standard"}, {"3", "Général"}, {"4", "Général"}, {"2", "LED large"}}) {
    Record({{"Backlight", code}});
    Show();
    EXPECT_EQ(Settings().labelBacklight().Text(), std::string("Rétroéclairage : ") + line) << code;
  }
}

TEST_F(CalibrationSettingsTest, TheProfileLineShowsTheFileNameAsSpelled) {
  const std::string folder = std::string(std::getenv("XDG_DATA_HOME")) + "/icc";
  std::filesystem::create_directories(folder);
  // The current profile is stored per display under this identifier, so it must be that of the
  // display being calibrated.
  const std::string uuid = displays::UUIDForDisplayID(Globals::gGamma.GetMonitorHandle());
  Open();
  for (const char* file : {"Studio.ICC", "Office Display.icm"}) {
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // becomes the current profile.
    std::ofstream(folder + "/" + file) << "profile";
    ASSERT_EQ(colorsync::DeviceProfileStore().SetCurrentProfile(uuid, folder + "/" + file), colorsync::Status::kOk);
    Show();
    EXPECT_EQ(Settings().labelProfileName().Text(), std::string("Profile Name: ") + file);
  }
}

// A run whose display was unplugged steps back to the stage: shown while the
// display is away, the line cannot name the profile; plugged in again, the
// display has its profile and the line names it, the stage still showing.
TEST_F(CalibrationSettingsTest, TheProfileLineNamesTheProfileAgainWhenTheDisplayComesBack) {
  const std::string folder = std::string(std::getenv("XDG_DATA_HOME")) + "/icc";
  std::filesystem::create_directories(folder);
  // The handle is read while the display is attached, and then serves to remove it and to attach
  // it again.
  const uint32_t display = Globals::gGamma.GetMonitorHandle();
  std::ofstream(folder + "/Studio.icc") << "profile";
  ASSERT_EQ(colorsync::DeviceProfileStore().SetCurrentProfile(displays::UUIDForDisplayID(display),
                                                              folder + "/Studio.icc"),
            colorsync::Status::kOk);
  Open();
  ASSERT_TRUE(sim::RemoveDisplay(display));
  fw::testing::ProcessEvents();
  Show();
  EXPECT_EQ(Settings().labelProfileName().Text().find("Studio"), std::string::npos)
      << Settings().labelProfileName().Text();
  ASSERT_TRUE(sim::AttachDisplay(display));
  fw::testing::ProcessEvents();
  // There is no second Show before this check: the line has to be refreshed by the display's
  // return alone.
  EXPECT_EQ(Settings().labelProfileName().Text(), "Profile Name: Studio.icc");
}

TEST_F(CalibrationSettingsTest, TheStageIsFilledBeforeTheBoxForAMissingProfile) {
  // With the callback object the library reports the missing profile in the
  // error window, as in the application.
  Globals::gRBA.Register(RB_Access::New());
  Open();
  Record({{"Backlight", "0"}});
  // Collects what the stage shows while the box is open, for checking once the box is gone.
  struct Behind {
    bool box = false;
    std::string backlight, profile;
    std::vector<std::string> empty;  // the panel's pop-ups without a choice
  } behind;
  // Queued before Show, because the box opens inside it and Show returns only when the box is
  // closed.
  fw::testing::QueueModalStep([&](fw::Window& w) {
    auto& box = dynamic_cast<DisplayErrorDial&>(w);
    behind.box = box.msg.Text().starts_with(Vask3_10_Strings::IDS_CMS_ErrGetMonitorProfile());
    behind.backlight = Settings().labelBacklight().Text();
    behind.profile = Settings().labelProfileName().Text();
    calibrationSettingsChooser& panel = Settings().calibrationSettings();
    for (TavrelUI::OmbrixPopupMenu* menu :
         {panel.menuWhitePoint, panel.menuBrightness, panel.menuGammaCurve, panel.menuTarget})
      if (!menu->SelectedItem()) behind.empty.push_back(menu->Name());
    // Closes the box; the walk to the stage goes on only after that.
    fw::testing::Click(box.PB_OK1);
  });
  Show();
  // Released before the first fatal assertion, which would otherwise leave the test with the
  // callback object still registered.
  Globals::gRBA.reset();
  ASSERT_TRUE(behind.box);
  EXPECT_EQ(behind.backlight, "Backlight: General");
  EXPECT_EQ(behind.profile, "Profile Name: ") << "no placeholder while the name is not known";
  // An empty list means that all four pop-ups already had a choice when the box appeared.
  EXPECT_EQ(behind.empty, std::vector<std::string>{});
  EXPECT_EQ(Settings().labelProfileName().Text().find("#1"), std::string::npos);
}

// The panel as the settings-panel issues will make it: what reached it.
TEST_F(CalibrationSettingsTest, ThePanelGetsTheFlowDataAndIsUpdatedAfterTheLines) {
  fw::JSONItem flow;
  auto made = std::make_unique<stageCalibrationSettings>(flow);
  stageCalibrationSettings* stage = made.get();
  // Compares identity, not content: the panel and the stage must work on one object, so that a
  // change made by either is seen by both.
  EXPECT_TRUE(stage->calibrationSettings().data().SameObject(flow));
  std::vector<std::string> seen;
  // Notes the text of the date line at the moment of the update, which shows whether the lines
  // were filled first.
  stage->calibrationSettings().onUpdate = [&] { seen.push_back(stage->labelLast().Text()); };
  Embed(std::move(made));
  EXPECT_TRUE(seen.empty()) << "no Update before the stage is shown";
  stage->RaiseShown();
  stage->RaiseShown();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], "Last Calibration Date: Unknown") << "the lines are filled before the panel refreshes";

  fw::JSONItem other;
  // New data must reach the panel as well as the stage, or the two would work on different
  // objects.
  stage->SetData(other);
  EXPECT_TRUE(stage->calibrationSettings().data().SameObject(other));
  EXPECT_TRUE(stage->data().SameObject(other));
  EXPECT_EQ(stage->calibrationSettings().Bounds().width, 908);
  EXPECT_EQ(stage->calibrationSettings().Bounds().height, 465);
  // 308 + 908 = 1216, the width of the stage.
  EXPECT_EQ(stage->calibrationSettings().Left(), 308) << "flush with the stage's right edge";
  EXPECT_EQ(stage->calibrationSettings().Top(), 70);
  const auto* heading = stage->Find<TavrelUI::OmbrixHeaderControl>("headerType");
  ASSERT_NE(heading, nullptr);
  EXPECT_EQ(heading->Top(), stage->calibrationSettings().Top()) << "the type heading is level with the panel";
  EXPECT_EQ(heading->Left(), 20);
  EXPECT_FALSE(stage->canvasPlaceholder().Backdrop().IsNil());
}

TEST_F(CalibrationSettingsTest, AFailureInShownEndsInTheApplicationAndThePopUpStillAnswers) {
  Open();
  WalkTo(2);
  // Kept so that the real display can be put back once the failure has been provoked.
  const plugins::Lumtra display = Globals::gGamma;
  Globals::gGamma = plugins::Lumtra();  // no display object
  window->bypassLUTsReset = true;
  window->stepTo(3);
  RunFor(ombrixMainWindow::kSlideMilliseconds + 100);
  // Exactly one exception was reported to the application, and the test goes on with the same
  // window.
  EXPECT_EQ(fw::testing::TakeUnhandledExceptions().size(), 1u) << "reported, not escaped";
  Globals::gGamma = display;

  auto& popup = Settings().valueType();
  {
    try {
      // The guard's destructor runs while the exception unwinds, so the pop-up is unlocked even
      // though nothing unlocks it by hand.
      TavrelUI::ScopedLockUpdate lock(popup);
      popup.SetSelectedItem(popup.ItemAt(2));
      throw std::runtime_error("between lock and unlock");
    } catch (const std::runtime_error&) {
    }
  }
  EXPECT_FALSE(popup.LockUpdate()) << "the guard let the pop-up go";
  EXPECT_EQ(Type(), 0) << "nothing was stored under the lock";
  // A different item is chosen with the lock gone, so the handler runs again and stores 1.
  popup.SetSelectedItem(popup.ItemAt(1));
  EXPECT_EQ(Type(), 1);
  EXPECT_FALSE(Globals::gFullCalibration);
}

}  // namespace
}  // namespace stages_test
