// The backlight technology and display controls panels side by side in a
// window on the virtual display: real clicks, the driven clock, the record
// files counted as they are written, the application's backlight numbers
// kept by a test shell.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "chooser_env.h"
#include "displayinfo/DisplayInfo.h"
#include "displaysetup/DisplayTypeDefaults.h"
#include "displaysetup/displaySetupBacklight.h"
#include "displaysetup/displaySetupControls.h"
#include "displaysetup/modalLCDRGBWarning.h"
#include "fw/ui_testing.h"
#include "globals/Globals.h"
#include "mainwindow/MainWindowShell.h"
#include "prefs/XmlPreferences.h"

namespace {

using plugins::LumtraProperty;

// The application's backlight numbers as a start-up leaves them, except
// the positions, which only the panel's list sets here.
class BacklightShell : public MainWindowShell {
 public:
  bool SensorIsSelected(bool, bool, int64_t) override { return true; }
  bool SensorSupportsMonitor() override { return true; }
  void DoShowProjectorCalibrationInstructions() override {}
  bool IsTapwiseCalibration() const override { return false; }
  bool HasFinishedOpen() const override { return true; }
  // The numbers handed out have to refer to n and not copy it, since the tests read what the panel
  // stored straight from shell.n.
  std::optional<BacklightNumbers> Backlight() override {
    return BacklightNumbers{n[0], n[1], n[2], n[3], n[4], n[5], n[6]};
  }
  // Five positions (-1 until set), m_displayType, m_prev_displayType.
  int64_t n[7] = {-1, -1, -1, -1, -1, 2, 2};
};

class Panels : public chooser_env::ChooserTest {
 protected:
  // The shell and the preferences are put in place before a test opens any window, because the
  // panels use both.
  void SetUp() override {
    ChooserTest::SetUp();
    SetRunningShell(&shell);
    Globals::gNewPrefs = std::make_shared<XmlPreferences>("Tavrel", "Tavrel X2", "Preferences.xml");
  }
  // The windows close first, while the shell and the preferences that their panels use still
  // exist. The shell is a member of this fixture, so the global pointer to it is cleared before it
  // is destroyed.
  void TearDown() override {
    fw::testing::CloseAllWindows();
    Globals::gNewPrefs = nullptr;
    SetRunningShell(nullptr);
    ChooserTest::TearDown();
  }

  // A window with both panels; the accordion's opening builds its list.
  void OpenPanels() {
    window = fw::NewWindow<TavrelUI::OmbrixWindow>();
    window->SetBounds(fw::Rect{60, 60, 860, 520});
    window->Show();
    fw::testing::ProcessEvents();
    backlight = &window->Add<displaySetupBacklight>("backlight", 20, 20, displaySetupBacklight::kWidth,
                                                    displaySetupBacklight::kHeight);
    controls = &window->Add<displaySetupControls>("identifyControls", 440, 20, displaySetupControls::kWidth,
                                                  displaySetupControls::kHeight);
    // The panels write into these same items, so a test can read the stored values from
    // backlightData and controlsData. A test that opens the panels several times assigns a new
    // item first to start without old keys.
    backlight->SetData(backlightData);
    controls->SetData(controlsData);
    controls->onChanged = [this] { ++controlsChanged; };
    fw::testing::ProcessEvents();
  }
  void Paint() {
    window->Refresh(true);
    fw::testing::ProcessEvents();
  }
  int64_t Selected() const {
    auto& a = backlight->accordionSelector();
    return a.IndexOf(a.SelectedItem());
  }
  // Each call takes the counts gathered so far, so the result is the number of writes since the
  // last call. A record file that was not written counts as 0.
  int Writes() { return TakeWrites()[RecordFileOf(Globals::gGamma)]; }
  // The default text tells a missing key from one that is stored empty.
  static std::string Record(const char* key) { return DisplayInfo::GetValue(Globals::gGamma, key, "absent"); }
  static void SetRecord(const char* key, const std::string& value) {
    // The word "absent" stands for a missing key here as in Record(), so a table can use one
    // column both to set up and to compare.
    DisplayInfo::Record record = DisplayInfo::RecordAt(Globals::gGamma.Get(LumtraProperty::mDI_Index));
    if (value == "absent") {
      if (record.HasKey(fw::Variant(key))) record.Remove(fw::Variant(key));
    } else {
      DisplayInfo::SetValue(Globals::gGamma, key, value);
    }
  }
  // The capabilities the controls panel shows, set in the display object.
  static void SetCapabilities(int64_t brightness, int64_t kelvin, int64_t rgb) {
    // One checkbox stands for both properties, and the display kind decides which of them the
    // panel reads, so both get the same value.
    for (auto p : {LumtraProperty::mHasBrightness, LumtraProperty::mHasBacklight})
      Globals::gGamma.Set(p, brightness);
    Globals::gGamma.Set(LumtraProperty::mHasKelvinPresets, kelvin);
    Globals::gGamma.Set(LumtraProperty::mHasRGBSliders, rgb);
  }
  static void SetPreference(const char* key, bool value) { Globals::gNewPrefs->SetValue(key, value); }
  // The boxes' states, Brightness Kelvin RGB None, as "1"/"0".
  std::string Boxes() const {
    std::string s;
    for (auto* b : {&controls->optionBrightness(), &controls->optionKelvin(), &controls->optionRGB(),
                    &controls->optionNone()})
      s += b->Value() ? '1' : '0';
    return s;
  }
  // Four keys for three boxes: Brightness is stored twice, so checking it alone reads "1100". A
  // missing key would show up as "absent" in the text.
  std::string RecordCapabilities() const {
    std::string s;
    for (const char* key : {"HasBrightness", "HasBacklight", "HasKelvinPresets", "HasRGBSliders"}) s += Record(key);
    return s;
  }
  void ClickBox(TavrelUI::OmbrixOptionBox& box) { ClickAt(box, 10, box.Height() / 2); }
  // Null while no warning is open.
  TavrelUI::OmbrixModalContainer* Warning() const {
    return controls->modalControlLCDWarning ? controls->modalControlLCDWarning->container() : nullptr;
  }

  BacklightShell shell;
  fw::JSONItem backlightData, controlsData;
  displaySetupBacklight* backlight = nullptr;
  displaySetupControls* controls = nullptr;
  int controlsChanged = 0;
};

// --- backlight ----------------------------------------------------------------------------------

TEST_F(Panels, BacklightShowsTheStoredCodeAndTheFirstRefreshWritesItBack) {
  struct Case {
    const char* stored;
    int64_t position;
    const char* written;
    int64_t previous;
  };
  // The list position is not the stored code: code 0 is at position 2 and code 2 at position 0,
  // while 1, 3 and 4 match. A missing or unsupported code falls back to position 0 and is written
  // as 2, though the previous type still keeps the number read, such as 5. Text is read up to the
  // first character that does not fit, so "3.9" and "3x" are 3, and "x" or an empty text is 0.
  const Case cases[] = {
      {"absent", 0, "2", -1}, {"0", 2, "0", 0}, {"1", 1, "1", 1},   {"2", 0, "2", 2},   {"3", 3, "3", 3},
      {"4", 4, "4", 4},       {"5", 0, "2", 5}, {"6", 0, "2", 6},   {"-1", 0, "2", -1}, {"x", 2, "0", 0},
      {"", 2, "0", 0},        {"3.9", 3, "3", 3}, {"3x", 3, "3", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    fw::testing::CloseAllWindows();
    SetRecord("Backlight", c.stored);
    // Counting starts after the record is prepared, so that the preparation is not taken for a
    // write by the panel.
    StartCountingWrites();
    backlightData = fw::JSONItem();
    OpenPanels();
    EXPECT_TRUE(backlight->mHasOpened);
    EXPECT_EQ(Selected(), c.position);
    // The opening alone stores nothing.
    EXPECT_EQ(Writes(), 0);
    EXPECT_EQ(Record("Backlight"), c.stored);
    EXPECT_FALSE(backlightData.HasKey("backlight"));
    EXPECT_EQ(shell.n[6], c.previous);

    // 99 is no code of the list, so the refresh must have stored the type itself for the check
    // below to hold.
    shell.n[5] = 99;
    backlight->Update();
    EXPECT_EQ(Selected(), c.position);
    EXPECT_EQ(Writes(), 1);
    EXPECT_EQ(Record("Backlight"), c.written);
    EXPECT_EQ(shell.n[5], std::stoll(c.written));
    EXPECT_EQ(shell.n[6], c.previous);
    // The data holds the position while the record holds the code: a stored "0" gives 2 here. The
    // default -9 is neither, so a missing key fails the check.
    EXPECT_EQ(backlightData.Lookup("backlight", fw::Variant(-9)).IntegerValue(), c.position);
  }
  // The list set the application's positions of its five kinds.
  EXPECT_EQ(std::vector<int64_t>(shell.n, shell.n + 5), (std::vector<int64_t>{0, 1, 2, 3, 4}));
}

TEST_F(Panels, ChoosingGeneralWritesCodeZeroAndKeepsThePositionInTheData) {
  SetRecord("Backlight", "2");
  OpenPanels();
  // The first refresh writes the record by itself, so it has to be over before counting starts.
  backlight->Update();
  // The click below needs the item's bounds, which are optional, so the window is painted before
  // they are asked for.
  Paint();
  StartCountingWrites();
  auto general = backlight->accordionSelector().ItemAt(2);
  ASSERT_TRUE(general->Bounds().has_value());
  ClickAt(backlight->accordionSelector(), 30, static_cast<int>(general->Bounds()->top) + 11);
  RunFor(TavrelUI::OmbrixRadioAccordion::kSlideMilliseconds + 100);
  EXPECT_EQ(Selected(), 2);
  EXPECT_EQ(Writes(), 1);
  EXPECT_EQ(Record("Backlight"), "0");
  EXPECT_EQ(shell.n[5], 0);
  EXPECT_EQ(backlightData.Lookup("backlight", fw::Variant(-9)).IntegerValue(), 2);
}

TEST_F(Panels, BacklightItemsComeFromTheThreeListsInTheirOrder) {
  OpenPanels();
  auto& a = backlight->accordionSelector();
  ASSERT_EQ(a.LastItemIndex(), 4);
  const char* titles[] = {"Wide LED", "Standard LED", "General", "GB LED", "High Brightness"};
  for (int k = 0; k < 5; ++k) EXPECT_EQ(a.ItemAt(k)->Title(), titles[k]);
  EXPECT_EQ(a.ItemAt(0)->Subtitle(), "Wide gamut LED and Apple XDR");
  EXPECT_EQ(a.ItemAt(2)->Description(),
            "Includes Apple monitors pre-2009 and other older displays. Use if unsure of your backlight type. ");
  EXPECT_EQ(a.ItemAt(0)->Detail(), "(Default)");
  EXPECT_EQ(a.ItemAt(4)->Subtitle(), "For extremely bright displays");

  // Makes the last item selectable and removes its detail text.
  backlight->EnableHighBrightnessSetting();
  EXPECT_TRUE(a.ItemAt(4)->Enabled());
  EXPECT_EQ(a.ItemAt(4)->Detail(), "");
}

// Titles are read line by line, but for subtitles and descriptions item k takes entry 2 * k, since
// the usual lists have an empty line between texts. With five subtitles, item 2 gets entry 4 and
// item 3 would need entry 6, so it stays empty; nine descriptions just reach item 4 with entry 8.
// The three lists also use different line ends, which must all split alike.
TEST(BacklightLists, ATranslationWithFewerLinesShiftsOrEmptiesTheTexts) {
  // Without the empty separator lines, item 1 takes entry 2, item 2 entry 4.
  const auto items =
      displaySetupBacklight::ItemTextsFromLists("A\r\nB\r\nC", "s0\ns1\ns2\ns3\ns4", "d0\rd1\rd2\rd3\rd4\rd5\rd6\rd7\rd8");
  ASSERT_EQ(items.size(), 5u);
  const char* titles[] = {"A", "B", "C", "", ""};
  const char* subtitles[] = {"s0", "s2", "s4", "", ""};
  const char* descriptions[] = {"d0", "d2", "d4", "d6", "d8"};
  for (size_t k = 0; k < 5; ++k) {
    EXPECT_EQ(items[k].title, titles[k]) << k;
    EXPECT_EQ(items[k].subtitle, subtitles[k]) << k;
    EXPECT_EQ(items[k].description, descriptions[k]) << k;
  }
}

// --- controls -----------------------------------------------------------------------------------

TEST_F(Panels, NoneExcludesTheOtherBoxesAndEveryChangeIsWritten) {
  // The RGB box is enabled only with this preference, and the next one keeps the warning from
  // opening when the box is checked.
  SetPreference(displaySetupControls::kShowRGBSlidersKey, true);
  SetPreference(modalLCDRGBWarning::kDontShowAgainKey, true);
  struct Case {
    const char* name;
    int64_t brightness, kelvin, rgb;
    std::vector<int> clicks;  // 0 Brightness, 1 Kelvin, 2 RGB, 3 None
    const char* boxes;
    int writes;
    const char* record;  // HasBrightness HasBacklight HasKelvinPresets HasRGBSliders
    const char* data;
  };
  // Each box that changes is one write, including those changed by the panel itself. None with
  // three boxes checked takes three writes to clear them and one for None. Checking None and then
  // Brightness takes one, then two more, as None is cleared first. The data lists only boxes that
  // changed, in the order they were first stored.
  const Case cases[] = {
      {"None with three checked", 1, 1, 1, {3}, "0001", 4, "0000",
       R"({"brightness":false,"kelvin":false,"rgb":false,"none":true})"},
      {"a box while None is checked", 0, 0, 0, {3, 0}, "1000", 3, "1100", R"({"none":false,"brightness":true})"},
      {"the only checked box off", 1, 0, 0, {0}, "0000", 1, "0000", R"({"brightness":false})"},
      {"Kelvin and RGB on", 0, 0, 0, {1, 2}, "0110", 2, "0011", R"({"kelvin":true,"rgb":true})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fw::testing::CloseAllWindows();
    controlsData = fw::JSONItem();
    Globals::gGamma.SetMonitorType(DisplayTypeDefaults::kMonitorLCD);
    SetCapabilities(c.brightness, c.kelvin, c.rgb);
    OpenPanels();
    // Loads the boxes from the capabilities set above; without it the clicks would not start from
    // the state the table names.
    controls->Update();
    StartCountingWrites();
    controlsChanged = 0;
    TavrelUI::OmbrixOptionBox* boxes[] = {&controls->optionBrightness(), &controls->optionKelvin(),
                                          &controls->optionRGB(), &controls->optionNone()};
    for (int i : c.clicks) ClickBox(*boxes[i]);
    EXPECT_EQ(Boxes(), c.boxes);
    EXPECT_EQ(Writes(), c.writes);
    // Listeners are told once per write, so a click that changes several boxes notifies several
    // times.
    EXPECT_EQ(controlsChanged, c.writes);
    EXPECT_EQ(RecordCapabilities(), c.record);
    EXPECT_EQ(controlsData.ToString(), c.data);
    EXPECT_EQ(Warning(), nullptr);
  }
}

TEST_F(Panels, ARefreshShowsTheDisplayObjectAndWritesNothing) {
  SetPreference(displaySetupControls::kShowRGBSlidersKey, true);
  // A laptop's brightness control is its backlight; a CRT's is not.
  struct Case {
    int64_t kind, brightness, backlight;
    bool checked;
  };
  // The same two properties, 0 and 1, check the box on a laptop and leave it clear on a CRT,
  // because the panel picks the property by display kind.
  for (const Case& c : {Case{DisplayTypeDefaults::kMonitorLaptop, 0, 1, true},
                        Case{DisplayTypeDefaults::kMonitorCRT, 0, 1, false},
                        Case{DisplayTypeDefaults::kMonitorCRT, 1, 0, true}}) {
    SCOPED_TRACE(c.kind);
    fw::testing::CloseAllWindows();
    Globals::gGamma.SetMonitorType(c.kind);
    Globals::gGamma.Set(LumtraProperty::mHasBrightness, c.brightness);
    Globals::gGamma.Set(LumtraProperty::mHasBacklight, c.backlight);
    Globals::gGamma.Set(LumtraProperty::mHasRGBSliders, 1);
    OpenPanels();
    StartCountingWrites();
    controls->Update();
    EXPECT_EQ(controls->optionBrightness().Value(), c.checked);
    EXPECT_TRUE(controls->optionRGB().Value());
    EXPECT_EQ(Writes(), 0);
    EXPECT_EQ(controlsChanged, 0);
    // Loading a box from the display object is not a user's choice, so nothing goes into the data,
    // no listener is called and no warning opens even though RGB is checked.
    EXPECT_FALSE(controlsData.HasKey("brightness"));
    EXPECT_EQ(Warning(), nullptr);
  }
}

TEST_F(Panels, RGBIsOfferedOnlyWithThePreferenceAndNotOnAProjector) {
  struct Case {
    const char* name;
    bool show;
    int64_t kind;
    bool enabled;
  };
  for (const Case& c : {Case{"preference off", false, DisplayTypeDefaults::kMonitorLCD, false},
                        Case{"projector", true, DisplayTypeDefaults::kMonitorProjector, false},
                        Case{"LCD with the preference", true, DisplayTypeDefaults::kMonitorLCD, true}}) {
    SCOPED_TRACE(c.name);
    fw::testing::CloseAllWindows();
    SetPreference(displaySetupControls::kShowRGBSlidersKey, c.show);
    Globals::gGamma.SetMonitorType(c.kind);
    SetCapabilities(1, 0, 1);
    // Stores the 1 for RGB in the record before the panel can clear the property, so that the
    // record and the memory can be told apart later.
    DisplayInfo::UpdateRecord(Globals::gGamma);
    OpenPanels();
    StartCountingWrites();
    for (int refresh = 0; refresh < 2; ++refresh) {
      controls->Update();
      EXPECT_EQ(controls->optionRGB().Enabled(), c.enabled);
      EXPECT_EQ(controls->optionRGB().Value(), c.enabled);
      EXPECT_EQ(Globals::gGamma.Get(LumtraProperty::mHasRGBSliders), c.enabled ? 1 : 0);
      // Set again so that the second refresh has something to clear, which shows that the clearing
      // is not done just once.
      Globals::gGamma.Set(LumtraProperty::mHasRGBSliders, 1);
    }
    // Cleared in memory only: the record keeps its value until the next change.
    EXPECT_EQ(Record("HasRGBSliders"), "1");
    EXPECT_EQ(Writes(), 0);
    // A disabled box must ignore the click altogether, so it neither gets checked nor writes the
    // record.
    if (!c.enabled) {
      ClickBox(controls->optionRGB());
      EXPECT_FALSE(controls->optionRGB().Value());
      EXPECT_EQ(Writes(), 0);
    }
  }
}

TEST_F(Panels, CheckingRGBWritesTheRecordThenWarnsUntilTheUserStopsIt) {
  SetPreference(displaySetupControls::kShowRGBSlidersKey, true);
  SetCapabilities(1, 0, 0);
  OpenPanels();
  controls->Update();
  StartCountingWrites();
  ClickBox(controls->optionRGB());
  // The record is already written while the warning is still open; the warning informs and does
  // not hold the change back.
  EXPECT_EQ(Writes(), 1);
  EXPECT_EQ(Record("HasRGBSliders"), "1");
  auto* warning = dynamic_cast<modalLCDRGBWarning*>(Warning());
  ASSERT_NE(warning, nullptr);
  Slide();
  // The option has to be ticked before OK, which closes the warning and stores the preference.
  ClickOn(warning->dontShowOption());
  ClickOn(warning->buttonOK());
  Slide();
  EXPECT_EQ(controls->modalControlLCDWarning, nullptr);
  EXPECT_TRUE(controls->optionRGB().Value());
  EXPECT_EQ(Globals::gGamma.Get(LumtraProperty::mHasRGBSliders), 1);
  // A new preferences object under the same names is read, so the value must have reached the
  // stored file and not only the object in use.
  EXPECT_EQ(XmlPreferences("Tavrel", "Tavrel X2", "Preferences.xml").GetValue(modalLCDRGBWarning::kDontShowAgainKey),
            "True");

  // Off and on again gives two writes, and this time checking RGB opens no warning because the
  // stored preference stops it.
  ClickBox(controls->optionRGB());
  ClickBox(controls->optionRGB());
  EXPECT_TRUE(controls->optionRGB().Value());
  EXPECT_EQ(Warning(), nullptr);
  EXPECT_EQ(Writes(), 2);
}

TEST_F(Panels, AFailingRefreshLeavesNoBoxDeafToTheUser) {
  OpenPanels();
  // Kept so that the real display object can be put back after the refreshes have failed.
  const plugins::Lumtra display = Globals::gGamma;
  // No display object: the refresh fails with its locks on.
  Globals::gGamma = plugins::Lumtra();
  controls->Update();
  backlight->Update();
  // One exception from each panel: both refreshes must really have failed, or the checks below
  // would prove nothing about the locks.
  EXPECT_EQ(fw::testing::TakeUnhandledExceptions().size(), 2u);
  Globals::gGamma = display;

  StartCountingWrites();
  // A box still locked by the failed refresh would treat this click as part of a refresh, and
  // neither the data nor the record would change.
  ClickBox(controls->optionKelvin());
  EXPECT_TRUE(controls->optionKelvin().Value());
  EXPECT_EQ(controlsData.Lookup("kelvin", fw::Variant(false)).BooleanValue(), true);
  EXPECT_EQ(Writes(), 1);
  // The click tried just one box, so the locks of all four are checked directly.
  for (auto* box : {&controls->optionBrightness(), &controls->optionKelvin(), &controls->optionRGB(),
                    &controls->optionNone()})
    EXPECT_FALSE(box->LockUpdate()) << box->Name();
}

}  // namespace
