// The classic before-and-after page in its proof window, offscreen on a
// virtual display whose profile the calibration library saved (with
// "QRPt", 'vcgt' and 'MV00'): its controls, titles, matching track, help,
// keys, image sets and dark mode; the tuning sliders loading the display's
// table, Save, reopening and Reset, a foreign profile and a failed
// write-back; the view switch; the proof window's title and leaving.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <lcms2.h>

#include "colorsync/icc.h"
#include "dialogs/OKCancelDialog.h"
#include "fw/ui_testing.h"
#include "globals/DisplayErrorDial.h"
#include "globals/Globals.h"
#include "icc/ICCSupportMac.h"
#include "icc_env.h"
#include "proofer/ProofDialog.h"
#include "proofer/ProofSamples.h"
#include "prefs/XmlPreferences.h"
#include "ProoferWorld.h"
#include "test_world/world.h"
#include "texts/Vask3_10_Strings.h"
#include "texts/Vask3_10_WizardStrings.h"
#include "texts/DunmorStrings2.h"
#include "tune/TavrelTune.h"
#include "tune/TuneSliders.h"
#include "tune_testing/SliderCases.h"

namespace {

using icc_test::Sig;
using proofer_testing::DefsFolder;
using proofer_testing::ProofFolder;

// A vcgt table tag's entries, channel by channel, as stored.
struct Table {
  // The width of one entry in bytes and the number of entries per channel. Both take part in ==,
  // so equal curves stored with different entry widths compare as unequal.
  int size = 0, count = 0;
  std::vector<uint32_t> channel[3];
  friend bool operator==(const Table&, const Table&) = default;
};

// Reads the big-endian header fields, then the three channels, which lie one after the other. A
// tag shorter than the 18-byte header gives an empty Table, and one that ends inside its entries
// makes at() throw instead of reading past the end.
Table Decode(const std::vector<uint8_t>& tag) {
  Table t;
  if (tag.size() < 18) return t;
  t.count = tag[14] << 8 | tag[15];
  t.size = tag[16] << 8 | tag[17];
  for (int c = 0; c < 3; ++c)
    for (int i = 0; i < t.count; ++i) {
      // With 256 one-byte entries, channel 1 starts at 18 + 256 = 274. With two-byte entries,
      // entry 3 of channel 2 lies at 18 + 2 * (2 * 256 + 3) = 1048.
      const size_t at = 18 + static_cast<size_t>(t.size) * (static_cast<size_t>(c) * t.count + i);
      t.channel[c].push_back(t.size == 2 ? (tag.at(at) << 8 | tag.at(at + 1)) : tag.at(at));
    }
  return t;
}

// The display's loaded table, scaled to the stored entries' range.
Table LoadedTable(uint32_t id, int size) {
  // Rebuilds the integers a tag would hold from the floats the display reports, so that the result
  // can be compared with Decode() by ==. A value of 0.5 becomes 128 for one-byte entries and 32768
  // for two-byte ones, as lround rounds halves away from zero.
  Table t;
  t.size = size;
  const float top = size == 2 ? 65535.0f : 255.0f;
  for (int c = 0; c < 3; ++c)
    for (float v : icc_test::Loaded(id, c)) t.channel[c].push_back(static_cast<uint32_t>(std::lround(v * top)));
  t.count = static_cast<int>(t.channel[0].size());
  return t;
}

// Every test starts from a saved, tuneable profile on display 1. The globals, the application
// host, the track and the initial tab are shared by the whole process, so SetUp gives each a known
// value and TearDown puts them back for the next test.
class BeforeAfter : public ::testing::Test {
 protected:
  void SetUp() override {
    display = world.Display(1);
    ASSERT_FALSE(display.IsNil());
    Globals::gGamma = display;
    Globals::gNewPrefs = std::make_shared<XmlPreferences>("Morvaleen", "Tavrel X2", "Preferences.xml");
    // Zero means success. A failed ASSERT in SetUp skips the test's body but still runs TearDown,
    // so TearDown has to cope with a half-made fixture.
    ASSERT_EQ(plugins::SaveProfileToDisk(display, "Calibrated", "", 1, true), 0);
    path = world.profileFolder() + "/Calibrated.icc";
    // The library's profile with a calibration that is no identity, and
    // this program's copyright (a tuneable profile).
    colorsync::Profile p = Saved();
    // The channels differ in exponent (1.0, 1.1, 1.2) and in top value: entry 255 is 242, 247 and
    // 252. A mixed-up channel or a table left at identity therefore shows in a comparison, while
    // entry 0 is 0 in all three.
    const std::vector<uint8_t> table = icc_test::Vcgt8([](int c, int i) {
      return static_cast<uint32_t>(std::lround(255 * std::pow(i / 255.0, 1.0 + 0.1 * c) * (0.95 + 0.02 * c)));
    });
    // Both tags get the same table, so the profile starts untuned: the calibration in use equals
    // the stored base that the tests compare with after Save and Reset.
    p.SetTag(Sig("vcgt"), table);
    p.SetTag(Sig("MV00"), table);
    const std::string copyright = "(c) Morvaleen";
    // An ICC text tag: the type signature, four reserved zero bytes, then the string with its
    // closing zero.
    std::vector<uint8_t> text = {'t', 'e', 'x', 't', 0, 0, 0, 0};
    text.insert(text.end(), copyright.begin(), copyright.end());
    text.push_back(0);
    p.SetTag(Sig("cprt"), text);
    // Installing under the same name keeps path pointing at the display's profile, which Saved()
    // and Tag() read from disk.
    ASSERT_EQ(icc_test::Install(p, 1, "Calibrated.icc"), path);
    ProoferHost& host = WizardProofer::ApplicationHost();
    // Start from an empty host, so nothing set by another test remains, and fill it before a
    // window is opened.
    host = ProoferHost{};
    host.proofFolder = fw::FolderItem(ProofFolder());
    host.workingSpacesFolder = fw::FolderItem(DefsFolder());
    // This captures the fixture, so TearDown has to replace the host before the fixture is
    // destroyed.
    host.beep = [this] { ++beeps; };
    WizardSheetShared::mTrack = 0;
    CAL_BeforeAfter::mInitialTab = 0;
  }
  void TearDown() override {
    // The hook of the failed write-back test refers to that test's local variables, so it must be
    // gone before another test saves a profile.
    ICCSupportMac::testing::SetBeforeReplaceHook(nullptr);
    // The windows go first, and the events still queued are processed, while the host, the
    // preferences and the current display are still in place.
    for (auto& w : windows) w->Close();
    windows.clear();
    fw::testing::ProcessEvents();
    WizardProofer::ApplicationHost() = ProoferHost{};
    WizardSheetShared::mTrack = 0;
    CAL_BeforeAfter::mInitialTab = 0;
    Globals::gNewPrefs.reset();
    Globals::gGamma = plugins::Lumtra();
  }
  // A proof window prepared for the display (or the current one), shown.
  ProofDialog& Open(const plugins::Lumtra& gamma = plugins::Lumtra()) {
    // The fixture keeps a shared pointer to each window, so the returned reference stays valid
    // until TearDown. A second call leaves the earlier window open beside the new one.
    auto window = fw::NewWindow<ProofDialog>();
    windows.push_back(window);
    window->Init(gamma);
    window->Show();
    fw::testing::ProcessEvents();
    return *window;
  }
  // Reads the file again on each call, so the result is what has reached the disk and not what a
  // page holds in memory.
  colorsync::Profile Saved() const {
    colorsync::Profile p;
    EXPECT_EQ(colorsync::Profile::ReadFile(path, &p), colorsync::Status::kOk);
    return p;
  }
  // Takes a four-character code with its terminator. A missing tag gives an empty Table, and two
  // empty tables are equal, so a test that compares tags should first make sure that one of them
  // has entries.
  Table Tag(const char (&code)[5]) const {
    const colorsync::Profile p = Saved();
    return p.HasTag(Sig(code)) ? Decode(*p.Tag(Sig(code))) : Table{};
  }
  // Scaled with the entry width of the stored MV00 tag, so the result can be compared directly
  // with Tag("MV00") and, as both are written at that width, with Tag("vcgt").
  Table Loaded() const { return LoadedTable(1, Tag("MV00").size); }
  // Must be called before the action that opens the dialog, because that action does not return
  // until the dialog is answered. The string has to live until then. A window of another class
  // makes the dynamic_cast throw.
  void AnswerNotice(std::string* text, bool ok = true) {
    fw::testing::QueueModalStep([text, ok](fw::Window& w) {
      auto& box = dynamic_cast<OKCancelDialog&>(w);
      *text = box.m_Message().Text();
      (ok ? box.m_OK() : box.m_Cancel()).Press();
    });
  }
  void AnswerError(std::string* text) {
    test_world::AnswerErrorWindow([text](DisplayErrorDial& d) { *text = d.msg.Text(); });
  }

  // Declared first and so destroyed last: the display handle and the windows go before the world
  // they live in.
  icc_test::World world{{{1, 256, ""}}, true};
  plugins::Lumtra display;
  std::string path;
  std::vector<std::shared_ptr<fw::Window>> windows;
  int beeps = 0;
};

// The three suites share the world.
class BeforeAfterPage : public BeforeAfter {};
class VisualTuning : public BeforeAfter {};
class ProofDialogWindow : public BeforeAfter {};

// --- the page -------------------------------------------------------------------------------

TEST_F(BeforeAfterPage, ANewPageShowsTheProofPanelAndNeutralTuning) {
  ProofDialog& window = Open(display);
  CAL_BeforeAfter& page = window.ProofPane();
  EXPECT_EQ(page.Width(), 999);
  EXPECT_EQ(page.Height(), 677);
  // Stacking order: the backdrops beneath their groups, the lines above the
  // canvas, the tab buttons above the panel.
  auto at = [&page](const std::string& name) {
    // A higher index lies nearer the front, which is how the comparisons below read the stacking
    // order.
    for (int i = 0; i < page.ControlCount(); ++i)
      if (page.ControlAt(i)->Name() == name) return i;
    return -1;
  };
  EXPECT_LT(at("BeforeYouBegin"), at("BeforeAfterCanvas"));
  EXPECT_LT(at("BrightnessSlider"), at("GroupBox1"));
  EXPECT_LT(at("BeforeAfterCanvas"), at("LineT"));
  EXPECT_LT(at("m_TabPanel"), at("TavrelProofButton"));
  EXPECT_EQ(at("DarkModeBox"), page.ControlCount() - 1);

  for (fw::Control* c : std::initializer_list<fw::Control*>{&page.Message1(), &page.Message11(),
                                                            &page.ActionButtonSwitch()})
    EXPECT_TRUE(c->IsShown()) << c->Name();
  // The controls of the tuning panel, checked twice: all hidden while the proof panel is up, all
  // shown once the tuning tab's button is pressed.
  std::vector<fw::Control*> tune = {&page.BrightnessSlider(), &page.GammaSlider(), &page.WhitePointSliders(),
                                    &page.GroupBox1(),        &page.GroupBox2(),   &page.GroupBox3(),
                                    &page.m_TavrelTuneSave(), &page.m_TavrelTuneReset(), &page.m_TavrelTuneSwitch()};
  for (int i = 0; i < 4; ++i) tune.push_back(&page.m_Slider(i));
  for (int n : {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}) tune.push_back(&page.StaticText(n));
  for (fw::Control* c : tune) EXPECT_FALSE(c->IsShown()) << c->Name();
  page.TavrelTuneButton().Press();
  for (fw::Control* c : tune) EXPECT_TRUE(c->IsShown()) << c->Name();
  EXPECT_FALSE(page.Message1().IsShown());
  EXPECT_TRUE(page.TavrelTuneButton().Value());
  EXPECT_FALSE(page.TavrelProofButton().Value());

  EXPECT_EQ(page.m_Slider(0).Minimum(), 50);
  EXPECT_EQ(page.m_Slider(0).Maximum(), 100);
  // Brightness is neutral at its maximum, because it can only darken: position 75 means a factor
  // of 0.75. The other three are neutral in the middle, at 50, and can move either way.
  EXPECT_EQ(page.m_Slider(0).Value(), 100);
  for (int i = 1; i < 4; ++i) EXPECT_EQ(page.m_Slider(i).Value(), 50);
  // A click in the track beside the thumb moves a slider by 20, an arrow key by 1.
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(page.m_Slider(i).LineStep(), 1);
    EXPECT_EQ(page.m_Slider(i).PageStep(), 20);
  }
  EXPECT_EQ(page.m_Slider(2).Height(), BSSliderControl::kOpenedHeight);
  // There are four sliders, 0 to 3, and asking for another one throws instead of returning some
  // other control.
  EXPECT_THROW(page.m_Slider(4), fw::OutOfBoundsException);
  ASSERT_EQ(page.ProofModePopup().RowCount(), 2);
  EXPECT_EQ(page.ProofModePopup().RowText(0), "Standard Set");
  EXPECT_EQ(page.ProofModePopup().RowText(1), "Custom");
  EXPECT_EQ(page.ProofModePopup().ListIndex(), 0);
  EXPECT_EQ(page.LineT().Thickness(), 4);
  EXPECT_EQ(page.LineR().LineColor(), fw::RGB(127, 127, 127));
  EXPECT_FALSE(page.MagnifierButton().Visible());
  EXPECT_TRUE(page.DarkModeBox().Visible());
}

TEST_F(BeforeAfterPage, AFreshPageParksTheNeutralTuning) {
  CAL_BeforeAfter page;
  EXPECT_EQ(page.fLastProofTuneButton, -1);
  EXPECT_EQ(page.mSliderValue, (std::vector<int64_t>{100, 50, 50, 50}));
  // Entry 0 is the brightness factor, entry 1 the change of gamma, and entries 2 to 4 the factors
  // for red, green and blue. Neutral is therefore 1 for the factors and 0 for the gamma, which is
  // added.
  EXPECT_EQ(page.mAdjustment, (std::vector<double>{1, 0, 1, 1, 1}));
  EXPECT_EQ(page.mAdjustmentSave, page.mAdjustment);
  EXPECT_FALSE(page.mAfterCalibration);
  // A page never given a display switches, saves and leaves without
  // touching anything.
  page.OnSwitchButton();
  EXPECT_FALSE(page.mAfterCalibration);
  EXPECT_TRUE(page.OnKillActive());
}

TEST_F(BeforeAfterPage, TitlesFollowViewTabAndTrack) {
  CAL_BeforeAfter& page = Open(display).ProofPane();
  struct Case {
    bool calibrated;
    int tab;
    int track;
    std::string subtitle, title, message1, message11;
  } cases[] = {
      {true, 0, 0, "Preview your new display profile", "TavrelProof - Calibrated View",
       "You are looking at the Calibrated view", "Click the Switch button for the Uncalibrated view"},
      {false, 0, 1, "Preview your display\u2019s uncalibrated state", "TavrelProof - Uncalibrated View",
       "You are looking at the Uncalibrated view", "Click the Switch button for the Calibrated view"},
      {true, 1, 0, "Visual Adjustment For Side-by-Side Matching", "TavrelTune - Calibrated View", "", ""},
      {true, 1, 1, "Adjust all displays to match the main display", "TavrelTune - Calibrated View", "", ""},
      {false, 1, 0, "Visual Adjustment For Side-by-Side Matching", "TavrelTune - Uncalibrated View", "", ""},
      {false, 1, 1, "Adjust all displays to match the main display", "TavrelTune - Uncalibrated View", "", ""},
  };
  // On the tuning tab the subtitle follows the track and the title follows the view, which is why
  // all four combinations are listed there.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title + " track " + std::to_string(c.track));
    // Markers that show whether SetTitles wrote the messages. On the tuning tab it leaves them
    // alone, and the empty strings in the table stand for that.
    page.SetMessageText("m1", "m11");
    WizardSheetShared::mTrack = c.track;
    page.mAfterCalibration = c.calibrated;
    page.m_TabPanel().SetValue(c.tab);
    page.SetTitles();
    EXPECT_EQ(page.BeforeYouBegin().Text(), c.subtitle);
    EXPECT_EQ(page.TavrelProofTitle().Text(), c.title);
    EXPECT_EQ(page.Message1().Text(), c.message1.empty() ? "m1" : c.message1);
    EXPECT_EQ(page.Message11().Text(), c.message11.empty() ? "m11" : c.message11);
  }
}

TEST_F(BeforeAfterPage, MessageHeightsFitTheirTexts) {
  CAL_BeforeAfter& page = Open(display).ProofPane();
  const std::string longText = "A message long enough to need three lines in the narrow proof panel beside it";
  page.SetMessageText(longText, "Short");
  // One pixel is enough, as the picture only supplies a Graphics to measure text with.
  fw::Picture scratch(1, 1);
  fw::Graphics& g = scratch.GetGraphics();
  // Painting is what sets the heights, since measuring needs a Graphics. SetMessageText leaves the
  // work pending, and fUpdateMsgText is false again once the paint has done it.
  page.Event_Paint(g, {});
  g.SetTextFont(page.Message11().TextFont());
  // Makes sure that the sample really wraps to three lines at the width of 195; otherwise the
  // height check below would not exercise wrapping.
  EXPECT_GE(g.TextHeight(longText, 195), 3 * g.TextHeight());
  EXPECT_EQ(page.Message1().Height(), static_cast<int>(g.TextHeight(longText, 195) + 10));
  EXPECT_EQ(page.Message11().Height(), static_cast<int>(g.TextHeight("Short", 195) + 20));
  EXPECT_FALSE(page.fUpdateMsgText);
}

TEST_F(BeforeAfterPage, TheMatchingTrackStepsThroughTheSwatchesThenEnds) {
  WizardSheetShared::mTrack = 1;
  // Set before the window opens, because the page takes its first image from this static when it
  // is prepared on the matching track.
  TGT_CorvasyncPageShared::mProofImage = 21;
  CAL_BeforeAfter& page = Open(display).ProofPane();
  EXPECT_EQ(page.fImageIndex, 21);
  for (fw::Control* c : std::initializer_list<fw::Control*>{&page.OpenCustomButton(), &page.ProofModePopup(),
                                                            &page.ProofModeLabel(), &page.FullScreenButton()})
    EXPECT_FALSE(c->Visible()) << c->Name();
  // Three presses walk from 21 to 24 and stay on the track. The press after 24 is the one that
  // ends it.
  for (int64_t expected : {22, 23, 24}) {
    bool handled = false;
    page.Event_OnButtonClick(handled, Enums::ButtonClickType::Next);
    EXPECT_TRUE(handled);
    EXPECT_EQ(TGT_CorvasyncPageShared::mProofImage, expected);
    EXPECT_EQ(WizardSheetShared::mTrack, 1);
  }
  // The last press is made from the tuning tab, to show that ending the track also returns to the
  // proof tab and brings back the Switch button hidden here.
  page.DoUpdateProofTuneButtons(1, true);
  EXPECT_FALSE(page.ActionButtonSwitch().Visible());
  bool handled = false;
  page.Event_OnButtonClick(handled, Enums::ButtonClickType::Next);
  EXPECT_TRUE(handled);
  EXPECT_EQ(WizardSheetShared::mTrack, 0);
  EXPECT_EQ(page.fImageIndex, 0);
  EXPECT_EQ(page.m_TabPanel().Value(), 0);
  EXPECT_TRUE(page.ActionButtonSwitch().Visible());
  // On the normal track Next is the wizard's.
  handled = false;
  // With handled left false the page has not used up the press, so whoever raised the event can
  // carry on with it.
  page.Event_OnButtonClick(handled, Enums::ButtonClickType::Next);
  EXPECT_FALSE(handled);
}

TEST_F(BeforeAfterPage, HelpOpensTheTabsPage) {
  CAL_BeforeAfter& page = Open(display).ProofPane();
  for (int tab : {0, 1}) {
    page.DoUpdateProofTuneButtons(tab, true);
    bool handled = false;
    page.Event_OnButtonClick(handled, Enums::ButtonClickType::Help);
    EXPECT_TRUE(handled);
    // The world keeps its messages from the earlier pass too, so the last one is the one this
    // press produced.
    const std::vector<std::string> messages = world.Messages();
    ASSERT_FALSE(messages.empty());
    EXPECT_NE(messages.back().find(tab == 0 ? "INF_TavrelProof.htm" : "INF_TavrelTune.htm"), std::string::npos)
        << messages.back();
  }
}

TEST_F(BeforeAfterPage, ArrowKeysMoveTheSliderUnderThePointer) {
  ProofDialog& window = Open(display);
  CAL_BeforeAfter& page = window.ProofPane();
  page.DoUpdateProofTuneButtons(1, true);
  const std::string right(1, static_cast<char>(29)), left(1, static_cast<char>(28));
  BSSliderControl& gamma = page.m_Slider(1);
  // Half the height keeps the pointer well inside vertically, so that x alone decides whether the
  // slider is hit.
  const int y = gamma.Top() + gamma.Height() / 2;
  struct Case {
    int x;
    std::string key;
    int expected;
  } cases[] = {
      {gamma.Left() + 10, right, 51},
      {gamma.Left() + 10, left, 50},
      {gamma.Left() + 10, "a", 50},
      {gamma.Left(), right, 50},  // on the edge: outside
      {gamma.Left() + gamma.Width(), right, 50},
      {gamma.Left() + gamma.Width() - 1, right, 51},
  };
  // The slider keeps its value between cases: 50 goes to 51 and back to 50, stays there for the
  // letter and for both edges, and reaches 51 again one pixel inside the right edge. Reordering
  // the cases changes the expected values.
  for (const Case& c : cases) {
    fw::testing::PlacePointer(window, c.x, y);
    EXPECT_FALSE(page.Event_KeyDown(c.key));
    EXPECT_EQ(gamma.Value(), c.expected) << c.x;
  }
  // The key went through: the table follows the slider.
  EXPECT_NE(page.mAdjustment[1], 0.0);
  BSSliderControl& brightness = page.m_Slider(0);
  fw::testing::PlacePointer(window, brightness.Left() + 20, brightness.Top() + 5);
  // Brightness starts at its maximum of 100, so the left arrow is the one that can show a
  // movement.
  page.Event_KeyDown(left);
  EXPECT_EQ(brightness.Value(), 99);
}

TEST_F(BeforeAfterPage, TheCustomImageOpensAndCancellingReturnsToTheStandardSet) {
  CAL_BeforeAfter& page = Open(display).ProofPane();
  bool cancel = true;
  int asked = 0;
  // Stands in for the file dialog. It reads cancel by reference, so the same function first
  // cancels and later, when the flag is cleared, returns a picture.
  page.fHost.promptImageFile = [&]() -> std::optional<fw::FolderItem> {
    ++asked;
    if (cancel) return std::nullopt;
    return fw::FolderItem(ProofFolder() + "/Yellow.jpg");
  };
  // Choosing Custom with no picture loaded asks for one. After a cancel the popup has to go back
  // to row 0, or it would name a set that is not on view.
  page.ProofModePopup().SetListIndex(1);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(page.ProofModePopup().ListIndex(), 0);
  EXPECT_EQ(page.fWhichImage, 0);

  cancel = false;
  page.OpenCustomButton().Press();
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(page.ProofModePopup().ListIndex(), 1);
  EXPECT_EQ(page.fWhichImage, 1);
  ASSERT_TRUE(page.fUserPictureMBS);
  // Back and forth: the image is there, no dialog.
  page.ProofModePopup().SetListIndex(0);
  EXPECT_EQ(page.fWhichImage, 0);
  page.ProofModePopup().SetListIndex(1);
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(page.fWhichImage, 1);
}

TEST_F(BeforeAfterPage, DarkModeFromThePreferenceLoadsTheDarkTwins) {
  // Has to be set before Open(), since the page takes its mode from the preference as it opens.
  Globals::gNewPrefs->SetValue("Dark_Mode", true);
  // TearDown does not touch this static, so the test sets its own starting image.
  TGT_CorvasyncPageShared::mProofImage = 0;
  CAL_BeforeAfter& page = Open(display).ProofPane();
  EXPECT_TRUE(page.DarkModeBox().Value());
  EXPECT_TRUE(page.fDarkMode);
  page.SetImageIndex(21);
  page.DoReloadImage();
  const proofer::Rgb yellow = proofer::SwatchColour(21);
  // The dark twin is expected at half of each channel, rounded down: a channel of 231 would become
  // 115.
  const proofer::Rgb half{static_cast<uint8_t>(yellow.r / 2), static_cast<uint8_t>(yellow.g / 2),
                          static_cast<uint8_t>(yellow.b / 2)};
  EXPECT_TRUE(proofer_testing::Near(proofer_testing::At(page.fPrintPreviewPictureMBS, 10, 10), half));
  // The label's click turns it off again and reloads.
  EXPECT_FALSE(page.DarkModeLabel_MouseDown(1, 1));
  EXPECT_FALSE(page.fDarkMode);
  EXPECT_TRUE(proofer_testing::Near(proofer_testing::At(page.fPrintPreviewPictureMBS, 10, 10), yellow));
  // Read, never written.
  EXPECT_TRUE(Globals::gNewPrefs->GetValueBoolean("Dark_Mode"));
}

// --- the tuning -----------------------------------------------------------------------------

TEST_F(VisualTuning, SlidersLoadTheTablesOfTheSharedMapping) {
  CAL_BeforeAfter& page = Open(display).ProofPane();
  const Table base = Tag("MV00");
  // Rules out a missing tag, for which the comparisons below would be made on empty tables.
  ASSERT_EQ(base.count, 256);
  EXPECT_EQ(Loaded(), base);  // the stored calibration, exactly

  page.m_Slider(0).SetValue(75);
  EXPECT_DOUBLE_EQ(page.mAdjustment[0], 0.75);
  const Table brighter = Loaded();
  for (int c = 0; c < 3; ++c) {
    EXPECT_EQ(brighter.channel[c][0], base.channel[c][0]);  // black kept
    // The loaded entries are rounded, so they cannot match the product exactly: 242 * 0.75 is
    // 181.5, which no entry can hold.
    for (int i = 1; i < 256; ++i)
      ASSERT_NEAR(brighter.channel[c][i], base.channel[c][i] * 0.75, 2.0) << c << " " << i;
  }

  TavrelTune tune;
  // A second tuning object reads the gamma limits from the same profile, so the expected change is
  // worked out independently of the page.
  tune.InitFromProfile(display);
  for (int position : {0, 100}) {
    page.m_Slider(1).SetValue(position);
    EXPECT_DOUBLE_EQ(page.mAdjustment[1],
                     TuneSliders::GammaChange(position, tune.GetGammaMin(), tune.GetGammaMax()));
  }
  page.m_Slider(1).SetValue(0);
  // The same result written out by hand: position 0 takes the gamma half of the way down from the
  // profile's minimum to 0.5. A minimum of 2.0 would give -0.75.
  EXPECT_DOUBLE_EQ(page.mAdjustment[1], -(tune.GetGammaMin() - 0.5) / 2);

  // The shared table of the tuning screens' mapping, through this page's
  // sliders.
  for (const auto& c : tune_testing::kWhitePointCases) {
    SCOPED_TRACE(testing::Message() << c.temperature << " " << c.tint);
    // Temperature and tint together determine the three colour factors, so both sliders are set
    // before anything is checked.
    page.m_Slider(2).SetValue(static_cast<int>(c.temperature));
    page.m_Slider(3).SetValue(static_cast<int>(c.tint));
    EXPECT_NEAR(page.mAdjustment[2], c.red, 0.0015);
    EXPECT_NEAR(page.mAdjustment[3], c.green, 0.0015);
    EXPECT_NEAR(page.mAdjustment[4], c.blue, 0.0015);
  }
  for (const auto& c : tune_testing::kBrightnessCases) {
    page.m_Slider(0).SetValue(static_cast<int>(c.position));
    EXPECT_DOUBLE_EQ(page.mAdjustment[0], c.factor);
  }
  // Setting positions from the page itself applies nothing.
  const Table before = Loaded();
  page.SlidersReset(false);
  EXPECT_EQ(Loaded(), before);
  EXPECT_EQ(page.m_Slider(0).Value(), 100);
}

// The sliders are members of the page's class; one made without an index
// is member 0 with its form and the page's value-changed handler.
TEST_F(VisualTuning, SlidersAreThePagesClassAndOneWithoutIndexIsTheBrightness) {
  using Slider = class CAL_BeforeAfter::m_Slider;
  CAL_BeforeAfter& page = Open(display).ProofPane();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(page.Find<Slider>("m_Slider", i), &page.m_Slider(i)) << i;
  auto& added = page.Add<Slider>("m_Slider", 788, 200, 150, 16, page);
  EXPECT_EQ(added.Index(), 0);
  EXPECT_EQ(added.Minimum(), 50);
  EXPECT_EQ(added.Maximum(), 100);
  EXPECT_EQ(added.Value(), 100);
  EXPECT_EQ(added.LineStep(), 1);
  EXPECT_EQ(added.PageStep(), 20);
  page.m_Slider(0).SetValue(75);
  // Put back by hand, so that the 0.75 below can only come from the handler. The added slider
  // itself stands at 100, which shows that the handler takes the position from page.m_Slider(0).
  page.mAdjustment[0] = 1;
  added.onValueChanged();
  EXPECT_DOUBLE_EQ(page.mAdjustment[0], 0.75);
}

TEST_F(VisualTuning, SaveReopenAndReset) {
  const colorsync::Profile before = Saved();
  {
    ProofDialog& window = Open(display);
    CAL_BeforeAfter& page = window.ProofPane();
    page.DoUpdateProofTuneButtons(1, true);
    page.m_Slider(0).SetValue(75);
    // Taken before saving, so that the table written to the file can be compared with the one that
    // was on the display at that moment.
    const Table tuned = Loaded();
    std::string notice;
    AnswerNotice(&notice);
    page.m_TavrelTuneSave().Press();
    EXPECT_EQ(notice, "Adjustments Saved");
    // The saved positions become the reference. Leaving compares against it, so without this
    // update the page would ask about changes that are already in the file.
    EXPECT_EQ(page.mSliderValueOriginal[0], 75);
    EXPECT_EQ(Tag("vcgt"), tuned);
    const std::string xml = TavrelTune::GetXML(display);
    EXPECT_NE(xml.find("<Bright>75</Bright>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<BrightnessAdjust>0.75</BrightnessAdjust>"), std::string::npos) << xml;
    const colorsync::Profile after = Saved();
    // Saving may replace the calibration but must keep these byte for byte. MV00 matters most, as
    // it is the untuned base that vcgt has to equal again after Reset.
    const char untouched[][5] = {"MV00", "QRPt", "desc", "cprt", "wtpt", "rXYZ", "rTRC"};
    for (const auto& tag : untouched) {
      // Presence is asserted first, because the comparison below dereferences the tag in both
      // profiles.
      ASSERT_EQ(after.HasTag(Sig(tag)), before.HasTag(Sig(tag))) << tag;
      if (before.HasTag(Sig(tag))) {
        EXPECT_EQ(*after.Tag(Sig(tag)), *before.Tag(Sig(tag))) << tag;
      }
    }
    // Little CMS reads the file as an independent check that the rewritten profile still opens.
    cmsHPROFILE opened = cmsOpenProfileFromFile(path.c_str(), "r");
    EXPECT_NE(opened, nullptr);
    if (opened) cmsCloseProfile(opened);
    // Leaving asks nothing: the reference is the saved tuning.
    EXPECT_TRUE(window.OnKillActive());

    // A new window finds the tuning.
    CAL_BeforeAfter& again = Open(display).ProofPane();
    EXPECT_EQ(again.m_Slider(0).Value(), 75);
    EXPECT_EQ(Loaded(), tuned);

    // Reset: untuned table and profile, no question when leaving.
    again.m_TavrelTuneReset().Press();
    EXPECT_EQ(again.m_Slider(0).Value(), 100);
    EXPECT_EQ(TavrelTune::GetXML(display), "");
    EXPECT_FALSE(Saved().HasTag(Sig("MV01")));
    EXPECT_EQ(Tag("vcgt"), Tag("MV00"));
    EXPECT_EQ(Loaded(), Tag("MV00"));
    EXPECT_TRUE(again.OnKillActive());
  }
  EXPECT_EQ(Tag("vcgt"), Decode(*before.Tag(Sig("vcgt"))));
}

TEST_F(VisualTuning, AProfileOfAnotherMakerIsNotTouched) {
  // The saved profile without its mark.
  colorsync::Profile foreign = Saved();
  foreign.RemoveTag(Sig("QRPt"));
  // path moves to the new file, so the helpers now look at the foreign profile, and its bytes are
  // kept for the comparisons below.
  path = icc_test::Install(foreign, 1, "Foreign.icc");
  const std::vector<uint8_t> bytes = icc_test::ReadFile(path);
  ProofDialog& window = Open(display);
  CAL_BeforeAfter& page = window.ProofPane();
  // Tuning still works on the display of a foreign profile; it is saving that is refused.
  page.m_Slider(0).SetValue(80);
  const Table shown = Loaded();
  std::string error;
  AnswerError(&error);
  page.m_TavrelTuneSave().Press();
  EXPECT_EQ(error, "The current monitor profile was not created by Morvaleen. Changes will not be saved.");
  EXPECT_EQ(icc_test::ReadFile(path), bytes);
  // The refused save must not move the reference, or leaving would no longer notice the unsaved
  // change.
  EXPECT_EQ(page.mSliderValueOriginal[0], 100);
  // Leaving asks; No leaves the file and the table.
  std::string question;
  AnswerNotice(&question, false);
  // True means that the page may be left: answering No drops the saving, not the leaving.
  EXPECT_TRUE(window.OnKillActive());
  EXPECT_EQ(question, Vask3_10_WizardStrings::IDS_TGT_RecalibrationSettings11());
  EXPECT_EQ(icc_test::ReadFile(path), bytes);
  EXPECT_EQ(Loaded(), shown);
  // Reset gives the neutral sliders and leaves the file alone.
  EXPECT_TRUE(page.OnResetButton());
  EXPECT_EQ(page.m_Slider(0).Value(), 100);
  EXPECT_EQ(icc_test::ReadFile(path), bytes);
}

TEST_F(VisualTuning, AFailedWriteBackIsShownAndKeepsTheReference) {
  const std::vector<uint8_t> bytes = icc_test::ReadFile(path);
  CAL_BeforeAfter& page = Open(display).ProofPane();
  page.m_Slider(0).SetValue(80);
  const std::string temp2 = path.substr(0, path.size() - 4) + "_temp2.icc";
  // Runs just before the new file takes the profile's place and puts a directory where the
  // temporary file was, so the replacement fails. As remove() also deletes an empty directory, the
  // hook works a second time for Reset.
  ICCSupportMac::testing::SetBeforeReplaceHook([&] {
    std::filesystem::remove(temp2);
    std::filesystem::create_directory(temp2);
  });
  std::string error;
  AnswerError(&error);
  EXPECT_FALSE(page.OnSaveButton());
  EXPECT_NE(error.find("could not be saved"), std::string::npos) << error;
  EXPECT_EQ(page.mSliderValueOriginal[0], 100);
  EXPECT_EQ(icc_test::ReadFile(path), bytes);
  // Reset's failed rewrite is shown too, without a question first.
  error.clear();
  AnswerError(&error);
  EXPECT_FALSE(page.OnResetButton());
  EXPECT_NE(error.find("could not be removed"), std::string::npos) << error;
  // The sliders go back to neutral even though the rewrite failed and OnResetButton returned
  // false.
  EXPECT_EQ(page.m_Slider(0).Value(), 100);
  EXPECT_EQ(icc_test::ReadFile(path), bytes);
  std::filesystem::remove_all(temp2);
}

TEST_F(VisualTuning, TheSwitchShowsTheUncalibratedViewAndComesBackBitForBit) {
  CAL_BeforeAfter& page = Open(display).ProofPane();
  page.m_Slider(0).SetValue(90);
  page.m_Slider(2).SetValue(70);
  const Table tuned = Loaded();
  const std::vector<double> adjustments = page.mAdjustment;
  page.ActionButtonSwitch().Press();
  EXPECT_FALSE(page.mAfterCalibration);
  EXPECT_EQ(page.TavrelProofTitle().Text(), "TavrelProof - Uncalibrated View");
  const Table identity = Loaded();
  // The uncalibrated view loads a straight line, so entry i holds i. Neither the tuning nor the
  // stored calibration has any part in it.
  for (int i = 0; i < 256; ++i) ASSERT_EQ(identity.channel[1][i], static_cast<uint32_t>(i));
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(page.m_Slider(i).Enabled());
  EXPECT_FALSE(page.m_TavrelTuneSave().Enabled());
  // Its own switch stays enabled while the rest of the tuning is locked, since it is the way back
  // from this tab.
  EXPECT_TRUE(page.m_TavrelTuneSwitch().Enabled());
  EXPECT_EQ(page.m_Slider(0).Value(), 100);
  // The before picture is what the canvas paints in this view.
  EXPECT_EQ(page.PictureToDrawMBS(page.AfterCalibration()), page.PictureToDrawMBS(false));
  page.ActionButtonSwitch().Press();
  EXPECT_TRUE(page.mAfterCalibration);
  EXPECT_EQ(Loaded(), tuned);
  // Compared exactly, as the tuning is parked and put back, not worked out again from slider
  // positions.
  EXPECT_EQ(page.mAdjustment, adjustments);
  EXPECT_EQ(page.m_Slider(0).Value(), 90);
  EXPECT_TRUE(page.m_Slider(0).Enabled());
}

// --- the proof window -----------------------------------------------------------------------

TEST_F(ProofDialogWindow, TitleInitAndLeaving) {
  // One product name is replaced by another and followed by two spaces; the other name is kept and
  // followed by one.
  EXPECT_EQ(ProofDialog::TitleFor("TavrelX", "1.2"), "Tavrel X2  1.2");
  EXPECT_EQ(ProofDialog::TitleFor("Tavrel", "1.2"), "Tavrel 1.2");
  ProofDialog& window = Open();  // nil: the current display
  EXPECT_EQ(window.ProofPane().mGamma, display);
  EXPECT_FALSE(window.HasCloseButton());
  EXPECT_FALSE(window.HasBackgroundColor());
  window.SetImageIndex(7);
  EXPECT_EQ(window.ProofPane().fImageIndex, 7);
  const Table calibrated = Loaded();
  window.ProofPane().OnSwitchButton();
  EXPECT_NE(Loaded(), calibrated);
  // The page leaving: the calibrated table back, the listed windows closed.
  CAL_BeforeAfter& page = window.ProofPane();
  // Not kept in the fixture's list: the page's own list is what has to close this window when the
  // page is left.
  auto listed = fw::NewWindow<ProofDialog>();
  listed->Init(display);
  page.TavrelTuneWindow.push_back(listed);
  // Leaving from the uncalibrated view has to switch back first, or the display would keep the
  // straight table after the window is gone.
  EXPECT_TRUE(page.OnKillActive());
  EXPECT_TRUE(page.mAfterCalibration);
  EXPECT_EQ(Loaded(), calibrated);
  EXPECT_TRUE(page.TavrelTuneWindow.empty());
}

}  // namespace
