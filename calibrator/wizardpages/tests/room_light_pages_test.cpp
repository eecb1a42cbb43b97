// The classic wizard's room-light pages: the measurement on leaving page 34
// (the virtual colorimeter lying in the sim's room light), the level table,
// and page 18's texts and choices, in the sheet with the real routing.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "fw/fontmetrics.h"
#include "fw/format.h"
#include "fw/ui_testing.h"
#include "globals/Globals.h"
#include "globals/PluginClasses.h"
#include "globals/RoomLightRule.h"
#include "sim/usb_device.h"
#include "wizard_env.h"
#include "wizardpages/RegisterPages.h"
#include "wizardpages/TGT_AmbientAnalysis.h"
#include "wizardpages/TGT_AmbientMeasurement.h"

namespace {

using plugins::LumtraProperty;
using wizard_test::WizardTest;

// Opens the colorimeter of gSensor's class, as the application does, and
// counts what the pages hand to the shell.
class RoomShell : public wizard_test::RecordingShell {
 public:
  // The count goes up before the device is opened, so attempts that fail are counted too. The
  // result comes from the device itself: with no colorimeter in the description this answers
  // false, and leaving page 34 is refused.
  bool SensorIsSelected(bool, bool, int64_t port) override {
    ++sensorChecks;
    Globals::gSensor.Initialize(2, port);
    return Globals::gSensor.DeviceIsPresent();
  }
  void DoUpdateUtilityInfoFile() override { ++utilityUpdates; }
  int sensorChecks = 0, utilityUpdates = 0;
};

// Every character 7 points wide.
class FixedMetrics : public fw::FontMetrics {
 public:
  // The width comes from the byte count, so the seven points per character hold for ASCII texts
  // only.
  double TextWidth(const std::string& text, const fw::Font&) override { return 7.0 * static_cast<double>(text.size()); }
  double Ascent(const fw::Font&) override { return 12; }
  double LineHeight(const fw::Font&) override { return 16; }
};

// Sets up the wizard on one virtual display with a recording shell. The measurement results, the
// sensor, the running shell and the font metrics are global, so SetUp and TearDown have to put
// them back around each test.
class RoomLightPagesTest : public WizardTest {
 protected:
  std::string Description() const override { return Room(lux_, true); }
  // Both the display list and the optional colorimeter entry end in a comma, so the room entry can
  // follow either one and the text stays valid JSON.
  static std::string Room(double lux, bool colorimeter) {
    std::string text = R"({ "displays": [
  { "id": 1, "connector": "SIM-1", "main": true, "bounds": { "x": 0, "y": 0, "width": 1280, "height": 800 },
    "edid": { "vendor": "TVR", "product": 101, "serial": 1, "name": "Tavrel Sim 24" } } ],)";
    if (colorimeter) text += R"( "colorimeters": [ { "kind": "X", "serial": "00000001", "display": 1 } ],)";
    return text + R"( "room": { "lux": )" + fw::Format(lux, "0.00") + " } }";
  }
  void SetUp() override {
    WizardTest::SetUp();
    wizardpages::RegisterPages();
    SetRunningShell(&room_);
    Globals::gSensor = plugins::Vomerix::New("CTavrelX");
    using M = TGT_AmbientMeasurement;
    // These results are static and outlive a test. Without the reset, the test that accepts
    // without a measurement could find 180 and 6500 left by an earlier one.
    M::gAmbientIndex = 0;
    M::gAmbientText.clear();
    M::gWhiteLevelRecommendation = M::gWhitePointRecommendation = 0;
    M::gMeasured = false;
  }
  // The running shell points at room_, a member of this fixture, so the pointer has to be cleared
  // before the fixture is destroyed.
  void TearDown() override {
    fw::SetFontMetrics(nullptr);
    Globals::gSensor = plugins::Vomerix();
    SetRunningShell(nullptr);
    WizardTest::TearDown();
  }

  WizardSheet& sheet() { return wizard_->sheet; }
  template <class Page>
  Page& Enter(int64_t index) {
    // The wizard is opened on the first call only. Later calls move the same sheet, so a test can
    // return to a page and find its controls as it left them.
    if (!wizard_) Open();
    sheet().SetValue(index);
    auto* page = dynamic_cast<Page*>(sheet().CurrentPage());
    EXPECT_NE(page, nullptr) << index;
    page->OnSetActive();
    return *page;
  }
  // Page 34, then Next: the measurement.
  void Measure() {
    // A successful measurement moves the sheet to page 18 and a failed one leaves it on 34;
    // callers tell the two apart by CurrentIndex.
    Enter<TGT_AmbientMeasurement>(34);
    sheet().CurrentPage()->WP_Next();
  }
  // Fetches the page from the sheet without making it current or activating it. The wizard must
  // already be open, so Measure or Enter comes first.
  TGT_AmbientAnalysis& Analysis() { return *dynamic_cast<TGT_AmbientAnalysis*>(sheet().mPage[18]); }

  // The target of gGamma as the pages may change it.
  struct Target {
    int64_t kelvin, mode;
    double white, black, fileWhite, fileBlack;
    std::string name;
    // Compares every member, the doubles exactly: an untouched target must be identical, not
    // merely close.
    bool operator==(const Target&) const = default;
  };
  // Returns copies, so a snapshot taken before a step keeps its values when the step changes
  // gGamma. The order of the values must match the members of Target.
  static Target Current() {
    const plugins::Lumtra& g = Globals::gGamma;
    return {g.GetTargetKelvin(),         g.Get(LumtraProperty::mLuminanceMode), g.GetTargetWhiteLuminance(),
            g.GetTargetBlackLuminance(), g.GetTargetFileWhiteLuminance(),       g.GetTargetFileBlackLuminance(),
            g.GetTargetName()};
  }

  // 20 lux lies between the table's 13 (level 1) and 30 (level 2), so a measurement gives "Medium"
  // with 180 and 6500.
  double lux_ = 20;
  RoomShell room_;
};

TEST_F(RoomLightPagesTest, TheLevelTable) {
  TGT_AmbientMeasurement page;
  // The rows sit on both sides of the bounds: 3 is still level 0 and 3.5 is level 1, 65 is level 3
  // and 65.1 is level 4. A negative value falls to the lowest level, and NaN, for which every
  // ordering comparison is false, to the highest.
  const struct {
    double lux;
    int level;
    const char* name;
    int64_t white, kelvin;
  } cases[] = {{0, 0, "Very Low", 90, 5000},     {-4, 0, "Very Low", 90, 5000},    {3, 0, "Very Low", 90, 5000},
               {3.5, 1, "Moderately Low", 120, 5800}, {13, 1, "Moderately Low", 120, 5800},
               {30, 2, "Medium", 180, 6500},     {65, 3, "High", 200, 6500},       {65.1, 4, "Very High", 200, 6500},
               {20000, 4, "Very High", 200, 6500},
               {std::numeric_limits<double>::quiet_NaN(), 4, "Very High", 200, 6500}};
  for (const auto& c : cases)
    for (const auto* bounds : {&page.mLevelLCD, &page.mLevelCRT}) {
      SCOPED_TRACE(c.lux);
      const int level = RoomLightRule::LevelFor(c.lux, *bounds);
      EXPECT_EQ(level, c.level);
      EXPECT_EQ(TGT_AmbientMeasurement::GetStr5555(level), c.name);
      // The level is used directly as the index of both recommendation arrays, so it has to stay
      // within 0 to 4.
      EXPECT_EQ(TGT_AmbientMeasurement::gWlRecc[level], c.white);
      EXPECT_EQ(TGT_AmbientMeasurement::gWpRecc[level], c.kelvin);
    }
  // The nearest indices on either side of 0 to 4; they get a fixed placeholder text.
  for (const int64_t outside : {-1, 5}) {
    EXPECT_EQ(TGT_AmbientMeasurement::GetStr5555(outside), "Str5555");
    EXPECT_EQ(TGT_AmbientAnalysis::GetStr5566(outside), "Str5566");
    EXPECT_EQ(TGT_AmbientAnalysis::GetStr5566_Medium(outside), "Str5566");
  }
  // The Medium variant has its own wording at level 2 and shares the text at level 3.
  EXPECT_EQ(TGT_AmbientAnalysis::GetStr5566_Medium(3), TGT_AmbientAnalysis::GetStr5566(3));
  EXPECT_NE(TGT_AmbientAnalysis::GetStr5566_Medium(2), TGT_AmbientAnalysis::GetStr5566(2));
  EXPECT_EQ(TGT_AmbientMeasurement::gSelf, &page);
}

TEST_F(RoomLightPagesTest, TheAnalysisPagesControlsInTheirOrder) {
  TGT_AmbientAnalysis page;
  // The two choices come right after their texts; "Accept" is chosen at first.
  const char* const order[] = {"Rectangle2",   "StaticTextEX2",        "StaticTextEX1",
                               "m_ChangeSettings", "m_ChangeSettings",  "StaticText5",
                               "StaticText6",  "StaticText7",          "StaticTextBrightness",
                               "StaticTextWhitePoint", "StaticText1",  "StaticTextAmbientLevel",
                               "StaticTextComment", "Rectangle1",      "Canvas2",
                               "Line1",        "StaticText2",          "m_Instructions1"};
  // Fatal on purpose: with a different count the loop below could read past the end of order.
  ASSERT_EQ(page.ControlCount(), static_cast<int>(std::size(order)));
  for (int i = 0; i < page.ControlCount(); ++i) EXPECT_EQ(page.ControlAt(i)->Name(), order[i]) << i;
  // Members of the page's class, by index, each with the page's focus handler.
  for (int i = 0; i < 2; ++i) {
    // The class keyword is needed because the page's method of the same name hides the type. Both
    // choices share one name, so Find also takes the index.
    EXPECT_EQ(page.ControlAt(3 + i), page.Find<class TGT_AmbientAnalysis::m_ChangeSettings>("m_ChangeSettings", i));
    EXPECT_TRUE(page.m_ChangeSettings(i).onFocusReceived) << i;
  }
  EXPECT_FALSE(page.m_ChangeSettings(0).Value());
  EXPECT_TRUE(page.m_ChangeSettings(1).Value());
}

TEST_F(RoomLightPagesTest, MeasuredAndAcceptedTheRecommendationBecomesTheTarget) {
  Measure();
  ASSERT_EQ(sheet().CurrentIndex(), 18);
  plugins::XYZColor stored;
  Globals::gGamma.GetAmbientLight(stored);
  EXPECT_NEAR(stored.Y, 20, 0.5);
  EXPECT_EQ(TGT_AmbientMeasurement::gAmbientText, "Medium");
  TGT_AmbientAnalysis& page = Analysis();
  page.OnSetActive();
  EXPECT_EQ(page.StaticText1.Text(), "Room light is");
  EXPECT_EQ(page.StaticTextAmbientLevel.Text(), "Medium.");
  // Searching backwards from position 0 can match only at the start, so this tests the beginning
  // of the comment.
  EXPECT_EQ(page.StaticTextComment.Text().rfind("This level is appropriate for typical photo editing.", 0), 0u)
      << page.StaticTextComment.Text();
  EXPECT_EQ(page.StaticTextBrightness.Text(), "180 cd/m^2");
  EXPECT_EQ(page.StaticTextWhitePoint.Text(), "6500");
  EXPECT_TRUE(page.m_ChangeSettings(1).Value());

  page.WP_Next();
  const Target t = Current();
  EXPECT_EQ(t.kelvin, 6500);
  EXPECT_EQ(t.mode, 1);
  EXPECT_DOUBLE_EQ(t.white, 180);
  EXPECT_DOUBLE_EQ(t.black, -1);
  EXPECT_DOUBLE_EQ(t.fileWhite, -1);
  EXPECT_DOUBLE_EQ(t.fileBlack, -1);
  EXPECT_EQ(t.name, "Untitled") << "the library answers the name without its extension";
  EXPECT_EQ(room_.utilityUpdates, 1);
  EXPECT_EQ(room_.toolRefreshes, 1) << "the open tool windows show the new target";
  EXPECT_NE(sheet().CurrentIndex(), 18);
}

TEST_F(RoomLightPagesTest, KeepLeavesTheTargetAndNeitherChoiceBeepsAndStays) {
  Measure();
  TGT_AmbientAnalysis& page = Analysis();
  // Taken after the measurement, so a later difference could come only from leaving page 18.
  const Target before = Current();
  // A press on the text of a choice chooses it.
  fw::testing::Click(page.StaticTextEX1, 3, 10);
  EXPECT_TRUE(page.m_ChangeSettings(0).Value());
  EXPECT_FALSE(page.m_ChangeSettings(1).Value());
  // The focus alone chooses nothing.
  page.m_ChangeSettings(1).onFocusReceived();
  EXPECT_TRUE(page.m_ChangeSettings(0).Value());
  EXPECT_FALSE(page.m_ChangeSettings(1).Value());
  page.WP_Next();
  EXPECT_EQ(Current(), before);
  EXPECT_EQ(room_.utilityUpdates, 1);

  Enter<TGT_AmbientAnalysis>(18);
  // Choice 1 has been off since the press above and entering the page again does not restore it,
  // so clearing choice 0 leaves neither chosen.
  page.m_ChangeSettings(0).SetValue(false);
  const size_t beeps = Beeps();
  page.WP_Next();
  EXPECT_EQ(sheet().CurrentIndex(), 18) << "neither choice: the page stays";
  EXPECT_EQ(Beeps(), beeps + 1);
  EXPECT_EQ(room_.utilityUpdates, 2) << "the utility is still told";
}

TEST_F(RoomLightPagesTest, AProjectorNeverTellsTheUtility) {
  Measure();
  // Set after the measurement and before page 18 is left. The target is still written; only the
  // call for the utility is left out.
  Globals::gGamma.SetMonitorType(2);
  Analysis().WP_Next();
  EXPECT_EQ(Current().kelvin, 6500);
  EXPECT_EQ(room_.utilityUpdates, 0);
}

TEST_F(RoomLightPagesTest, AFailedMeasurementBeepsStaysAndKeepsTheEarlierResults) {
  Measure();
  // Level 2 differs from the 0 set in SetUp, so the checks below can tell kept results from
  // cleared ones.
  ASSERT_EQ(TGT_AmbientMeasurement::gAmbientIndex, 2);
  const auto devices = sim::ConnectedUsbDevices();
  ASSERT_EQ(devices.size(), 1u);
  devices[0]->InjectFault(sim::UsbFault::kWrongStatus, 1000);
  const size_t beeps = Beeps();
  Measure();
  EXPECT_EQ(sheet().CurrentIndex(), 34);
  EXPECT_EQ(Beeps(), beeps + 1);
  EXPECT_EQ(TGT_AmbientMeasurement::gAmbientIndex, 2);
  EXPECT_EQ(TGT_AmbientMeasurement::gWhiteLevelRecommendation, 180);
  // With the fault gone, the next refusal can come only from the missing colorimeter.
  devices[0]->ClearFaults();

  // Without a colorimeter the shell says so and the page stays; Back never
  // measures.
  world().sandbox().UseDescription(Room(20, false));
  const int checks = room_.sensorChecks;
  Measure();
  EXPECT_EQ(room_.sensorChecks, checks + 1);
  EXPECT_EQ(sheet().CurrentIndex(), 34);
  sheet().CurrentPage()->WP_Back();
  EXPECT_EQ(room_.sensorChecks, checks + 1);
  // Nor does a jump through the shortcut pop-up.
  Enter<TGT_AmbientMeasurement>(34);
  // The flag is raised only around the jump, so that WP_Go sees it and later steps do not.
  sheet().shortcutChanged = true;
  sheet().CurrentPage()->WP_Go(18);
  sheet().shortcutChanged = false;
  EXPECT_EQ(sheet().CurrentIndex(), 18);
  EXPECT_EQ(room_.sensorChecks, checks + 1);
}

TEST_F(RoomLightPagesTest, WithoutAMeasurementAcceptChangesNothing) {
  // 5500 and 140 appear in no row of the level table, so a recommendation written by mistake would
  // show.
  Globals::gGamma.SetTargetWhitePoint(int64_t{5500});
  Globals::gGamma.SetUserWhiteLuminance(140);
  const Target before = Current();
  TGT_AmbientAnalysis& page = Enter<TGT_AmbientAnalysis>(18);
  EXPECT_EQ(page.StaticTextBrightness.Text(), "0 cd/m^2") << "the texts stay as they are";
  ASSERT_TRUE(page.m_ChangeSettings(1).Value());
  page.WP_Next();
  EXPECT_EQ(Current(), before) << "never a target of 0 K and 0 cd/m^2";
  EXPECT_EQ(room_.toolRefreshes, 0);
}

TEST_F(RoomLightPagesTest, TheLevelFollowsTheMeasuredLeadInOnce) {
  // Must come before the page is entered, because the label is measured on the first activation
  // only.
  fw::SetFontMetrics(std::make_shared<FixedMetrics>());
  TGT_AmbientAnalysis& page = Enter<TGT_AmbientAnalysis>(18);
  const int left = page.StaticText1.Left();
  // "Room light is " is 14 characters.
  EXPECT_EQ(page.StaticText1.Width(), 98);
  // The text alone has 13 characters, or 91 points; the counted trailing space makes it 98 and
  // leaves a gap before the level.
  EXPECT_EQ(page.StaticTextAmbientLevel.Left(), left + 98);
  EXPECT_TRUE(page.fUpdatedLabel);
  // Any width other than 98 will do: a second placement would set it back to 98.
  page.StaticText1.SetWidth(50);
  page.OnSetActive();
  EXPECT_EQ(page.StaticText1.Width(), 50) << "placed once";
}

}  // namespace
