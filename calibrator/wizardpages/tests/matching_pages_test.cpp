// The classic wizard's display matching pages: choosing the displays (49)
// and their common settings (41), on three virtual displays (and on six and
// seven where the rows run out), in the sheet with the real routing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "dialogs/OKCancelDialog.h"
#include "fw/clock.h"
#include "fw/events.h"
#include "fw/format.h"
#include "fw/ui_testing.h"
#include "globals/Globals.h"
#include "globals/PluginClasses.h"
#include "prefs/XmlPreferences.h"
#include "wizard_env.h"
#include "wizardpages/RegisterPages.h"
#include "wizardpages/TGT_AmbientMeasurement.h"
#include "wizardpages/TGT_Corvasync.h"
#include "wizardpages/TGT_CorvasyncSettings.h"

namespace {

using plugins::LumtraProperty;
using wizard_test::WizardTest;

// Displays side by side, each with its own name and peak.
std::string Displays(int count) {
  // Builds the description as JSON text. Ids count from 1 while the tests index displays from 0,
  // so index 2 is id 3: x = 2560, product 4203, peak 180. Only id 1 is the main display.
  std::string text = R"({ "displays": [)";
  for (int i = 1; i <= count; ++i) {
    text += std::string(i > 1 ? "," : "") + R"({ "id": )" + std::to_string(i) + R"(, "connector": "SIM-)" +
            std::to_string(i) + R"(", "main": )" + (i == 1 ? "true" : "false") + R"(, "bounds": { "x": )" +
            std::to_string((i - 1) * 1280) + R"(, "y": 0, "width": 1280, "height": 800 }, "edid": { "vendor": "TVR", "product": )" +
            std::to_string(4200 + i) + R"(, "serial": )" + std::to_string(i) + R"(, "name": "Sim )" + std::to_string(i) +
            R"(" }, "model": { "peak": )" + std::to_string(150 + 10 * i) + " } }";
  }
  // The one simulated colorimeter sits on id 1, however many displays are described.
  return text + R"(], "colorimeters": [ { "kind": "X", "serial": "00000001", "display": 1 } ] })";
}

// Fixture for both pages. They hand their choices on through static members, which outlive a
// wizard and a test, so SetUp and TearDown clear them; otherwise one test's ticks or measurements
// would leak into the next. The display count comes from Description(), which derived fixtures
// override.
class Matching : public WizardTest {
 protected:
  // Either the name of a description file, as here, or the JSON text itself, as the fixtures with
  // six and seven displays return.
  std::string Description() const override { return "three-displays.json"; }
  void SetUp() override {
    WizardTest::SetUp();
    wizardpages::RegisterPages();
    TGT_Corvasync::mMatchMonitor = {};
    TGT_Corvasync::mOtherLuminance = 0;
    TGT_AmbientMeasurement::gMeasured = false;
    TGT_AmbientMeasurement::gWhiteLevelRecommendation = 0;
  }
  void TearDown() override {
    TGT_Corvasync::mMatchMonitor = {};
    TGT_Corvasync::mOtherLuminance = 0;
    TGT_AmbientMeasurement::gMeasured = false;
    WizardTest::TearDown();
  }
  WizardSheet& sheet() { return wizard_->sheet; }
  // Opens the wizard on first use only, then jumps straight to the page by its index, without the
  // routing of Next and Back. OnSetActive is called explicitly, so entering a page a second time
  // runs its activation again and tests can check what that resets.
  template <class Page>
  Page& Enter(int64_t index) {
    if (!wizard_) Open();
    sheet().SetValue(index);
    auto* page = dynamic_cast<Page*>(sheet().CurrentPage());
    EXPECT_NE(page, nullptr) << index;
    page->OnSetActive();
    return *page;
  }
  // Walks the tracker until it returns a nil object. The position in the result is the index used
  // by mMatchMonitor: displays[2] belongs to flag 2. The elements refer to the tracked displays,
  // so a list taken early still shows values the pages write later.
  static std::vector<plugins::Lumtra> AllDisplays() {
    std::vector<plugins::Lumtra> all;
    for (plugins::Lumtra d = Globals::gGammaTracker.GetFirstGammaObject(); !d.IsNil();
         d = Globals::gGammaTracker.GetNextGammaObject(d))
      all.push_back(d);
    return all;
  }
  // Reads the stored white first so that only its luminance Y changes and the other two components
  // stay as they were. A luminance of -1 stands for a display that has not been measured.
  static void SetMeasuredWhite(const plugins::Lumtra& display, double luminance) {
    plugins::XYZColor white;
    display.GetCorrectedWhite(white);
    white.Y = luminance;
    display.SetCorrectedWhite(white);
  }
  // Lets 300 ms of events run (the driven clock moves on).
  static void RunFor300ms() {
    // The argument counts sixtieths of a second: 18 / 60 = 0.3 s, just past the 250 ms the notice
    // waits.
    fw::AllowEventsFor(18);
    fw::testing::ProcessEvents();
  }
};

using MatchingPageTest = Matching;

TEST_F(MatchingPageTest, TheChosenDisplaysAreRecordedAndAnnounced) {
  TGT_Corvasync& page = Enter<TGT_Corvasync>(49);
  EXPECT_EQ(WizardSheet::mTrack, 1);
  EXPECT_EQ(TGT_Corvasync::mProofImage, 21);
  // Three displays fill rows 0 to 2. The rows after them are hidden and nameless, yet their boxes
  // are ticked too, so a tick alone does not mean that a display is chosen.
  for (int i = 0; i < TGT_Corvasync::kRows; ++i) {
    EXPECT_EQ(page.Selected(i).Visible(), i < 3) << i;
    EXPECT_EQ(page.Name(i).Text().empty(), i >= 3) << i;
    EXPECT_TRUE(page.Selected(i).Value()) << "all ticked at first";
  }
  EXPECT_FALSE(page.RectangleLowestBrightness.Visible());
  EXPECT_TRUE(wizard_->next.Enabled());
  const std::vector<plugins::Lumtra> displays = AllDisplays();
  // Gives each display a measured white, so that the reset to -1 on leaving can be told from a
  // display that never had one.
  for (const auto& d : displays) SetMeasuredWhite(d, 150);

  fw::testing::Click(page.Selected(1), 8, 10);
  EXPECT_FALSE(TGT_Corvasync::mMatchMonitor[1]);
  std::vector<std::string> notices;
  // Queued before Next is pressed, because the notice opens later, from the event loop, and is
  // modal: the step has to be waiting to read its text and close it.
  fw::testing::QueueModalStep([&](fw::Window& w) {
    auto& box = dynamic_cast<OKCancelDialog&>(w);
    notices.push_back(box.m_Message().Text());
    fw::testing::Click(box.m_OK());
  });
  page.WP_Next();
  // Index 1 was unticked by the click. Indexes 3 to 5 are false although their hidden boxes are
  // still ticked, since no display stands behind them.
  EXPECT_EQ(TGT_Corvasync::mMatchMonitor, (std::array<bool, 6>{true, false, true, false, false, false}));
  // Choosing a display discards its earlier measurement, so that it is measured afresh. The
  // display left out keeps its 150.
  EXPECT_DOUBLE_EQ(displays[0].GetCorrectedWhiteLuminance(), -1);
  EXPECT_DOUBLE_EQ(displays[1].GetCorrectedWhiteLuminance(), 150);
  EXPECT_DOUBLE_EQ(displays[2].GetCorrectedWhiteLuminance(), -1);
  EXPECT_EQ(TGT_Corvasync::mOtherLuminance, 0);
  EXPECT_TRUE(notices.empty()) << "the notice waits 250 ms";
  RunFor300ms();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0], "First we will measure the maximum brightness that each monitor is capable of producing.");

  // With its don't-show key set, no notice.
  Globals::gNewPrefs->SetValue("dontShowAgain_CorvasyncMeasureLuminance", true);
  // The page's activation and Next run as before; the count of notices must stay at one even after
  // the full wait.
  Enter<TGT_Corvasync>(49).WP_Next();
  RunFor300ms();
  EXPECT_EQ(notices.size(), 1u);
}

TEST_F(MatchingPageTest, NothingChosenDisablesNextAndBackLeavesTheTrack) {
  // Reached from page 22, so that Back has a page to go to.
  Open();
  sheet().SetValue(22);
  // WP_Go routes from page 22 as the wizard does, unlike the plain jump in Enter, and so leaves 22
  // as the page that Back returns to.
  sheet().CurrentPage()->WP_Go(49);
  auto& page = *dynamic_cast<TGT_Corvasync*>(sheet().CurrentPage());
  for (int i = 0; i < 3; ++i) fw::testing::Click(page.Selected(i), 8, 10);
  EXPECT_FALSE(wizard_->next.Enabled());
  // A press on a name's text ticks its box.
  fw::testing::Click(page.Name(2), 4, 10);
  EXPECT_TRUE(page.Selected(2).Value());
  EXPECT_TRUE(wizard_->next.Enabled());
  // Unticks the last box again, so that Next is disabled when Back is pressed. The check after it
  // then shows that leaving the page enables Next for the page before.
  for (int i = 2; i < 3; ++i) fw::testing::Click(page.Selected(i), 8, 10);
  page.WP_Back();
  EXPECT_EQ(sheet().CurrentIndex(), 22);
  EXPECT_EQ(WizardSheet::mTrack, 0);
  EXPECT_TRUE(wizard_->next.Enabled());
}

TEST_F(MatchingPageTest, OtherComputersGiveTheirLowestBrightness) {
  TGT_Corvasync& page = Enter<TGT_Corvasync>(49);
  // A press on this title picks match type 1, which brings up the panel with the brightness field.
  fw::testing::Click(page.Title111, 4, 10);
  EXPECT_TRUE(page.MatchType(1).Value());
  EXPECT_TRUE(page.RectangleLowestBrightness.Visible());
  page.m_LuminanceTargetValue.SetText("250.5");
  Globals::gNewPrefs->SetValue("dontShowAgain_CorvasyncMeasureLuminance", true);
  page.WP_Next();
  // The fraction is dropped, not rounded up: 250.5 becomes 250.
  EXPECT_EQ(TGT_Corvasync::mOtherLuminance, 250);
  // Entered again: local matching and an empty field.
  Enter<TGT_Corvasync>(49);
  // The reference from the first entry still serves here: the sheet keeps the page object, and
  // activation resets its controls.
  EXPECT_TRUE(page.MatchType(0).Value());
  EXPECT_FALSE(page.RectangleLowestBrightness.Visible());
}

// Both pages open with the same introduction, which ends in one carriage
// return of its own.
TEST_F(MatchingPageTest, TheHeadingsOfBothPagesReadAsWritten) {
  TGT_Corvasync& matching = Enter<TGT_Corvasync>(49);
  // Entering page 41 leaves page 49 alive in the sheet, so the labels of both can be compared side
  // by side.
  TGT_CorvasyncSettings& settings = Enter<TGT_CorvasyncSettings>(41);
  const std::string intro = "Choose your settings to match different displays as closely as possible\r";
  struct Heading {
    const fw::Label& label;
    std::string text;
  } headings[] = {
      {matching.ScreenTitle, "Corvasync\u2122"},
      {matching.StaticText2, intro},
      {matching.Title1, "Select Displays For Matching"},
      {settings.ScreenTitle, "Corvasync - Settings"},
      {settings.StaticText2, intro},
      {settings.Title1, "Displays Selected for Matching"},
  };
  for (const Heading& h : headings) EXPECT_EQ(h.label.Text(), h.text) << h.label.Name();
}

// One display more than mMatchMonitor has flags: its six entries cover indexes 0 to 5, and the
// seventh display has index 6.
class SevenDisplays : public Matching {
 protected:
  std::string Description() const override { return Displays(7); }
};

TEST_F(SevenDisplays, TheSeventhDisplayIsNeverChosen) {
  ASSERT_EQ(AllDisplays().size(), 7u);
  TGT_Corvasync& page = Enter<TGT_Corvasync>(49);
  for (int i = 0; i < TGT_Corvasync::kRows; ++i) EXPECT_TRUE(page.Selected(i).Visible()) << i;
  // Given a measured white of its own, because a display wrongly taken as chosen would have it
  // reset to -1.
  const plugins::Lumtra seventh = AllDisplays()[6];
  SetMeasuredWhite(seventh, 140);
  Globals::gNewPrefs->SetValue("dontShowAgain_CorvasyncMeasureLuminance", true);
  page.WP_Next();
  EXPECT_DOUBLE_EQ(seventh.GetCorrectedWhiteLuminance(), 140) << "display 6 is not read as chosen";
  // The sixth display has the last flag and is ticked at first, so it is chosen and its white is
  // reset. This marks the boundary between the two.
  EXPECT_DOUBLE_EQ(AllDisplays()[5].GetCorrectedWhiteLuminance(), -1);
}

using MatchingSettingsPageTest = Matching;

// What the page shows reads right: a brightness typed in full is the whole
// number typed, and the illustration shows matched displays on the
// matching card, not the bare card.
TEST_F(MatchingSettingsPageTest, ATypedBrightnessAndTheIllustrationReadRight) {
  TGT_CorvasyncSettings& page = Enter<TGT_CorvasyncSettings>(41);
  wizard_->Show();
  fw::testing::ProcessEvents();
  // Clears the proposal that activation put in the field, so that the text checked below comes
  // from the keystrokes alone. They arrive one at a time, and the field must not rewrite the
  // partial entries "1" and "12".
  page.m_LuminanceTargetValue.SetText("");
  page.m_LuminanceTargetValue.SetFocus();
  fw::testing::Type(*wizard_, "120");
  EXPECT_EQ(page.m_LuminanceTargetValue.Text(), "120");

  const fw::Picture& shown = page.CorvasyncIcon.Backdrop();
  ASSERT_FALSE(shown.IsNil());
  const int w = shown.Width(), h = shown.Height();
  // The frames of two drawn displays, one in each half, where the card
  // alone is light grey between its green bars.
  for (const int half : {0, 1}) {
    SCOPED_TRACE(half);
    int dark = 0;
    // Multiplying before dividing covers each column once, even at an odd width: with w = 101 the
    // halves are 0 to 49 and 50 to 100.
    for (int x = half * w / 2; x < (half + 1) * w / 2; ++x) {
      for (int y = 0; y < h; ++y) {
        const fw::Color c = shown.Pixel(x, y);
        // alpha is a transparency: the margins beside the card are clear.
        if (c.alpha < 128 && c.red < 80 && c.green < 80 && c.blue < 80) ++dark;
      }
    }
    // Each half needs dark pixels amounting to more than a fortieth of the whole picture, which is
    // a twentieth of that half. At 200 by 100 that is more than 500 of its 10000 pixels.
    EXPECT_GT(dark, w * h / 40);
  }
}

TEST_F(MatchingSettingsPageTest, TheRowsTheLowestMaximumAndTheProposal) {
  const std::vector<plugins::Lumtra> displays = AllDisplays();
  // Set directly, in place of a visit to page 49, whose Next would also reset the measured whites.
  TGT_Corvasync::mMatchMonitor = {true, false, true, false, false, false};
  SetMeasuredWhite(displays[0], 180.7);
  SetMeasuredWhite(displays[2], 152.2);
  TGT_AmbientMeasurement::gMeasured = true;
  TGT_AmbientMeasurement::gWhiteLevelRecommendation = 120;
  TGT_CorvasyncSettings& page = Enter<TGT_CorvasyncSettings>(41);
  // Rows count matched displays, not display indexes: row 1 shows displays[2]. Fractions are cut,
  // so 180.7 reads 180 and 152.2 reads 152.
  EXPECT_EQ(page.Brightness(0).Text(), "180 candelas");
  EXPECT_EQ(page.Brightness(1).Text(), "152 candelas");
  EXPECT_EQ(page.Name(1).Top(), page.Name(0).Top() + TGT_CorvasyncSettings::kRowHeight) << "no gap for display 1";
  EXPECT_EQ(page.Name(1).Text().back(), ':');
  EXPECT_EQ(page.Name(2).Text(), "");
  // The smaller of the whole numbers shown, 180 and 152. It is the ceiling for the common
  // brightness, since each matched display must be able to reach it.
  EXPECT_DOUBLE_EQ(page.mLowestMax, 152);
  // The field's mask keeps its decimal mark: "120." reads 120.
  EXPECT_EQ(fw::ValLocal(page.m_LuminanceTargetValue.Text()), 120) << page.m_LuminanceTargetValue.Text();
  // The proposal is the recommendation held to the ceiling: 120 stood as it was, while 160 is
  // lowered to 152.
  TGT_AmbientMeasurement::gWhiteLevelRecommendation = 160;
  page.OnSetActive();
  EXPECT_EQ(fw::ValLocal(page.m_LuminanceTargetValue.Text()), 152);

  // A display never measured shows "na" and sets no ceiling.
  SetMeasuredWhite(displays[2], -1);
  page.OnSetActive();
  EXPECT_EQ(page.Brightness(1).Text(), "na");
  // With only 180 left to count, the ceiling rises, and the recommendation of 160 now fits under
  // it unchanged.
  EXPECT_DOUBLE_EQ(page.mLowestMax, 180);
  EXPECT_EQ(fw::ValLocal(page.m_LuminanceTargetValue.Text()), 160);
}

TEST_F(MatchingSettingsPageTest, LeavingWritesOneTargetIntoEveryMatchedDisplay) {
  const std::vector<plugins::Lumtra> displays = AllDisplays();
  TGT_Corvasync::mMatchMonitor = {true, false, true, false, false, false};
  SetMeasuredWhite(displays[0], 180.7);
  SetMeasuredWhite(displays[2], 152.2);
  // Display 1 is not matched; its values are noted before the page is entered, to show that
  // neither entering nor leaving touches them.
  const double untouchedGamma = displays[1].GetTargetGamma();
  const double untouchedWhite = displays[1].GetTargetWhiteLuminance();
  TGT_CorvasyncSettings& page = Enter<TGT_CorvasyncSettings>(41);
  // The current target as the pop-ups leave it for "Gamma 2.4" and "6500K".
  Globals::gGamma.SetTargetGamma(2.4);
  Globals::gGamma.SetTargetWhitePoint(int64_t{6500});
  // Above the ceiling of 152 on purpose, so that the written value shows whether the typed one was
  // limited.
  page.m_LuminanceTargetValue.SetText("175");
  // Leaving the page is what writes the target to the displays; a true result lets the sheet move
  // on.
  ASSERT_TRUE(page.OnKillActive());
  for (const int i : {0, 2}) {
    SCOPED_TRACE(i);
    const plugins::Lumtra& d = displays[i];
    EXPECT_DOUBLE_EQ(d.GetTargetGamma(), 2.4);
    // 0.5 to the power 2.4 is about 0.19. A gamma of 2.2 would give about 0.22, outside the
    // tolerance, so curves left at another gamma would show.
    EXPECT_NEAR(d.EvaluateTargetCurve(0.5), std::pow(0.5, 2.4), 0.01) << "the curves go with the gamma";
    EXPECT_EQ(d.GetTargetKelvin(), 6500);
    EXPECT_EQ(d.Get(LumtraProperty::mLuminanceMode), 1);
    EXPECT_DOUBLE_EQ(d.GetTargetWhiteLuminance(), 152) << "lowered to the lowest maximum";
    EXPECT_DOUBLE_EQ(d.GetTargetFileWhiteLuminance(), 152);
  }
  EXPECT_DOUBLE_EQ(displays[1].GetTargetGamma(), untouchedGamma);
  EXPECT_DOUBLE_EQ(displays[1].GetTargetWhiteLuminance(), untouchedWhite);
  EXPECT_FALSE(page.m_ListGamma.Visible());
}

TEST_F(MatchingSettingsPageTest, AFieldWithoutAUsableValueAppliesTheProposal) {
  const std::vector<plugins::Lumtra> displays = AllDisplays();
  TGT_Corvasync::mMatchMonitor = {true, false, false, false, false, false};
  SetMeasuredWhite(displays[0], 180.7);
  TGT_AmbientMeasurement::gMeasured = true;
  TGT_AmbientMeasurement::gWhiteLevelRecommendation = 120;
  TGT_CorvasyncSettings& page = Enter<TGT_CorvasyncSettings>(41);
  // None of these yields a usable brightness, not even "1.5", which holds a number. The proposal
  // of 120, below the ceiling of 180, is applied in their place.
  for (const char* text : {"", ".", "abc", "0", "1.5"}) {
    SCOPED_TRACE(text);
    // Moves the display off 120 before each try, so that a value left by the try before cannot
    // pass for this one's.
    displays[0].SetUserWhiteLuminance(99);
    page.m_LuminanceTargetValue.SetText(text);
    page.SetAllDisplaysToTheseTargetValues(Globals::gGamma);
    EXPECT_DOUBLE_EQ(displays[0].GetTargetWhiteLuminance(), 120);
  }
  page.m_LuminanceTargetValue.SetText("120.9");
  page.SetAllDisplaysToTheseTargetValues(Globals::gGamma);
  EXPECT_DOUBLE_EQ(displays[0].GetTargetWhiteLuminance(), 120) << "fractions are dropped";
}

TEST_F(MatchingSettingsPageTest, ActivationShowsTheCurrentTargetAndAppliesNothing) {
  const std::vector<plugins::Lumtra> displays = AllDisplays();
  TGT_Corvasync::mMatchMonitor = {true, false, true, false, false, false};
  TGT_CorvasyncSettings& page = Enter<TGT_CorvasyncSettings>(41);
  // Read after the page is entered, so that the comparison covers only what the activation event
  // does.
  const double other = displays[2].GetTargetGamma();
  Globals::gGamma.SetTargetGamma(1.8);
  page.Event_Activate();
  // Asserted, not just expected, because the index picks the row read next and a negative one
  // names no row.
  ASSERT_GE(page.m_ListGamma.ListIndex(), 0);
  EXPECT_NE(page.m_ListGamma.RowText(page.m_ListGamma.ListIndex()).find("1.8"), std::string::npos);
  EXPECT_DOUBLE_EQ(displays[2].GetTargetGamma(), other);
}

TEST_F(MatchingSettingsPageTest, ACurveRowInAnyLetterCaseChangesNothing) {
  TGT_Corvasync::mMatchMonitor = {true, false, true, false, false, false};
  TGT_CorvasyncSettings& page = Enter<TGT_CorvasyncSettings>(41);
  const double before = Globals::gGamma.GetTargetGamma();
  for (const char* text : {"Curve", "CURVE"}) {
    // The new row goes to the end, so RowCount() - 1 is the row just added on each pass.
    page.m_ListGamma.AddRow(text);
    fw::testing::ChooseRow(page.m_ListGamma, page.m_ListGamma.RowCount() - 1);
    EXPECT_DOUBLE_EQ(Globals::gGamma.GetTargetGamma(), before) << text;
  }
  // No file was opened, so no read error was shown.
  EXPECT_TRUE(fw::testing::TakeModalErrors().empty());
}

TEST_F(MatchingPageTest, TheInnerPanelsOfBothPagesLieOnTheirMainPanel) {
  TGT_Corvasync& matching = Enter<TGT_Corvasync>(49);
  TGT_CorvasyncSettings& settings = Enter<TGT_CorvasyncSettings>(41);
  // The inner panels are held by pointer and the main one by reference, so the moves below act on
  // the pages' own controls.
  const struct {
    HelpRectangle& main;
    std::vector<fw::Control*> inner;
  } pages[] = {
      {matching.Rect, {&matching.RectangleMessages, &matching.RectangleLowestBrightness}},
      {settings.Rect, {&settings.Rectangle1, &settings.Rectangle2, &settings.RectangleGamma,
                       &settings.RectangleWhitePoint}},
  };
  for (const auto& page : pages) {
    std::vector<fw::Rect> before;
    // Positions are taken before the move. An inner panel that lies on the main one shifts by
    // exactly (5, 3) with it, while one placed elsewhere would stay behind.
    for (fw::Control* c : page.inner) before.push_back(c->Bounds());
    page.main.MoveBy(5, 3);
    for (size_t i = 0; i < page.inner.size(); ++i) {
      EXPECT_EQ(page.inner[i]->Left(), before[i].left + 5) << page.inner[i]->Name();
      EXPECT_EQ(page.inner[i]->Top(), before[i].top + 3) << page.inner[i]->Name();
    }
    // Puts the main panel back where it was.
    page.main.MoveBy(-5, -3);
  }
}

// As many displays as mMatchMonitor has flags, so all of them can be matched at once.
class SixDisplays : public Matching {
 protected:
  std::string Description() const override { return Displays(6); }
};

TEST_F(SixDisplays, SixMatchedDisplaysAndOtherComputersFillSevenRows) {
  const std::vector<plugins::Lumtra> displays = AllDisplays();
  ASSERT_EQ(displays.size(), 6u);
  TGT_Corvasync::mMatchMonitor = {true, true, true, true, true, true};
  for (const auto& d : displays) SetMeasuredWhite(d, 170);
  // Below the 170 of the local displays, so that the lowest maximum can only come from the other
  // computers.
  TGT_Corvasync::mOtherLuminance = 140;
  TGT_CorvasyncSettings& page = Enter<TGT_CorvasyncSettings>(41);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(page.Brightness(i).Text(), "170 candelas") << i;
  EXPECT_EQ(page.Name(6).Text(), "Other Displays:");
  EXPECT_EQ(page.Brightness(6).Text(), "140 candelas");
  // The row for the other computers follows the matched displays directly: it is the seventh, six
  // row heights below the first.
  EXPECT_EQ(page.Name(6).Top(), page.Name(0).Top() + 6 * TGT_CorvasyncSettings::kRowHeight);
  // The other computers' brightness counts toward the ceiling like a local display's: the smaller
  // of 170 and 140.
  EXPECT_DOUBLE_EQ(page.mLowestMax, 140);
}

}  // namespace
