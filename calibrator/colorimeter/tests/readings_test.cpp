// The colorimeter window's readings end to end (the virtual colorimeter
// measures the patch the window drew), the display type it takes from the
// display record, the wait for the menu-bar utility's lock, and failures.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "colorimeter_env.h"
#include "colour/conversions.h"
#include "colour/difference.h"
#include "displayinfo/DisplayInfo.h"
#include "fw/clock.h"
#include "fw/events.h"
#include "fw/format.h"
#include "fw/screens.h"
#include "fw/ui_testing.h"
#include "globals/DisplayErrorDial.h"
#include "globals/ErrorDisplay.h"
#include "globals/Globals.h"
#include "settingsdialogs/PreferencesDialog.h"
#include "sim/sim.h"
#include "sim/usb_device.h"
#include "simpanel/SimPanel.h"

namespace {

using colorimeter_test::ColorimeterTest;
using colorimeter_test::kSensorDisplay;

// Answers a default object when the tracker does not list the sensor's display.
plugins::Lumtra SensorDisplay() {
  const plugins::LumtraTracker& tracker = Globals::gGammaTracker;
  for (auto g = tracker.GetFirstGammaObject(); !g.IsNil(); g = tracker.GetNextGammaObject(g))
    if (g.GetMonitorHandle() == kSensorDisplay) return g;
  return plugins::Lumtra();
}

// The display's record value of "Backlight"; nullptr takes the key out.
void SetBacklight(const char* value) {
  const plugins::Lumtra display = SensorDisplay();
  if (value) {
    DisplayInfo::SetValue(display, "Backlight", value);
    return;
  }
  DisplayInfo::Record record = DisplayInfo::RecordAt(display.Get(plugins::LumtraProperty::mDI_Index));
  if (record.HasKey("Backlight")) record.Remove("Backlight");
}

// Joins number and suffix as the window does, so expected texts are rounded by the same formatter.
std::string Line(double v, const char* pattern, const char* suffix) { return fw::Format(v, pattern) + suffix; }

TEST_F(ColorimeterTest, AReadingShowsWhatTheColorimeterMeasuresOfThePatch) {
  // Has to precede Open, because the window reads the record while it opens.
  SetBacklight("1");
  auto w = Open();
  EXPECT_EQ(w->m_DisplayType().Text(), "Standard LED");
  // The focus selects the old 255, so the typed digits replace it. The Tab presses below rely on
  // the same selection in the next field.
  TypeInto(*w, w->m_RGB_R(), "128");
  fw::testing::PressKey(*w, "\t");
  fw::testing::Type(*w, "128");
  fw::testing::PressKey(*w, "\t");
  fw::testing::Type(*w, "128");
  fw::testing::ProcessEvents();
  ASSERT_TRUE(w->TakeReading().Enabled());
  ASSERT_TRUE(w->TakeReading().Default());
  fw::testing::Click(w->TakeReading());
  EXPECT_EQ(w->told, std::vector<std::string>{"128,128,128"});

  // The same patch read directly, with the display type the window passed.
  plugins::XYZColor direct;
  ASSERT_EQ(Globals::gSensor.ReadXYZ(direct, 1, 1), 0);
  // Each reading asks for the matrix once: the first entry comes from the window, the second from
  // the direct call, and both carry type 1.
  EXPECT_EQ(DisplayTypesAsked(), (std::vector<int>{1, 1}));
  // A dark patch would make the comparisons below empty and the divisions by Y and by the sum
  // meaningless.
  ASSERT_GT(direct.Y, 1);
  EXPECT_EQ(w->m_XYZ().Text(), Line(direct.X, "#0.000", " X") + "\n" + Line(direct.Y, "#0.000", " Y") + "\n" +
                                   Line(direct.Z, "#0.000", " Z"));
  const double s = direct.X + direct.Y + direct.Z;
  EXPECT_EQ(w->m_xyY().Text(), Line(direct.X / s, "#0.000", " x") + "\n" + Line(direct.Y / s, "#0.000", " y") + "\n" +
                                   Line(direct.Y, "#0.000", " Y"));
  EXPECT_EQ(w->m_fL().Text(), Line(direct.Y, "#0.00", " cd^m2 "));
  XYZColor d50;
  ColorSpaces::cmsD50_XYZ(d50);
  const XYZColor reading{direct.X, direct.Y, direct.Z};
  const Types::LabColor lab = ColorSpaces::XYZ2Lab(reading, d50);
  EXPECT_EQ(w->m_Lab().Text(),
            Line(lab.L, "-#0.000", " L") + "\n" + Line(lab.a, "-#0.000", " a") + "\n" + Line(lab.b, "-#0.000", " b"));
  const Types::LuvColor luv = ColorSpaces::XYZ2Luv(reading, d50);
  EXPECT_EQ(w->m_Luv().Text(),
            Line(luv.L, "-#0.000", " L") + "\n" + Line(luv.u, "-#0.000", " u") + "\n" + Line(luv.v, "-#0.000", " v"));
  // The window scales the reading to Y 1 before it works out temperature and distance, so the
  // expected values need the same scaling.
  const XYZColor n{direct.X / direct.Y, 1, direct.Z / direct.Y};
  EXPECT_EQ(w->m_Kelvin().Text(), Line(static_cast<double>(ColorSpaces::XYZ2Kelvin(n)), "#0", " K") + "\n" +
                                      Line(ColorSpaces::CalculateDeltaAB(n, d50), "#0.000", " dab"));
  Grab(*w, "colorimeter-reading");

  // Return in a field takes a reading too.
  w->m_RGB_R().SetFocus();
  fw::testing::ProcessEvents();
  fw::testing::PressKey(*w, "\r");
  EXPECT_EQ(w->told.size(), 2u);
  // Three requests against two told colours, because the direct reading above went past the
  // window.
  EXPECT_EQ(DisplayTypesAsked().size(), 3u);
}

// With the control panel's "Follow the patch" ticked the colorimeter, left
// on the other display, goes onto the window's patch, on the display the
// window was put on, and reads the patch there.
TEST_F(ColorimeterTest, ThePanelsFollowThePatchReadsThePatchOnTheWindowsDisplay) {
  // Starts the colorimeter on the other display, so the checks below can pass only if it really
  // moved to the patch.
  ASSERT_TRUE(sim::MoveColorimeter("00000002", 1, 100, 100));
  std::shared_ptr<SimPanel> panel = fw::NewWindow<SimPanel>();
  panel->Show();
  // Ticked before the window exists; the choice has to hold after the panel is closed.
  fw::testing::Click(panel->FollowPatch);
  panel->Close();
  auto w = Open();
  ASSERT_EQ(w->DisplayID(), kSensorDisplay);
  TypeInto(*w, w->m_RGB_R(), "128");
  fw::testing::PressKey(*w, "\t");
  fw::testing::Type(*w, "64");
  fw::testing::ProcessEvents();
  fw::testing::Click(w->TakeReading());
  // Blue was not typed and keeps its start value of 255.
  EXPECT_EQ(w->told, std::vector<std::string>{"128,64,255"});

  const sim::ColorimeterState c = sim::Colorimeters().at(0);
  EXPECT_EQ(c.display, kSensorDisplay);
  const fw::Rect display = fw::ScreenForDisplayOrMain(kSensorDisplay).bounds;
  // Window positions count across all displays, while the colorimeter's are in its display's own
  // points. With the display starting at 1920, a window at 1950 has its patch at 1950 + 20 - 1920
  // = 50.
  const fw::Rect patch{w->Left() + w->m_Patch().Left() - display.left, w->Top() + w->m_Patch().Top() - display.top,
                       w->m_Patch().Width(), w->m_Patch().Height()};
  EXPECT_TRUE(patch.Contains(c.x, c.y)) << c.x << ", " << c.y;
  const fw::Color under = fw::testing::ScreenPixel(kSensorDisplay, c.x, c.y);
  EXPECT_EQ(colorimeter_test::Rgb(under.red, under.green, under.blue), "128,64,255");
  // What the window shows is what the colorimeter read there.
  plugins::XYZColor direct;
  ASSERT_EQ(Globals::gSensor.ReadXYZ(direct, 1, 1), 0);
  EXPECT_EQ(w->m_fL().Text(), Line(direct.Y, "#0.00", " cd^m2 "));
  // Checks the driver against the simulator's own measurement at that point and allows a
  // difference of 1 per cent.
  EXPECT_NEAR(direct.Y, sim::MeasureAt(kSensorDisplay, c.x, c.y).Y, 0.01 * direct.Y);
}

TEST_F(ColorimeterTest, TheLabelsFollowThePatterns) {
  // A nullptr leaves that label unchecked. In the first case the sum is 303.95, so x is 95.05 /
  // 303.95 = 0.313 and y is 100 / 303.95 = 0.329. The second case is the D50 white itself, which
  // has to come out as L 100 with a and b at 0.
  const struct {
    plugins::XYZColor xyz;
    const char* XYZ;
    const char* xyY;
    const char* Lab;
    const char* Kelvin;
    const char* fL;
  } cases[] = {
      {{95.05, 100, 108.9}, "95.050 X\n100.000 Y\n108.900 Z", "0.313 x\n0.329 y\n100.000 Y", nullptr, nullptr,
       "100.00 cd^m2 "},
      {{96.42, 100, 82.49}, nullptr, nullptr, "100.000 L\n0.000 a\n0.000 b", nullptr, nullptr},
      // No luminance, or none that is finite: no colour temperature.
      {{0, 0, 0}, "0.000 X\n0.000 Y\n0.000 Z", "0.000 x\n0.000 y\n0.000 Y", nullptr, "-\n-", "0.00 cd^m2 "},
      {{1, -0.5, 1}, "1.000 X\n-0.500 Y\n1.000 Z", nullptr, nullptr, "-\n-", "-0.50 cd^m2 "},
      {{std::numeric_limits<double>::quiet_NaN(), 1, 1}, nullptr, nullptr, nullptr, "-\n-", "1.00 cd^m2 "},
      {{1, std::numeric_limits<double>::infinity(), 1}, nullptr, nullptr, nullptr, "-\n-", nullptr},
  };
  auto w = Open();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xyz.X);
    // Called directly, so values that no patch would produce can be shown without a reading.
    w->ShowReading(c.xyz);
    if (c.XYZ) {
      EXPECT_EQ(w->m_XYZ().Text(), c.XYZ);
    }
    if (c.xyY) {
      EXPECT_EQ(w->m_xyY().Text(), c.xyY);
    }
    if (c.Lab) {
      EXPECT_EQ(w->m_Lab().Text(), c.Lab);
    }
    if (c.Kelvin) {
      EXPECT_EQ(w->m_Kelvin().Text(), c.Kelvin);
    }
    if (c.fL) {
      EXPECT_EQ(w->m_fL().Text(), c.fL);
    }
  }
}

TEST_F(ColorimeterTest, TheDisplayTypeComesFromTheRecordOfTheDisplayUnderTheWindow) {
  // The row is what the pop-up shows, the code is what the colorimeter is asked with. 5 lies above
  // the largest type and -3 below 0, so both fall back to Wide LED, as does a missing key, which
  // reads as -1. A display without a record reads as 0 instead and gives General.
  const struct {
    const char* backlight;  // nullptr: no such key
    bool unbound;           // the display has no record
    const char* row;
    int code;
  } cases[] = {
      {"1", false, "Standard LED", 1}, {"0", false, "General", 0},     {"3", false, "GB LED", 3},
      {"4", false, "High Brightness Mode", 4}, {"5", false, "Wide LED", 2}, {"-3", false, "Wide LED", 2},
      {nullptr, false, "Wide LED", 2},  {"1", true, "General", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.backlight ? c.backlight : "none") + (c.unbound ? " unbound" : ""));
    const plugins::Lumtra display = SensorDisplay();
    const int64_t record = display.Get(plugins::LumtraProperty::mDI_Index);
    SetBacklight(c.backlight);
    // Cuts the link between display and record for as long as the window opens. It is restored
    // right after, since the next case looks up the record through this index.
    if (c.unbound) display.Set(plugins::LumtraProperty::mDI_Index, -1);
    auto w = Open();
    display.Set(plugins::LumtraProperty::mDI_Index, record);
    // Four rows from the list and the high brightness row that is added for the H colorimeter.
    EXPECT_EQ(w->m_DisplayType().RowCount(), 5);
    EXPECT_EQ(w->m_DisplayType().Text(), c.row);
    EXPECT_EQ(w->fLastSelectedItem, w->m_DisplayType().ListIndex());
    fw::testing::Click(w->TakeReading());
    ASSERT_FALSE(DisplayTypesAsked().empty());
    // The trace still holds the requests of the earlier cases, so the newest entry is the one that
    // counts.
    EXPECT_EQ(DisplayTypesAsked().back(), c.code);
    w->Close();
    fw::testing::ProcessEvents();
  }
  // A window whose corner is on no display.
  auto w = Open();
  w->m_DisplayType().SetListIndex(1);
  // With the corner at -5000 the search finds no display that contains it, and the fallback type
  // stays.
  w->SetLeft(-5000);
  w->SetDisplayTypeForThisDisplay();
  EXPECT_EQ(w->m_DisplayType().Text(), "Wide LED");
}

class OtherColorimeterTest : public ColorimeterTest {
 protected:
  // Set in the constructor because SetUp already picks the sensor by it.
  OtherColorimeterTest() { kind_ = "X"; }
};

// Code 4 is in range for the H colorimeter alone. Here the largest type is GB LED with code 3, so
// the record's 4 falls back to Wide LED.
TEST_F(OtherColorimeterTest, HighBrightnessIsTheHModelsOnly) {
  SetBacklight("4");
  auto w = Open();
  EXPECT_EQ(w->m_DisplayType().RowCount(), 4);
  EXPECT_EQ(w->m_DisplayType().Text(), "Wide LED");
  EXPECT_TRUE(w->TakeReading().Enabled());
}

TEST_F(ColorimeterTest, OpeningWaitsWhileTheUtilityMeasures) {
  // A tick is a sixtieth of a second, so 10800 ms are 648 ticks: after 21 sleeps, at 630, the lock
  // is still held, and the 22nd ends at 660. 2000 ms are 120 ticks, exactly 4 sleeps.
  const struct {
    int64_t releaseMs;
    int64_t sleeps;  // of 30 ticks, until the window is open
    size_t beeps;
  } cases[] = {
      // Held beyond the window's 600 ticks: one beep, then the check, which
      // finds the lock free after its first sleep.
      {10800, 22, 1},
      {2000, 4, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.releaseMs);
    // Beeps are counted per case, so those of the case before have to go.
    services_->ClearTranscript();
    shell_test::LockHolder utility(App::kUtilityBusyLock);
    ASSERT_TRUE(utility.Holds());
    // Scheduled beforehand because creating the window does not return until the wait is over; the
    // release has to happen during that wait.
    fw::CallLater(c.releaseMs, [&] { utility.Release(); });
    const int64_t start = fw::Ticks();
    // Created directly, as the fixture's Open lets a further 100 ms pass and would spoil the tick
    // count.
    auto w = fw::NewWindow<colorimeter_test::TestColorimeter>();
    const int64_t ticks = fw::Ticks() - start;
    EXPECT_EQ(ticks, c.sleeps * 30);
    EXPECT_EQ(Entries("beep").size(), c.beeps);
    EXPECT_FALSE(w->fSensorNotReady);
    EXPECT_TRUE(w->TakeReading().Enabled());
    w->Close();
    fw::testing::ProcessEvents();
  }
}

TEST_F(ColorimeterTest, AFailedReadingIsReportedAndShowsWhatTheDriverLeft) {
  auto w = Open();
  // Fills the labels first, so the zeros checked at the end prove that the failed reading
  // overwrote them.
  w->ShowReading({10, 20, 30});
  std::vector<std::string> shown;
  // Queued before the click, which does not return until the error dialog has been closed.
  fw::testing::QueueModalStep([&](fw::Window& window) {
    auto& error = dynamic_cast<DisplayErrorDial&>(window);
    shown = {error.msg.Text(), error.where.Text(), error.what.Text()};
    fw::testing::Click(error.PB_OK1);
  });
  const auto device = sim::ConnectedUsbDevices().at(0);
  // The fault stays in force for the window's reading and for the direct one below, so both end
  // with the same error code.
  device->InjectFault(sim::UsbFault::kWrongStatus, 100);
  fw::testing::Click(w->TakeReading());
  // The driver's answer to the same request.
  plugins::XYZColor ignored;
  // Type 2 belongs to Wide LED, the row the window falls back to when the record names no usable
  // type.
  const int64_t code = Globals::gSensor.ReadXYZ(ignored, 2, 1);
  device->ClearFaults();
  ASSERT_NE(code, 0);
  EXPECT_EQ(shown, (std::vector<std::string>{
                       "An error occurred while taking a reading, make sure the sensor is properly attached.",
                       "Colorimeter.TakeReading.Action 17", Utils::ErrorWhat(code)}));
  // The window starts each reading from zeros and shows the colour even after an error; here the
  // driver left it untouched.
  EXPECT_EQ(w->m_XYZ().Text(), "0.000 X\n0.000 Y\n0.000 Z");
  EXPECT_EQ(w->m_xyY().Text(), "0.000 x\n0.000 y\n0.000 Y");
  EXPECT_EQ(w->m_Kelvin().Text(), "-\n-");
  EXPECT_EQ(w->m_fL().Text(), "0.00 cd^m2 ");
}

// A colorimeter twenty times as sensitive as the built-in one: the white
// patch brings its counts to the top of their range.
class TooBrightTest : public ColorimeterTest {
 protected:
  TooBrightTest() {
    // The text has to end in a comma and a space, because the fixture puts the position key
    // straight after it.
    colorimeterKeys_ = R"("response": [[1800, 200, 0], [200, 1900, 100], [0, 100, 1600], [1000, 1000, 0], )"
                       R"([0, 1000, 1000], [600, 800, 600]], )";
  }
};

TEST_F(TooBrightTest, AReadingOfADisplayTooBrightForTheColorimeterSaysSo) {
  auto w = Open();
  w->ShowReading({10, 20, 30});
  TypeInto(*w, w->m_RGB_R(), "255");
  fw::testing::PressKey(*w, "\t");
  fw::testing::Type(*w, "255");
  fw::testing::PressKey(*w, "\t");
  fw::testing::Type(*w, "255");
  fw::testing::ProcessEvents();
  std::vector<std::string> shown;
  fw::testing::QueueModalStep([&](fw::Window& window) {
    auto& error = dynamic_cast<DisplayErrorDial&>(window);
    shown = {error.msg.Text(), error.what.Text()};
    fw::testing::Click(error.PB_OK1);
  });
  fw::testing::Click(w->TakeReading());
  // The colour is told before the reading is taken, so it is noted although the reading fails.
  EXPECT_EQ(w->told, std::vector<std::string>{"255,255,255"});
  EXPECT_EQ(shown, (std::vector<std::string>{
                       "The display is brighter than the colorimeter can read. Lower the display's brightness, "
                       "then measure again.",
                       Utils::ErrorWhat(0x10016)}));
  EXPECT_EQ(w->m_XYZ().Text(), "0.000 X\n0.000 Y\n0.000 Z");
}

TEST_F(ColorimeterTest, InitializeAsksNothingOfTheCurrentColorimeters) {
  auto w = Open();
  EXPECT_FALSE(w->Initialize().Visible());
  EXPECT_FALSE(Globals::gSensor.NeedsDetectFrequency());
  // A value other than 255 shows whether the frequency detection was entered, since that would set
  // all three fields to 255.
  w->m_RGB_R().SetText("10");
  // Called directly because the button is hidden. The action still ends in UpdateControls, which
  // enables the button.
  w->Initialize_Action();
  EXPECT_EQ(w->m_RGB_R().Text(), "10");
  EXPECT_TRUE(w->Initialize().Enabled());
  EXPECT_FALSE(w->Initialize().Default());
}

TEST_F(ColorimeterTest, RussianWidensTheDisplayTypeToTheValueBoxes) {
  // Has to be in place before Open, where the language is looked up.
  UseTranslations("ru", {{"QVN_21_Strings.kLanguage", "RUS"}});
  auto w = Open();
  const fw::Control* widened[] = {&w->m_DisplayType(), &w->m_DisplayType_Label()};
  for (const fw::Control* c : widened) {
    EXPECT_EQ(c->Left(), w->m_Kelvin().Left()) << c->Name();
    // Both controls start 6 further left, at 579 instead of 585, and are 196 wide, so the right
    // edge remains at 775.
    EXPECT_EQ(c->Left() + c->Width(), 585 + 190) << c->Name();
  }
}

class NoColorimeterTest : public ColorimeterTest {
 protected:
  // Set before SetUp runs, so the description of the test's world leaves the colorimeter out.
  NoColorimeterTest() { withColorimeter_ = false; }
};

TEST_F(NoColorimeterTest, BothButtonsAreDisabledAndNothingIsRead) {
  std::vector<std::string> messages;
  // Opening the window leads through three dialogs: a message, the preferences, which are
  // cancelled, and a second message. The answers have to be queued in that order and before Open,
  // which waits for each dialog.
  ReadErrors(&messages, 1);
  fw::testing::QueueModalStep(
      [](fw::Window& window) { fw::testing::Click(dynamic_cast<PreferencesDialog&>(window).PB_Cancel1()); });
  ReadErrors(&messages, 1);
  auto w = Open();
  EXPECT_EQ(messages, (std::vector<std::string>{"Please select your sensor from the following dialog",
                                                "No sensor was selected"}));
  EXPECT_FALSE(w->TakeReading().Enabled());
  EXPECT_FALSE(w->Initialize().Enabled());
  // The disabled buttons are bypassed to reach the actions themselves. Both return when no device
  // is present, before a colour is told.
  w->TakeReading_Action();
  w->Initialize_Action();
  EXPECT_TRUE(w->told.empty());
  // Open emptied the label and no reading was shown, so it is blank and does not hold zeros.
  EXPECT_EQ(w->m_XYZ().Text(), "");
}

}  // namespace
