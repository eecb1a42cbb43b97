// The analysis main window on two virtual displays with their records: the
// control table as built, the light restyle at 985 points, the hand-off file
// "pxr_startup" as outside input, the display and backlight choice, the keys
// and the close that closes the run dialogs and quits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis/globals.h"
#include "analysis_app/App.h"
#include "analysis_document/ResultDocument.h"
#include "analysis_engine/CalibrationAccuracyThread.h"
#include "analysis_engine/GammutThread.h"
#include "analysis_engine/LuminanceThread.h"
#include "analysis_engine/OSDThread.h"
#include "analysis_engine/ContrastThread.h"
#include "analysis_engine/UniformityThread.h"
#include "analysis_engine/Task.h"
#include "analysis_mainwindow/wndMain.h"
#include "analysis_report/wndReport.h"
#include "analysis_windows/RunWindows.h"
#include "analysis_windows/wndCalibrationAccuracy.h"
#include "analysis_windows/wndTarget.h"
#include "analysis_texts/pxr_PXR_StringsCHANGED.h"
#include "displayinfo/DisplayInfo.h"
#include "fw/application.h"
#include "fw/events.h"
#include "fw/files.h"
#include "fw/screens.h"
#include "fw/thread.h"
#include "fw/ui_testing.h"
#include "globals/Placement.h"
#include "periphery/PXR_Timer.h"
#include "prefs/AnalysisStartup.h"
#include "prefs/Utils.h"
#include "test_cards.h"
#include "test_world/world.h"
#include "unusable_results_folder.h"

namespace {

using Kind = wndMain::Kind;

// Base fixture for the tests below. The virtual displays and their records exist before a window
// does, and the window reads the records and the hand-off file while it opens, so a test changes
// records or writes the file first and calls Open() afterwards. The same window pointer then
// serves the checks and the clean-up.
class MainWindowTest : public test_world::WorldTest {
 protected:
  test_world::Options WorldOptions() const override {
    return {.description = "two-displays.json", .tracker = true, .records = true};
  }
  // The world must be built first, since it fills the tracker from which the two handles are
  // taken. The sensor mode starts at 2 so that tests expecting another code see a real change. A
  // failed ASSERT here makes gtest skip the test body, which relies on both handles, while
  // TearDown still runs.
  void SetUp() override {
    WorldTest::SetUp();
    globals::gSensorMode = 2;
    ASSERT_EQ(globals::gGammaTracker.GetCount(), 2);
    first = globals::gGammaTracker.GetGammaObject(0);
    second = globals::gGammaTracker.GetGammaObject(1);
  }
  // Undoes things in dependency order. An open window is closed first, because closing runs the
  // list of run dialogs and the quit callback, which counts in this fixture. The default list, the
  // sensor mode and the delete hook are process-wide and would otherwise leak into the next test.
  // The world goes last because the window uses it.
  void TearDown() override {
    if (window && !window->IsClosed()) window->Close();
    window.reset();
    wndMain::RunDialogs() = wndMain::DefaultRunDialogs();
    globals::gSensorMode = 2;
    fw::testing::SetDeleteHook({});
    WorldTest::TearDown();
  }
  // Asks the application's own code for the path, so the tests write the file exactly where the
  // window looks for it.
  fw::FolderItem StartupFile() const {
    return AnalysisStartup::File(globals::GetApplicationNameForPXRPrefsFolder());
  }
  // Puts the given text in place as the hand-off file. The parent folder is created first because
  // a fresh world need not have it. This has to happen before Open(), since the opening consumes
  // the file.
  void WriteStartup(const std::string& text) const {
    fw::FolderItem folder = StartupFile().Parent();
    folder.CreateFolders();
    fw::WriteFileAtomically(StartupFile().Path(), text);
  }
  // Makes a new window whose quit callback only counts, so closing it does not end the test
  // program. The assignment drops the previous pointer, so a reference from an earlier call must
  // not be used after the next one. Tests that open windows in a loop close the old one
  // themselves. The window is not shown here; tests that need pixels or mouse clicks call Show().
  wndMain& Open() {
    window = fw::NewWindow<wndMain>([this] { ++quits; });
    return *window;
  }
  plugins::Lumtra first, second;
  std::shared_ptr<wndMain> window;
  // Number of times a window asked to quit. gtest builds a new fixture object per test, so it
  // starts at 0 each time.
  int quits = 0;
};

// Pairs control i of the window with row i of the table, so a missing, extra or reordered control
// fails by name. The fixed count of 79 also catches a row that was dropped from the table itself,
// which the comparison of the two sizes alone would not notice.
TEST_F(MainWindowTest, TheControlsAreCreatedInTableOrderWithTheirKinds) {
  wndMain& w = Open();
  const auto& table = wndMain::ControlTable();
  ASSERT_EQ(w.ControlCount(), static_cast<int>(table.size()));
  EXPECT_EQ(table.size(), 79u);
  for (int i = 0; i < w.ControlCount(); ++i) {
    const wndMain::ControlRow& s = table[i];
    fw::Control* c = w.ControlAt(i);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Name(), s.name) << i;
    // Starts as false so that a kind without a case in the switch fails the check below instead of
    // passing unnoticed.
    bool kindMatches = false;
    switch (s.kind) {
      case Kind::PagePanel: kindMatches = dynamic_cast<fw::PagePanel*>(c); break;
      case Kind::Label: kindMatches = dynamic_cast<fw::Label*>(c); break;
      case Kind::PushButton: kindMatches = dynamic_cast<fw::PushButton*>(c); break;
      case Kind::CheckBox: kindMatches = dynamic_cast<fw::CheckBox*>(c); break;
      case Kind::ListBox: kindMatches = dynamic_cast<fw::ListBox*>(c); break;
      case Kind::HTMLViewer: kindMatches = dynamic_cast<fw::HTMLViewer*>(c); break;
      // A cast to the plain rectangle type also succeeds for a help rectangle, so the second cast
      // rules that out. Without it a card created where a plain rectangle belongs would pass.
      case Kind::Rectangle:
        kindMatches = dynamic_cast<fw::Rectangle*>(c) && !dynamic_cast<analysis::HelpRectangle*>(c);
        break;
      case Kind::HelpRectangle: kindMatches = dynamic_cast<analysis::HelpRectangle*>(c); break;
      case Kind::HelpPopupMenu: kindMatches = dynamic_cast<analysis::HelpPopupMenu*>(c); break;
      case Kind::CopyPasteTextField: kindMatches = dynamic_cast<CopyPasteTextField*>(c); break;
      case Kind::StautsBarCanvas: kindMatches = dynamic_cast<StautsBarCanvas*>(c); break;
    }
    EXPECT_TRUE(kindMatches) << s.name;
    // Every parent exists before its children.
    if (*s.parent) {
      ASSERT_NE(c->Parent(), nullptr) << s.name;
      EXPECT_EQ(c->Parent()->Name(), s.parent) << s.name;
    }
    // The hidden report buttons follow the results folder (empty here).
    const bool reportButton = c == &w.ViewReportButton() || c == &w.PrintReportButton();
    EXPECT_EQ(c->Enabled(), !reportButton) << s.name;
  }
  EXPECT_EQ(w.PagePanel1().PageCount(), 14);
  EXPECT_EQ(w.PagePanel1().Value(), 0);
  EXPECT_EQ(w.lstOSDSettings().ColumnCount(), 1);
  EXPECT_FALSE(w.lstOSDSettings().HasHeader());
}

// Checks the table's frames first and then the bounds of an opened window, because the opening
// shifts some controls. The two sets of numbers differ on purpose: the cards stand at left 170 in
// the table and at 173 in the window.
TEST_F(MainWindowTest, TheCardsTheDisplayBoxAndTheButtonsStandWhereTheTableSays) {
  // The design frames, before the opening moves the cards and the box.
  std::vector<int> tops;
  // Reads the static table without a window, so these are the design values. The tops differ by
  // the card height of 70, from 165 up to 515, which is what makes the stack free of gaps.
  for (const auto& s : wndMain::ControlTable())
    if (s.kind == Kind::HelpRectangle) {
      EXPECT_EQ(s.frame.left, 170) << s.name;
      EXPECT_EQ(s.frame.width, 549) << s.name;
      EXPECT_EQ(s.frame.height, 70) << s.name;
      tops.push_back(s.frame.top);
    }
  // Table order: gamut, tone, contrast, OSD, accuracy, uniformity; on the page stacked without gaps.
  EXPECT_EQ(tops, (std::vector<int>{165, 235, 305, 375, 515, 445}));

  wndMain& w = Open();
  EXPECT_EQ(w.GamutRect().Bounds(), (fw::Rect{173, 165, 549, 70})) << "moved 3 to the right";
  // The box begins where the moved cards end, 173 + 549 = 722, and is as tall as the six cards
  // together, 6 * 70 = 420. Moving or resizing the cards therefore means changing the box too.
  EXPECT_EQ(w.Rectangle1().Bounds(), (fw::Rect{722, 165, 252, 420}));
  EXPECT_EQ(w.chkGamut().Bounds(), (fw::Rect{204, 172, 18, 20})) << "34, 7 inside the card's design place";
  EXPECT_EQ(w.GamutTextExpl().Bounds(), (fw::Rect{229, 196, 482, 38}));
  // These five controls share one left edge and have the box as their parent. The expected 754 is
  // 32 inside the box's left edge of 722, yet it is compared directly with Left(), so positions
  // are in window coordinates and not relative to the parent.
  for (fw::Control* c : std::vector<fw::Control*>{&w.StaticText2(), &w.cmbDisplay(), &w.Label1(),
                                                  &w.BacklightPopup(), &w.ShowPrevious()}) {
    EXPECT_EQ(c->Left(), 754) << c->Name();
    EXPECT_EQ(c->Parent(), &w.Rectangle1()) << c->Name();
  }
  EXPECT_EQ(w.cmbDisplay().Top(), 221);
  EXPECT_EQ(w.BacklightPopup().Top(), 298);
  EXPECT_EQ(w.ShowPrevious().Bounds(), (fw::Rect{754, 368, 183, 22}));
  EXPECT_EQ(w.cmdBeginTests().Bounds(), (fw::Rect{222, 592, 161, 22}));
  EXPECT_EQ(w.Quit().Bounds(), (fw::Rect{822, 592, 115, 22}));
  // Right edges are what has to line up: 754 + 180 = 934 here, and the No button of the gamma
  // question is checked below to end at the same 934.
  EXPECT_EQ(w.cmdNextForCalibration().Bounds(), (fw::Rect{754, 580, 180, 22}));
  EXPECT_EQ(w.cmdYesGammaSetting().Left(), 708);
  EXPECT_EQ(w.cmdNoGammaSetting().Left() + w.cmdNoGammaSetting().Width(), 934);
  // The help column lies beyond the narrowed width; the link's right edge is Quit's.
  EXPECT_EQ(w.Width(), 985);
  EXPECT_EQ(w.Height(), 677);
  EXPECT_FALSE(w.Resizable());
  // A left edge at or past 985 puts the control outside the window's width, so the narrowed window
  // cannot show it even if its visible flag were set.
  EXPECT_GE(w.txtInteractiveHelp().Left(), 985);
  EXPECT_GE(w.HelpViewer().Left(), 985);
  // Quit ends at 822 + 115 = 937, and the link has to end there as well. Because the link's text
  // is right aligned, its last letter then stands above the button's edge whatever the length of
  // the text.
  EXPECT_EQ(w.btn_ClickToLearn().Left() + w.btn_ClickToLearn().Width(), 937);
  EXPECT_EQ(w.btn_ClickToLearn().Alignment(), fw::TextAlignment::Right);
}

// Checks the state the opening leaves behind, then switches pages by hand to prove that a
// control's visibility follows the page panel, and finally goes back through DoStartingPage to see
// page and focus restored.
TEST_F(MainWindowTest, TextsFontsVisibilityAndFlagsAfterTheOpening) {
  wndMain& w = Open();
  EXPECT_EQ(w.PageTitle().Text(), "Display Analysis");
  EXPECT_EQ(w.UniformityTextExpl().Text(), "Maps the uniformity of the display's brightness and color");
  EXPECT_EQ(w.GamutTextExpl().Text(), "Graphs the display's color saturation");
  EXPECT_EQ(w.Label1().Text(), "Backlight:");
  EXPECT_EQ(w.cmdShowReport().Caption(), "Report");
  EXPECT_EQ(w.ShowPrevious().Caption(), "View Report");
  const struct {
    fw::Control* c;
    double size;
  } fonts[] = {{&w.PatchReadPromptText(), 16}, {&w.GamutText(), 16},  {&w.GamutTextExpl(), 14},
               {&w.StaticText11(), 14},        {&w.PageTitle(), 20},  {&w.txtInteractiveHelp(), 20},
               {&w.cmdNextForCalibration(), 13}, {&w.btn_ClickToLearn(), 16}};
  for (const auto& f : fonts) EXPECT_EQ(f.c->FontSize(), f.size) << f.c->Name();
  // Takes the system size from a fresh button instead of a fixed number, since it can differ
  // between platforms.
  const double systemSize = fw::PushButton().FontSize();
  EXPECT_EQ(w.cmdBeginTests().FontSize(), systemSize) << "the system size";
  EXPECT_EQ(w.ShowPrevious().FontSize(), systemSize) << "11 only for Russian";
  EXPECT_TRUE(w.btn_ClickToLearn().Underline());
  EXPECT_TRUE(w.cmdShowReport().Bold());
  EXPECT_TRUE(w.StaticText11().Multiline());
  EXPECT_EQ(w.StaticText11().Alignment(), fw::TextAlignment::Right);
  EXPECT_FALSE(w.GamutText().Multiline());
  // Hidden for good, or hidden by the opening.
  for (fw::Control* c : std::vector<fw::Control*>{&w.ViewReportButton(), &w.PrintReportButton(), &w.HelpButton(),
                                                  &w.txtInteractiveHelp(), &w.HelpViewer()})
    EXPECT_FALSE(c->Visible()) << c->Name();
  // Only the cancel flag of cmdShowReport; no default button.
  for (int i = 0; i < w.ControlCount(); ++i)
    if (auto* b = dynamic_cast<fw::PushButton*>(w.ControlAt(i))) {
      EXPECT_EQ(b->Cancel(), b == &w.cmdShowReport()) << b->Name();
      EXPECT_FALSE(b->Default()) << b->Name();
    }
  // Page 0's controls show, another page's do not; check boxes unticked.
  EXPECT_TRUE(w.chkGamut().IsShown());
  EXPECT_FALSE(w.chkGamut().Value());
  EXPECT_TRUE(w.cmbDisplay().IsShown());
  EXPECT_FALSE(w.cmdNextForCalibration().IsShown());
  // Setting the value switches the page directly and runs none of the test logic. That is enough
  // here, because only the showing and hiding of controls is under test.
  w.PagePanel1().SetValue(1);
  EXPECT_TRUE(w.cmdNextForCalibration().IsShown());
  EXPECT_FALSE(w.chkGamut().IsShown());
  EXPECT_TRUE(w.PageTitle().IsShown()) << "outside the panel";
  // Returns to page 0 and puts the focus on the start button. The events are processed before the
  // checks so that work the call left pending is done.
  w.DoStartingPage();
  fw::DoEvents();
  EXPECT_TRUE(w.Visible());
  EXPECT_EQ(w.PagePanel1().Value(), 0);
  EXPECT_TRUE(w.cmdBeginTests().HasFocus());
}

// The opening brings the application to the front, once, before the window
// is handed back to its maker.
TEST_F(MainWindowTest, TheOpeningBringsTheApplicationToTheFront) {
  int duringOpening = 0, afterwards = 0;
  // The second callback decides by the fixture's own pointer: NewWindow runs the opening before it
  // returns, so the pointer is still empty during the opening and set later on. A call in the
  // opening counts in the first number, a later one in the second.
  window = fw::NewWindow<wndMain>([this] { ++quits; }, [&, this] { ++(window ? afterwards : duringOpening); });
  EXPECT_EQ(duringOpening, 1);
  window->DoStartingPage();
  fw::DoEvents();
  EXPECT_EQ(afterwards, 0) << "only the opening does";
}

// Tab on the first page walks it as it reads: the six cards from the top,
// the display box, the buttons below, and round again.
TEST_F(MainWindowTest, TabWalksTheFirstPageFromTheTopCard) {
  wndMain& w = Open();
  w.Show();
  w.DoStartingPage();
  fw::DoEvents();
  ASSERT_TRUE(w.cmdBeginTests().HasFocus());
  // Returns the name of the first control that has the focus, or an empty string if none has. An
  // empty entry in the walk would mean that Tab left the window's controls.
  const auto focused = [&w]() -> std::string {
    for (int i = 0; i < w.ControlCount(); ++i)
      if (w.ControlAt(i)->HasFocus()) return w.ControlAt(i)->Name();
    return "";
  };
  std::vector<std::string> walk;
  // There are eleven stops, so the twelfth press proves the wrap: the walk starts after
  // cmdBeginTests at Quit and has to reach Quit again. The uniformity card comes before the
  // accuracy card, by their tops of 445 and 515, although the table lists them the other way
  // round.
  for (int i = 0; i < 12; ++i) {
    fw::testing::PressKey(w, "\t");
    fw::DoEvents();
    walk.push_back(focused());
  }
  // The View Report and Print buttons are disabled without a saved report.
  const std::vector<std::string> expected = {"Quit",
                                             "chkGamut",
                                             "chkToneResponse",
                                             "chkWhiteLuminanceAndContrast",
                                             "chkWhitePointOSDsettings",
                                             "chkScreenUniformity",
                                             "chkCalibrationAccuracy",
                                             "cmbDisplay",
                                             "BacklightPopup",
                                             "ShowPrevious",
                                             "cmdBeginTests",
                                             "Quit"};
  EXPECT_EQ(walk, expected);
}

// Compares the colours stored in the controls with pixels actually drawn. The window has to be
// shown and its events processed first, or there would be nothing painted to read.
TEST_F(MainWindowTest, TheLightColoursByPixel) {
  wndMain& w = Open();
  w.Show();
  fw::DoEvents();
  // Design colours before, light colours after.
  EXPECT_EQ(w.GamutText().TextColor(), fw::ColorFromHex(0x000000));
  EXPECT_EQ(w.PageTitle().TextColor(), fw::ColorFromHex(0x000000));
  EXPECT_EQ(w.GamutRect().FillColor(), fw::ColorFromHex(0xC6C6C6));
  EXPECT_EQ(w.Rectangle1().FillColor(), fw::ColorFromHex(0xE7E7E7));
  EXPECT_EQ(fw::testing::PixelAt(w, 100, 40), fw::ColorFromHex(0xE7E7E7)) << "the background";
  EXPECT_EQ(fw::testing::PixelAt(w, 100, 300), fw::ColorFromHex(0xE7E7E7)) << "the empty step bar";
  // A point six pixels inside the card's right edge of 722, where neither the labels nor the check
  // box cover the fill colour.
  EXPECT_EQ(fw::testing::PixelAt(w, 716, 200), fw::ColorFromHex(0xC6C6C6)) << "a card";
  EXPECT_EQ(fw::testing::PixelAt(w, 960, 450), fw::ColorFromHex(0xE7E7E7)) << "the display box";
  // The cards now begin at 173, so column 172 must show the background. At the design position of
  // 170 the same pixel would belong to the card, which makes this the check that the move was
  // really painted.
  EXPECT_EQ(fw::testing::PixelAt(w, 172, 200), fw::ColorFromHex(0xE7E7E7)) << "left of the moved card";
  // The text fields are black on white.
  for (fw::TextField* field :
       {static_cast<fw::TextField*>(&w.txtGamma()), static_cast<fw::TextField*>(&w.txtOSDSetting())}) {
    SCOPED_TRACE(field->Name());
    EXPECT_EQ(field->BackgroundColor(), std::optional<fw::Color>(fw::ColorFromHex(0xFFFFFF)));
    EXPECT_EQ(field->TextColor(), std::optional<fw::Color>(fw::ColorFromHex(0x000000)));
  }
  // The gamma field is on page 7, and only the controls of the current page are drawn, so the page
  // is changed before its pixel is read.
  w.PagePanel1().SetValue(7);
  fw::DoEvents();
  const fw::Rect g = w.txtGamma().Bounds();
  // Reads near the right end of the field, halfway down, which is inside the border and away from
  // where text begins.
  EXPECT_EQ(fw::testing::PixelAt(w, g.left + g.width - 6, g.top + g.height / 2), fw::ColorFromHex(0xFFFFFF))
      << "inside txtGamma";
}

// --- the hand-off file --------------------------------------------------------------------

TEST_F(MainWindowTest, TheHandOffLineAsATable) {
  // The name is whatever stands between the second comma and the last one, so "1,2,A, B,4" gives
  // "A, B" and mode 4. Blanks around the whole line are dropped, those inside the name stay.
  // Numbers lose their fraction, text counts as 0, a huge left value stops at 2147483647, and
  // modes 7 and -1 become 0. An empty optional means the part was not there, which differs from 0.
  const struct {
    const char* text;
    std::optional<int> left, top;
    std::optional<std::string> name;
    std::optional<int64_t> mode;
    // Whether the line leads to a choice by name. It is false when a line has commas but no mode,
    // as in "100,200". It is true for a line without a comma, even though such a line yields no
    // other value.
    bool row;
  } cases[] = {
      {"100,200,Monitor A,3", 100, 200, "Monitor A", 3, true},
      {"  100,200,Monitor A,3\r\n", 100, 200, "Monitor A", 3, true},
      {"100,200, Monitor A,3", 100, 200, " Monitor A", 3, true},
      {"1,2,A, B,4", 1, 2, "A, B", 4, true},
      {"1,2,X,7", 1, 2, "X", 0, true},
      {"1,2,X,-1", 1, 2, "X", 0, true},
      {"1,2,X,2.9", 1, 2, "X", 2, true},
      {"1,2,X,abc", 1, 2, "X", 0, true},
      {"2.9,-0.5,X,1", 2, 0, "X", 1, true},
      {"x,y,X,1", 0, 0, "X", 1, true},
      {"100,200,Monitor A", 100, 200, "Monitor A", std::nullopt, false},
      {"100,200", 100, 200, std::nullopt, std::nullopt, false},
      {"abc", std::nullopt, std::nullopt, std::nullopt, std::nullopt, true},
      {"", std::nullopt, std::nullopt, std::nullopt, std::nullopt, true},
      {"99999999999999999999,1,X,1", 2147483647, 1, "X", 1, true},
  };
  for (const auto& c : cases) {
    const wndMain::StartupLine line = wndMain::ParseStartupLine(c.text);
    EXPECT_EQ(line.left, c.left) << c.text;
    EXPECT_EQ(line.top, c.top) << c.text;
    EXPECT_EQ(line.displayName, c.name) << c.text;
    EXPECT_EQ(line.sensorMode, c.mode) << c.text;
    EXPECT_EQ(line.setsRow, c.row) << c.text;
  }
}

// The record's "monitor a" matches the file's "Monitor A", so the comparison ignores case. The
// file asks for mode 3, but choosing the display loads its record, whose backlight code 1 wins.
// The position is taken from the file, and the file must be gone once the window is open.
TEST_F(MainWindowTest, TheHandOffFileChoosesTheDisplayAndIsGone) {
  DisplayInfo::SetValue(second, "DisplayName", "monitor a");
  DisplayInfo::SetValue(second, "Backlight", "1");
  WriteStartup("100,200,Monitor A,3\n");
  wndMain& w = Open();
  EXPECT_FALSE(StartupFile().Exists());
  EXPECT_EQ(globals::gGamma, second);
  EXPECT_EQ(w.cmbDisplay().ListIndex(), 1);
  EXPECT_EQ(w.cmbDisplay().RowCount(), 2);
  // The list shows the user's name for a display, while the hand-off file is matched against the
  // record's DisplayName. The two are separate entries of the record.
  EXPECT_EQ(w.cmbDisplay().RowText(1), DisplayInfo::GetValue(second, "DisplayNameUser"));
  EXPECT_EQ(globals::Displayname, w.cmbDisplay().RowText(1));
  EXPECT_EQ(globals::gSensorMode, 1) << "the record's code replaces the file's";
  EXPECT_EQ(w.BacklightPopup().ListIndex(), 1);
  EXPECT_EQ(w.Left(), 100);
  EXPECT_EQ(w.Top(), 200);
  EXPECT_EQ(w.Width(), 985);
}

// Each case opens a window in the same world, so the records are rewritten every time and the file
// is written only when the case has one. The last case shows the effect of a missing name: "abc"
// has no comma, the name counts as empty, and the second display is chosen because its record name
// is empty too.
TEST_F(MainWindowTest, NamesThatMatchNothingTwiceOrWithACommaAndNoFile) {
  const struct {
    std::optional<std::string> file;
    std::string firstName, secondName;
    int row;
  } cases[] = {
      {std::nullopt, "a", "b", 0},             // no file: the first display
      {"1,2,Nothing,3", "a", "b", 0},           // no match
      {"1,2,Twin,3", "twin", "TWIN", 1},        // two matches: the later wins
      {"1,2,A, B,3", "x", "A, B", 1},           // a name holding a comma
      {"1,2,../../etc,3", "x", "y", 0},         // only compared, never a path
      {"100,200", "", "x", 0},                  // no name: an empty record name matches
      {"abc", "x", "", 1},
  };
  for (const auto& c : cases) {
    DisplayInfo::SetValue(first, "DisplayName", c.firstName);
    DisplayInfo::SetValue(second, "DisplayName", c.secondName);
    if (c.file) WriteStartup(*c.file);
    wndMain& w = Open();
    EXPECT_EQ(w.cmbDisplay().ListIndex(), c.row) << c.file.value_or("(none)");
    EXPECT_EQ(globals::gGamma, c.row == 0 ? first : second) << c.file.value_or("(none)");
    EXPECT_FALSE(StartupFile().Exists());
    EXPECT_EQ(w.Width(), 985);
    // Closes this case's window before the next pass replaces it, so that two main windows are
    // never open together.
    window->Close();
  }
}

// Two failures must leave a complete window: a file that stays because its delete fails, and a
// file far longer than expected. In the first the line still takes effect; in the second the first
// display is used.
TEST_F(MainWindowTest, AFileThatCannotBeDeletedOrReadStillOpensTheWholeWindow) {
  DisplayInfo::SetValue(second, "DisplayName", "B");
  WriteStartup("10,20,B,3");
  const std::string path = StartupFile().Path();
  // Fails the delete of this one path with EACCES and answers 0 for other paths, so other deletes
  // in the opening still work.
  fw::testing::SetDeleteHook([path](const std::string& p) { return p == path ? EACCES : 0; });
  wndMain& w = Open();
  EXPECT_TRUE(StartupFile().Exists()) << "the delete failed";
  EXPECT_EQ(globals::gGamma, second);
  EXPECT_EQ(w.cmbDisplay().RowCount(), 2);
  EXPECT_EQ(w.Width(), 985);
  EXPECT_EQ(w.GamutRect().FillColor(), fw::ColorFromHex(0xC6C6C6));
  // The test never calls Show(), so the focus is demanded only if the window is visible.
  EXPECT_TRUE(w.cmdBeginTests().HasFocus() || !w.Visible());
  window->Close();
  // The hook has to go before the second half, which expects the file to be deleted after reading.
  fw::testing::SetDeleteHook({});

  // Larger than the bound: only the first 4 KB are read (and no name matches).
  WriteStartup("1,2," + std::string(8000, 'B') + ",3");
  // The line is 8006 characters long, so the cut falls inside the name and takes the last comma
  // and the mode with it. What is left has the form of a line without a mode, which does not
  // select a row, and the first display stays.
  Open();
  EXPECT_FALSE(StartupFile().Exists());
  EXPECT_EQ(globals::gGamma, first);
}

// A round trip: the line is built by the code that writes the file, with a comma inside the name,
// and read by the window. The writer passes mode 4 and the record holds 3, so the final 3 shows
// again that the record decides.
TEST_F(MainWindowTest, TheMainApplicationsLineIsReadBack) {
  DisplayInfo::SetValue(second, "DisplayName", "Studio, left");
  DisplayInfo::SetValue(second, "Backlight", "3");
  WriteStartup(PXR_Timer::StartupLine(40, 50, "Studio, left", "4"));
  wndMain& w = Open();
  EXPECT_EQ(globals::gGamma, second);
  EXPECT_EQ(w.Left(), 40);
  EXPECT_EQ(w.Top(), 50);
  EXPECT_EQ(globals::gSensorMode, 3);
  EXPECT_EQ(w.BacklightPopup().ListIndex(), 3);
}

// --- display and backlight ----------------------------------------------------------------

TEST_F(MainWindowTest, TheRecordsBacklightCodeAsATable) {
  // Maps a record's text to the popup row and the sensor code. The rows do not follow the codes:
  // code 0 is row 2 and code 2 is row 0. Fractions are cut, so "3.7" gives 3; empty or non-numeric
  // text gives 0; "-1" and "9" fall back to 2. Codes 5 and 6 are kept although the popup has no
  // row for them, so nothing is selected and the row is -1.
  const struct {
    const char* record;
    int row;
    int64_t code;
  } cases[] = {
      {"0", 2, 0}, {"1", 1, 1}, {"2", 0, 2}, {"3", 3, 3}, {"4", 4, 4}, {"3.7", 3, 3},
      {"", 2, 0},  {"abc", 2, 0}, {"-1", 0, 2}, {"9", 0, 2}, {"5", -1, 5}, {"6", -1, 6},
  };
  wndMain& w = Open();
  ASSERT_EQ(w.BacklightPopup().RowCount(), 5);
  EXPECT_EQ(w.BacklightPopup().RowText(4), "High Brightness Mode");
  EXPECT_EQ(w.BacklightPopup().RowText(0), "Wide LED");
  EXPECT_EQ(w.BacklightPopup().RowText(3), "GB LED");
  // Gives the first display a known code, so that each case starts from code 1 and the result has
  // to come from the second display's record.
  DisplayInfo::SetValue(first, "Backlight", "1");
  for (const auto& c : cases) {
    DisplayInfo::SetValue(second, "Backlight", c.record);
    // Goes to the first display before the second, so that choosing row 1 is a real change and
    // makes the window read the record just written.
    fw::testing::ChooseRow(w.cmbDisplay(), 0);
    fw::testing::ChooseRow(w.cmbDisplay(), 1);
    EXPECT_EQ(w.BacklightPopup().ListIndex(), c.row) << c.record;
    EXPECT_EQ(globals::gSensorMode, c.code) << c.record;
    EXPECT_EQ(DisplayInfo::GetValue(second, "Backlight"), c.record) << "the record is never written";
  }
}

// A manual choice in the popup changes only the running code. Row 4 is chosen last, then the
// display is changed away and back: the code goes 4, 0, 3, where 0 and 3 come from the two records
// and the 4 is forgotten.
TEST_F(MainWindowTest, ChoosingABacklightSetsTheCodeUntilTheNextDisplayChange) {
  DisplayInfo::SetValue(first, "Backlight", "3");
  DisplayInfo::SetValue(second, "Backlight", "0");
  wndMain& w = Open();
  EXPECT_EQ(globals::gSensorMode, 3);
  const struct {
    int row;
    int64_t code;
  } rows[] = {{2, 0}, {0, 2}, {4, 4}, {1, 1}, {3, 3}};
  for (const auto& r : rows) {
    fw::testing::ChooseRow(w.BacklightPopup(), r.row);
    EXPECT_EQ(globals::gSensorMode, r.code) << r.row;
  }
  fw::testing::ChooseRow(w.BacklightPopup(), 4);
  // Title and bounds are remembered here because changing the display must not alter or move the
  // window.
  const std::string title = w.Title();
  const fw::Rect bounds = w.Bounds();
  fw::testing::ChooseRow(w.cmbDisplay(), 1);
  EXPECT_EQ(globals::gGamma, second);
  EXPECT_EQ(globals::gSensorMode, 0);
  fw::testing::ChooseRow(w.cmbDisplay(), 0);
  EXPECT_EQ(globals::gSensorMode, 3) << "the record's code, not the earlier choice";
  EXPECT_EQ(w.BacklightPopup().ListIndex(), 3);
  EXPECT_EQ(w.Title(), title);
  EXPECT_EQ(w.Bounds(), bounds);
}

// --- keys and closing ---------------------------------------------------------------------

TEST_F(MainWindowTest, EscapeIsHandledAndHarmlessAndReturnPushesNothing) {
  // The cancel button lies on a page that is not showing, yet Escape still reaches it. Its action
  // is replaced by a counter to see that. The two other keys find no default button, so the
  // handler returns false and the window neither changes page nor quits.
  wndMain& w = Open();
  int pushed = 0;
  w.cmdShowReport().onAction = [&] { ++pushed; };
  EXPECT_TRUE(w.Event_KeyDown(std::string(1, char(27))));
  EXPECT_EQ(pushed, 1) << "the hidden page's cancel button";
  EXPECT_FALSE(w.Event_KeyDown(std::string(1, char(13))));
  EXPECT_FALSE(w.Event_KeyDown(std::string(1, char(3))));
  EXPECT_EQ(pushed, 1);
  EXPECT_EQ(w.PagePanel1().Value(), 0);
  EXPECT_EQ(quits, 0);
}

// Checks the default list by its names first, then swaps in closers that write down their name and
// the quit count at that moment. A trailing 0 proves that the dialog was closed before the
// application was told to quit. The fixture's TearDown puts the default list back.
TEST_F(MainWindowTest, ClosingClosesTheRunDialogsInOrderThenQuits) {
  std::vector<std::string> names;
  for (const auto& [name, close] : wndMain::DefaultRunDialogs()) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"wndPlaceSensor", "wndCalibrationProgress", "wndNext", "wndTarget",
                                             "wndPatch", "wndPlaceSensorToMeasureUniformity", "wndOSDSettings",
                                             "wndProgress"}));
  std::vector<std::string> log;
  wndMain::RunDialogs().clear();
  for (const char* name : {"wndPlaceSensor", "wndCalibrationProgress", "wndNext", "wndTarget", "wndPatch",
                           "wndPlaceSensorToMeasureUniformity", "wndOSDSettings", "wndProgress"})
    wndMain::RunDialogs().push_back({name, [&log, name, this] { log.push_back(std::string(name) + " " + std::to_string(quits)); }});
  wndMain& w = Open();
  w.Close();
  ASSERT_EQ(log.size(), 8u);
  EXPECT_EQ(log.front(), "wndPlaceSensor 0");
  EXPECT_EQ(log.back(), "wndProgress 0") << "all closed before the quit";
  EXPECT_EQ(quits, 1);
}

// Uses the real default closers, unlike the test before, and opens two of the run windows to see
// that they are in fact closed along with the main window.
TEST_F(MainWindowTest, ClosingClosesTheOpenRunWindows) {
  wndMain& w = Open();
  auto progress = wndProgress::Instance();
  progress->Show();
  auto target = wndTarget::Instance();
  target->Show();
  w.Close();
  EXPECT_TRUE(progress->IsClosed());
  EXPECT_TRUE(target->IsClosed());
  EXPECT_EQ(quits, 1);
}

// A cancelled tone test measured once and a white point measured once
// bring the window back on its first page with their entries emptied.
TEST_F(MainWindowTest, ProgressCancelReturnsToTheFirstPageAndEmptiesTheOnceEntries) {
  // Both "once" flags are set in each pass, so only the current test number decides what is
  // emptied: 3 clears the gamma field and leaves the list's one row, 5 clears the list and leaves
  // "2.2".
  for (const int64_t current : {int64_t{3}, int64_t{5}}) {
    wndMain& w = Open();
    w.PagePanel1().SetValue(5);
    w.txtGamma().SetText("2.2");
    w.lstOSDSettings().AddRow("sRGB");
    // Hides the window so that its return after Cancel can be seen.
    w.Hide();
    globals::currentthread = current;
    globals::MeasureLuminanceOnlyOnce = globals::MeasureOSDonce = true;
    auto progress = wndProgress::Instance();
    progress->Show();
    progress->Cancel.Press();
    fw::testing::ProcessEvents();
    EXPECT_TRUE(progress->IsClosed());
    EXPECT_EQ(w.PagePanel1().Value(), 0);
    EXPECT_TRUE(w.Visible());
    EXPECT_EQ(w.txtGamma().Text(), current == 3 ? "" : "2.2");
    EXPECT_EQ(w.lstOSDSettings().RowCount(), current == 5 ? 0 : 1);
    w.Close();
    // Drops the last window of the pass before the hook check below the loop, so a hook still set
    // there could not belong to a live window.
    window.reset();
  }
  // A closed main window leaves no hook behind.
  EXPECT_FALSE(TestRun::MainWindow().show);
  // These globals are not restored by the base fixture, so the test puts them back itself.
  globals::currentthread = 0;
  globals::stopThread = false;
  globals::MeasureLuminanceOnlyOnce = globals::MeasureOSDonce = false;
}

// Runs the application object's own opening instead of Open(). The window belongs to the
// application here, the fixture's pointer stays empty, and TearDown has nothing to close. The lock
// must be held while the window is open and free after it is closed, with exit code 0.
TEST_F(MainWindowTest, TheApplicationsWindowReleasesTheLockWhenClosed) {
  App app;
  std::optional<int> code;
  app.quitFramework = [&](int c) { code = c; };
  SetRunningApp(&app);
  app.Event_Open();
  ASSERT_TRUE(app.fMainWindow);
  EXPECT_TRUE(fw::NamedLock::HeldElsewhere("Tavrel3PXR"));
  wndMain& w = *app.fMainWindow;
  EXPECT_EQ(w.Width(), 985);
  // A second window with the same bounds is placed by the function itself, which gives the
  // expected position without fixed screen coordinates.
  auto expected = fw::NewWindow<fw::Window>();
  expected->SetBounds(w.Bounds());
  Utils::PositionWindowOnThisDevice(expected.get(), globals::gGamma.GetMonitorHandle(), 1);
  EXPECT_EQ(w.Bounds(), expected->Bounds()) << "centred on the current display";
  expected->Close();
  w.Close();
  EXPECT_EQ(code, 0);
  EXPECT_FALSE(fw::NamedLock::HeldElsewhere("Tavrel3PXR"));
  fw::NamedLock again("Tavrel3PXR");
  EXPECT_TRUE(again.TryEnter()) << "another copy can take it";
  again.Leave();
  // The application object is a local of this test, so the running application must point back to
  // the world's own before the local goes out of scope. The shared objects below are dropped for
  // the same kind of clean start.
  SetRunningApp(&world_->app());
  globals::gNewPrefs.reset();
  globals::gMath.reset();
  globals::gmeasure.reset();
}

}  // namespace

namespace {

// --- test cards and the help link ---------------------------------------------------------

TEST_F(MainWindowTest, ACardClickTogglesItsTestAndABoxClickChangesItOnce) {
  // For each card one click must tick its own box and no other, and a second click must clear it
  // again. Since every card ends unticked, the next one starts from the same state.
  wndMain& w = Open();
  w.Show();
  fw::DoEvents();
  const auto cards = analysis_test::TestCards(w);
  for (const auto& c : cards) {
    // On the card's right part, away from its labels and box.
    const int x = c.card->Left() + c.card->Width() - 6, y = c.card->Top() + 35;
    fw::testing::Click(w, x, y);
    EXPECT_TRUE(c.box->Value()) << c.card->Name();
    for (const auto& other : cards)
      if (other.box != c.box) {
        EXPECT_FALSE(other.box->Value()) << other.box->Name();
      }
    fw::testing::Click(w, x, y);
    EXPECT_FALSE(c.box->Value()) << c.card->Name();
  }
  // The box lies on the card, so a click on it could be handled by both. Two changes would cancel
  // out and leave it unticked; a ticked box proves that it changed once.
  fw::testing::Click(w.chkGamut());
  EXPECT_TRUE(w.chkGamut().Value()) << "the box itself: once";
  fw::testing::Click(w.chkGamut());
  EXPECT_FALSE(w.chkGamut().Value());
}

TEST_F(MainWindowTest, TheHelpLinkLightsUpUnderThePointerAndOpensTheHelp) {
  wndMain& w = Open();
  w.Show();
  fw::DoEvents();
  fw::Label& link = w.btn_ClickToLearn();
  // The link is right aligned, so a point 30 pixels from its right edge lies on the text even if
  // the label is much wider than the words.
  const int x = link.Left() + link.Width() - 30, y = link.Top() + 10;
  // Looks for an exact colour in the last 150 columns and first 22 rows of the link. One matching
  // pixel is enough, so the check does not depend on the shape of the letters or on softened
  // edges.
  const auto inkAt = [&](fw::Color colour) {
    // Some pixel of the link's text row has the colour.
    for (int px = link.Left() + link.Width() - 150; px < link.Left() + link.Width(); ++px)
      for (int py = link.Top(); py < link.Top() + 22; ++py)
        if (fw::testing::PixelAt(w, px, py) == colour) return true;
    return false;
  };
  EXPECT_TRUE(inkAt(fw::ColorFromHex(0x000000)));
  fw::testing::MoveMouse(w, x, y);
  fw::DoEvents();
  EXPECT_EQ(link.TextColor(), fw::ColorFromHex(0x66B5FF));
  EXPECT_EQ(w.Cursor(), fw::MouseCursor::FingerPointer);
  EXPECT_TRUE(inkAt(fw::ColorFromHex(0x66B5FF)));
  fw::testing::Click(w, x, y);
  const auto urls = world_->Entries("url");
  ASSERT_EQ(urls.size(), 1u);
  EXPECT_EQ(urls[0].text, wndMain::HelpAddress());
  EXPECT_EQ(wndMain::HelpAddress(), pxr::PXR_StringsCHANGED::IDS_URL_HelpX2() + "-section-pxr");
  EXPECT_EQ(link.TextColor(), fw::ColorFromHex(0x66B5FF)) << "the hover look stays until the pointer leaves";
  fw::testing::MoveMouse(w, 100, 40);
  fw::DoEvents();
  EXPECT_EQ(link.TextColor(), fw::ColorFromHex(0x000000));
  EXPECT_EQ(w.Cursor(), fw::MouseCursor::Arrow);
  EXPECT_FALSE(inkAt(fw::ColorFromHex(0x66B5FF)));
  // Hovering over a card changes nothing that can be seen.
  const fw::Color before = fw::testing::PixelAt(w, 716, 200);
  fw::testing::MoveMouse(w, 716, 200);
  fw::DoEvents();
  EXPECT_EQ(fw::testing::PixelAt(w, 716, 200), before);
}

}  // namespace

namespace {

// --- the test run -------------------------------------------------------------------------

// Fake tests: each start page's test "completes" by calling NextTest with
// its step, as the real tests will; the report records the document.
class RunTest : public MainWindowTest {
 protected:
  // Replaces the steps of a run that need a colorimeter or open other windows by hooks that log
  // their call and answer from the fixture's flags. The hooks capture this fixture and read the
  // flags when called, so a test may change an answer between two button presses.
  void SetUp() override {
    MainWindowTest::SetUp();
    wndMain::Run() = {};
    wndMain::Run().init = [this] {
      log.push_back("init");
      return sensor;
    };
    wndMain::Run().needsCalibration = [this] { return needsDark; };
    wndMain::Run().calibrate = [this] {
      log.push_back("calibrate");
      return calibrates;
    };
    wndMain::Run().startColorAccuracy = [this] { log.push_back("accuracy"); };
    wndMain::Run().showReport = [this](const std::shared_ptr<fw::XmlDocument>& doc, const std::string& name) {
      log.push_back("report " + name);
      reported = doc;
    };
  }
  // The hooks are static and point into this fixture, so they are emptied before it is destroyed.
  // The shared report document is dropped too, and the next test starts without one.
  void TearDown() override {
    wndMain::Run() = {};
    globals::gReportXML.reset();
    MainWindowTest::TearDown();
  }
  // Drives a whole run: each page shown is recorded, then its test ends.
  std::vector<int> Drive(wndMain& w) {
    std::vector<int> pages;
    // Links a start page to the step number its test reports when done; page 4, for example, ends
    // with NextTest(2). Step 6 is missing because colour accuracy has no page in this window.
    static const std::map<int, int> stepOfPage = {{2, 1}, {4, 2}, {6, 3}, {9, 4}, {11, 5}};
    // A run is over when page 0 is back or when the window is hidden for the accuracy step. The
    // guard of ten stops a run that never gets there. A page without an entry in the map ends the
    // loop after it was recorded, so the caller's comparison shows it.
    for (int guard = 0; guard < 10 && w.PagePanel1().Value() != 0 && w.Visible(); ++guard) {
      const int page = w.PagePanel1().Value();
      pages.push_back(page);
      if (!stepOfPage.count(page)) break;
      w.NextTest(stepOfPage.at(page));
    }
    return pages;
  }
  // Defaults describe the easy case: a colorimeter is present, needs no dark calibration, and
  // would calibrate if asked.
  bool sensor = true, needsDark = false, calibrates = true;
  std::vector<std::string> log;
  std::shared_ptr<fw::XmlDocument> reported;
};

// The progress window the contrast test made (without Cancel) is not
// carried into a run that ends at the colour-accuracy chooser's Cancel and
// on into the next: each run starts with a progress window of its own.
TEST_F(RunTest, EachRunStartsWithItsOwnProgressWindow) {
  wndMain& w = Open();
  w.Show();
  // The progress window looks at the current test number when it is made: with 4 it has no Cancel,
  // with 6 it has one. A window kept from the earlier test would therefore leave the accuracy test
  // without a way to stop, which is why the run has to start with a new one.
  globals::currentthread = 4;
  std::shared_ptr<wndProgress> contrasts = wndProgress::Instance();
  contrasts->Show();
  contrasts->Hide();
  ASSERT_FALSE(contrasts->Cancel.Visible());
  // The run that ends at the chooser's Cancel leaves it behind; the next starts.
  w.chkCalibrationAccuracy().SetValue(true);
  w.cmdBeginTests().Press();
  ASSERT_EQ(log.back(), "accuracy");
  globals::currentthread = 6;
  const std::shared_ptr<wndProgress> progress = wndProgress::Instance();
  EXPECT_NE(progress, contrasts);
  EXPECT_TRUE(contrasts->IsClosed());
  progress->Show();
  EXPECT_TRUE(progress->Cancel.Visible()) << "the colour-accuracy test's progress can be stopped";
  progress->Close();
  globals::currentthread = 0;
}

// Each case lists the ticked boxes and the start pages expected for them. Ticking the white point
// box before the gamut box still gives pages 2 and 11, so the order comes from the steps and not
// from the ticking. Colour accuracy adds no page, only its entry in the log.
TEST_F(RunTest, TheTickedTestsRunInTheFixedOrder) {
  const struct {
    std::vector<std::string> ticked;
    std::vector<int> pages;
    bool accuracy;
  } cases[] = {
      {{"chkGamut", "chkToneResponse", "chkWhiteLuminanceAndContrast", "chkWhitePointOSDsettings",
        "chkScreenUniformity", "chkCalibrationAccuracy"},
       {2, 4, 6, 9, 11},
       true},
      {{"chkScreenUniformity"}, {4}, false},
      {{"chkWhitePointOSDsettings", "chkGamut"}, {2, 11}, false},
      {{"chkCalibrationAccuracy"}, {}, true},
      {{"chkToneResponse", "chkWhiteLuminanceAndContrast"}, {6, 9}, false},
  };
  // The step bar holds no step and shows the window's background in its
  // column, from the opening through every run.
  const auto expectEmptyStepBar = [](wndMain& w) {
    EXPECT_TRUE(w.StatusBar1().Steps().empty());
    const fw::Rect bar = w.StatusBar1().Bounds();
    EXPECT_EQ(fw::testing::PixelAt(w, bar.left + bar.width / 2, bar.top + bar.height / 3),
              fw::testing::PixelAt(w, bar.left / 2, bar.top + bar.height / 3));
  };
  for (const auto& c : cases) {
    log.clear();
    wndMain& w = Open();
    w.Show();
    expectEmptyStepBar(w);
    for (const std::string& name : c.ticked) w.Find<fw::CheckBox>(name)->SetValue(true);
    w.cmdBeginTests().Press();
    if (c.accuracy && c.pages.empty()) {
      EXPECT_FALSE(w.Visible()) << "the main window is hidden for the accuracy windows";
    }
    std::vector<int> pages = Drive(w);
    if (c.accuracy) {
      ASSERT_EQ(log.back(), "accuracy");
      // Reports the last step as finished. The faked accuracy test does not do it by itself, and
      // without this call the run would not reach its report.
      w.NextTest(6);
    }
    EXPECT_EQ(pages, c.pages);
    ASSERT_TRUE(reported);
    EXPECT_EQ(reported, globals::gReportXML);
    EXPECT_EQ(log.back(), "report " + w.cmbDisplay().Text());
    EXPECT_EQ(w.PagePanel1().Value(), 0);
    EXPECT_TRUE(w.Visible());
    fw::DoEvents();
    EXPECT_TRUE(w.cmdBeginTests().HasFocus());
    expectEmptyStepBar(w);
    window->Close();
  }
}

// The report comes up in the main window's place: after the colour-accuracy
// test, which hid the window, and after a test that stopped and put the
// window back on its first page before the run went on to its end.
TEST_F(RunTest, TheReportIsShownWithTheMainWindowHiddenAlsoAfterAStoppedTest) {
  for (const bool stopped : {false, true}) {
    SCOPED_TRACE(stopped ? "stopped" : "finished");
    wndMain& w = Open();
    w.Show();
    std::optional<bool> visibleWithReport;
    // Notes whether the main window is visible at the moment the report is asked for. Looking
    // after the run would be too late, as the window is back by then. The optional also tells a
    // report that was never shown from one shown with the window hidden.
    wndMain::Run().showReport = [&](const std::shared_ptr<fw::XmlDocument>&, const std::string&) {
      visibleWithReport = w.Visible();
    };
    w.chkGamut().SetValue(true);
    w.chkCalibrationAccuracy().SetValue(true);
    w.cmdBeginTests().Press();
    ASSERT_EQ(w.PagePanel1().Value(), 2);
    if (stopped) {
      // What a stopped test does: the first page shown, then the run's end.
      TestRun::MainWindow().page(0);
      TestRun::MainWindow().show();
      TestRun::MainWindow().nextTest(6);
    } else {
      w.NextTest(1);
      ASSERT_FALSE(w.Visible()) << "the colour-accuracy test runs without it";
      w.NextTest(6);
    }
    ASSERT_TRUE(visibleWithReport);
    EXPECT_FALSE(*visibleWithReport);
    EXPECT_TRUE(w.Visible()) << "back on its first page after the report";
    window->Close();
  }
}

// Step 6 of the application itself: the sensor target and the chooser of
// the reference set, listing the installed sets; its OK starts the test.
TEST_F(RunTest, TheColourAccuracyStepShowsTheChooserOverTheTarget) {
  // With this hook empty the window runs its own accuracy step, while the other hooks keep the
  // colorimeter out of the test.
  wndMain::Run().startColorAccuracy = nullptr;
  wndMain& w = Open();
  w.Show();
  w.chkCalibrationAccuracy().SetValue(true);
  w.cmdBeginTests().Press();
  fw::testing::ProcessEvents();
  EXPECT_FALSE(w.Visible());
  auto chooser = std::dynamic_pointer_cast<wndCalibrationAccuracy>(
      fw::detail::FindOpenWindow(typeid(wndCalibrationAccuracy)));
  ASSERT_TRUE(chooser);
  EXPECT_TRUE(chooser->Visible());
  ASSERT_GE(chooser->mSelectFile.RowCount(), 1);
  EXPECT_EQ(chooser->mSelectFile.Text(), "Tavrel Reference.txt");
  auto target = fw::detail::FindOpenWindow(typeid(wndTarget));
  ASSERT_TRUE(target);
  EXPECT_TRUE(target->Visible());
  // The chooser's OK starts the test with the chosen set; the user then
  // gives up (the run's Cancel).
  fw::testing::Click(chooser->cmdOKforMeasurement);
  EXPECT_EQ(globals::currentthread, 6);
  ASSERT_TRUE(globals::calibrationAccuracy);
  // The same task has to be found both in the global and in the table of running tasks, since
  // stopping by number goes through the latter.
  EXPECT_EQ(Task::Running(6), globals::calibrationAccuracy);
  ASSERT_TRUE(globals::mCalibrationAccuracyFile);
  EXPECT_EQ(globals::mCalibrationAccuracyFile->Name(), "Tavrel Reference.txt");
  EXPECT_FALSE(fw::detail::FindOpenWindow(typeid(wndCalibrationAccuracy)));
  // The stop flag is set before the task is told to stop, as a user's cancel would leave it.
  // Events are then processed, after which the global must have let go of the task.
  globals::stopThread = true;
  TestRun::Stop(6);
  fw::testing::ProcessEvents();
  EXPECT_FALSE(globals::calibrationAccuracy);
  // Puts back the globals and closes the target window, which is still open if stopping the test
  // did not close it.
  globals::stopThread = false;
  globals::currentthread = 0;
  globals::mCalibrationAccuracyFile.reset();
  if (auto open = fw::detail::FindOpenWindow(typeid(wndTarget))) open->Close();
}

TEST_F(RunTest, NextTestReadsTheBoxesAtEveryCallAndEndsOutsideTheSteps) {
  wndMain& w = Open();
  w.Show();
  w.chkGamut().SetValue(true);
  w.chkScreenUniformity().SetValue(true);
  w.chkWhitePointOSDsettings().SetValue(true);
  // The argument is the step that has just ended, so the search goes on from step 4. The contrast
  // box is not ticked, and step 5 leads to page 11, although the boxes of steps 1 and 2 are
  // ticked.
  w.NextTest(3);
  EXPECT_EQ(w.PagePanel1().Value(), 11) << "steps 1 and 2 are not started again";
  fw::DoEvents();
  EXPECT_TRUE(w.cmdOSDpresent().HasFocus());
  // Step 6 is the last one, and the other values lie outside the steps. For all four the run ends
  // with the report. Page 11 is set before each call, so finding page 0 afterwards is a real
  // change.
  for (int step : {6, 7, 99, -1}) {
    log.clear();
    w.PagePanel1().SetValue(11);
    w.NextTest(step);
    EXPECT_EQ(w.PagePanel1().Value(), 0) << step;
    ASSERT_FALSE(log.empty()) << step;
    EXPECT_EQ(log.back().rfind("report ", 0), 0u) << step;
  }
}

// Three conditions are checked in the order the start button meets them: a ticked box, a
// colorimeter, a dark calibration. Failing early must leave later things untouched, so the log and
// the report document are compared after each stage.
TEST_F(RunTest, TheGuardsNothingTickedNoColorimeterAndTheDarkCalibration) {
  wndMain& w = Open();
  w.Show();
  w.cmdBeginTests().Press();
  EXPECT_EQ(world_->TakeMessages(), std::vector<std::string>{"You must select at least one test."});
  EXPECT_TRUE(log.empty()) << "the colorimeter is not opened";
  EXPECT_FALSE(globals::gReportXML);

  // No colorimeter: page 0 and the previous document kept.
  w.chkGamut().SetValue(true);
  auto previous = ResultDocument::New("earlier");
  globals::gReportXML = previous;
  sensor = false;
  // Set on purpose, to see that a new run clears a stop left from the run before even when it then
  // fails for want of a colorimeter.
  globals::stopThread = true;
  w.cmdBeginTests().Press();
  EXPECT_FALSE(globals::stopThread) << "cleared first";
  EXPECT_EQ(log, std::vector<std::string>{"init"});
  EXPECT_EQ(w.PagePanel1().Value(), 0);
  EXPECT_EQ(globals::gReportXML, previous);
  EXPECT_EQ(w.Cursor(), fw::MouseCursor::Standard);

  // A colorimeter that needs its dark calibration: page 1 until it succeeds.
  sensor = true;
  needsDark = true;
  calibrates = false;
  w.cmdBeginTests().Press();
  EXPECT_EQ(w.PagePanel1().Value(), 1);
  // The new document replaces the earlier one only now, after the colorimeter was opened, and
  // holds just the version and the display's name until a test adds its section.
  ASSERT_NE(globals::gReportXML, previous);
  EXPECT_EQ(globals::gReportXML->DocumentElement().ToString(),
            "<PXR><Version>2</Version><DisplayName>" + w.cmbDisplay().Text() + "</DisplayName></PXR>");
  EXPECT_EQ(globals::Displayname, w.cmbDisplay().Text());
  w.cmdNextForCalibration().Press();
  EXPECT_EQ(w.PagePanel1().Value(), 1) << "a failed calibration stays";
  calibrates = true;
  w.cmdNextForCalibration().Press();
  EXPECT_EQ(w.PagePanel1().Value(), 2);
  fw::DoEvents();
  EXPECT_TRUE(w.cmdNext_Page2().HasFocus());
  // Two presses of the start button reached the colorimeter and two presses of the calibration
  // button tried to calibrate. The press with nothing ticked left no entry.
  EXPECT_EQ(log, (std::vector<std::string>{"init", "init", "calibrate", "calibrate"}));
}

TEST_F(RunTest, QuitOnTheFirstPageEndsTheApplication) {
  wndMain& w = Open();
  w.Quit().Press();
  EXPECT_EQ(quits, 1);
}

}  // namespace

namespace {

// --- earlier results ----------------------------------------------------------------------

// The tests' page steps. The preset page: "Yes" empties the list, "Add" takes every name as typed
// (blanks and repeats too, nothing for an empty field), "Next" measures the
// rows as they are, without the text left in the field.
class PageStepsTest : public RunTest {
 protected:
  // Adds the plugins to the base world, because these tests start the real measuring tasks and not
  // the fakes alone.
  test_world::Options WorldOptions() const override {
    test_world::Options options = RunTest::WorldOptions();
    options.plugins = true;
    return options;
  }
  // A task is held both in the table of running tasks and in its global, so both are cleared
  // before the base fixture takes the world away. The flags follow, since a stop flag left set
  // would end the first task of the next test.
  void TearDown() override {
    for (int n = 1; n <= 6; ++n) Task::SetRunning(n, nullptr);
    globals::osd.reset();
    globals::gammut.reset();
    globals::uniformity.reset();
    globals::contrast.reset();
    globals::MeasureLuminanceOnlyOnce = false;
    globals::stopThread = false;
    globals::MeasureOSDonce = false;
    globals::currentthread = 0;
    RunTest::TearDown();
  }
};

TEST_F(PageStepsTest, YesAddAndNextMeasureTheListAsItStands) {
  wndMain& w = Open();
  w.Show();
  w.chkWhitePointOSDsettings().SetValue(true);
  w.cmdBeginTests().Press();
  ASSERT_EQ(w.PagePanel1().Value(), 11);
  // An earlier run's rows go; prompts are on again.
  for (const char* row : {"x", "y", "z"}) w.lstOSDSettings().AddRow(row);
  // Set to true beforehand so that the button has something to clear. With the flag left on, the
  // test would measure once without asking for each preset.
  globals::MeasureOSDonce = true;
  w.cmdOSDpresent().Press();
  EXPECT_EQ(w.PagePanel1().Value(), 12);
  EXPECT_EQ(w.lstOSDSettings().RowCount(), 0);
  EXPECT_FALSE(globals::MeasureOSDonce);
  fw::DoEvents();
  EXPECT_TRUE(w.txtOSDSetting().HasFocus());

  const struct {
    const char* typed;
    std::vector<std::string> rows;
    std::vector<std::string> messages;
  } adds[] = {
      {"", {}, {"Enter an OSD Setting"}},
      {"   ", {"   "}, {}},
      {"Bob's", {"   ", "Bob's"}, {}},
      {"Bob's", {"   ", "Bob's", "Bob's"}, {}},
  };
  // The rows add up from case to case, as the list is not emptied between them. Only a truly empty
  // field is refused with a message; three blanks are a name like any other, and a repeated name
  // gets a second row.
  for (const auto& a : adds) {
    w.txtOSDSetting().SetText(a.typed);
    w.cmdAddOSDSetting().Press();
    std::vector<std::string> rows;
    for (int i = 0; i < w.lstOSDSettings().RowCount(); ++i) rows.push_back(w.lstOSDSettings().Cell(i, 0));
    EXPECT_EQ(rows, a.rows) << a.typed;
    EXPECT_EQ(w.txtOSDSetting().Text(), "") << a.typed;
    EXPECT_EQ(world_->TakeMessages(), a.messages) << a.typed;
  }
  w.txtOSDSetting().SetText("left in the field");

  // The test: the placement prompt, one prompt per row in order.
  std::vector<std::string> prompts;
  // The steps are queued before the button is pressed, because the prompts are modal and would
  // wait for an answer the test could no longer give. The order matters: one step for the
  // placement prompt, then three for the three rows.
  fw::testing::QueueModalStep([](fw::Window& p) {
    fw::testing::Click(dynamic_cast<wndPlaceSensor&>(p).cmdOKforMeasurement);
  });
  for (int i = 0; i < 3; ++i) {
    fw::testing::QueueModalStep([&prompts](fw::Window& p) {
      auto& prompt = dynamic_cast<wndOSDSettings&>(p);
      prompts.push_back(prompt.lbText.Text());
      fw::testing::Click(prompt.Measure);
    });
  }
  w.cmdNextGotoOSDMeasurement().Press();
  EXPECT_EQ(globals::currentthread, 5);
  const std::shared_ptr<OSDThread> test = globals::osd;
  ASSERT_TRUE(test);
  EXPECT_EQ(Task::Running(5), test);
  // Waits for both conditions: a task that is no longer running may still have queued work, such
  // as the end of the run, and the checks below need that done.
  fw::RunModalLoop([&] { return test->GetState() == fw::Thread::State::NotRunning && test->QueuedForTests() == 0; });
  fw::testing::ProcessEvents();
  EXPECT_EQ(prompts, (std::vector<std::string>{"Set OSD to '   '", "Set OSD to 'Bob's'", "Set OSD to 'Bob's'"}));
  EXPECT_EQ(test->titles, (std::vector<std::string>{"   ", "Bob's", "Bob's"}));
  // The run ended with the report, the section in its document.
  ASSERT_TRUE(reported);
  EXPECT_NE(reported->ToString().find("<osd><meas><title>   </title>"), std::string::npos) << reported->ToString();
  EXPECT_EQ(reported->ToString().find("left in the field"), std::string::npos);
  EXPECT_EQ(w.PagePanel1().Value(), 0);
  EXPECT_EQ(w.lstOSDSettings().RowCount(), 3);  // kept after a completed test
}

// Every start step as a table: the selector, a fresh task in the test's
// place (the one before released), the mode flags and the preset list.
TEST_F(PageStepsTest, EachStartReplacesTheTaskOfItsKind) {
  // Every start button is pressed twice. The first round checks what it sets, the second that the
  // new task took the place of the old one and that nothing keeps the old one alive.
  wndMain& w = Open();
  w.Show();
  // The tone task is held by the window, while the other four are held in globals. Looking it up
  // through a function gives the table one form for both.
  const auto toneHolder = [&w]() -> std::shared_ptr<Task> { return w.mLuminanceThread; };
  const struct {
    const char* button;
    int64_t selector;
    std::function<std::shared_ptr<Task>()> task;
    // Expected mode flags; an empty value means that the flag does not concern this button and is
    // not checked.
    std::optional<bool> lumOnce, osdOnce;
  } starts[] = {
      {"cmdNext_Page2", 1, [] { return std::shared_ptr<Task>(globals::gammut); }, {}, {}},
      {"cmdMeasureWhite", 2, [] { return std::shared_ptr<Task>(globals::uniformity); }, {}, {}},
      {"cmdNoGammaSetting", 3, toneHolder, true, {}},
      {"cmdStartContrast", 4, [] { return std::shared_ptr<Task>(globals::contrast); }, {}, {}},
      {"cmdMeasureBlack11", 5, [] { return std::shared_ptr<Task>(globals::osd); }, {}, true},
  };
  for (const auto& s : starts) {
    // A weak pointer, since a strong one would itself keep the first task alive and the release
    // could not be seen.
    std::weak_ptr<Task> before;
    for (int round = 0; round < 2; ++round) {
      // Starts from values that differ from the expected ones: test number 6, both flags off, text
      // in the gamma field and two rows in the list. A button that fails to set its part is then
      // noticed.
      globals::currentthread = 6;
      globals::stopThread = false;
      globals::MeasureLuminanceOnlyOnce = false;
      globals::MeasureOSDonce = false;
      w.txtGamma().SetText("left over");
      w.lstOSDSettings().RemoveAllRows();
      for (const char* row : {"x", "y"}) w.lstOSDSettings().AddRow(row);
      w.Find<fw::PushButton>(s.button)->Press();
      EXPECT_EQ(globals::currentthread, s.selector) << s.button;
      const std::shared_ptr<Task> task = s.task();
      ASSERT_TRUE(task) << s.button;
      EXPECT_EQ(Task::Running(s.selector), task) << s.button;
      if (s.lumOnce) {
        EXPECT_EQ(globals::MeasureLuminanceOnlyOnce, *s.lumOnce) << s.button;
        EXPECT_EQ(w.txtGamma().Text(), "") << s.button;
      }
      if (s.osdOnce) {
        EXPECT_EQ(globals::MeasureOSDonce, *s.osdOnce) << s.button;
        ASSERT_EQ(w.lstOSDSettings().RowCount(), 1) << s.button;
        EXPECT_EQ(w.lstOSDSettings().Cell(0, 0), "OSD Preset 1");
      }
      // The user cancels at once; the test ends without a step.
      globals::stopThread = true;
      TestRun::Stop(s.selector);
      fw::RunModalLoop([&] { return task->GetState() == fw::Thread::State::NotRunning && task->QueuedForTests() == 0; });
      fw::testing::ProcessEvents();
      if (round == 1) {
        EXPECT_TRUE(before.expired()) << s.button << ": the earlier task is released";
      }
      EXPECT_NE(task, before.lock()) << s.button;
      before = task;
    }
  }
  globals::stopThread = false;
}

TEST_F(PageStepsTest, TheToneSeriesSteps) {
  wndMain& w = Open();
  w.Show();
  w.txtGamma().SetText("kept");
  // "Yes" opens the page for a series of gamma settings and keeps the text in the field, whereas
  // the "No" button of the table above empties it and measures once.
  w.cmdYesGammaSetting().Press();
  EXPECT_EQ(w.PagePanel1().Value(), 7);
  EXPECT_FALSE(globals::MeasureLuminanceOnlyOnce);
  EXPECT_EQ(w.txtGamma().Text(), "kept");
  fw::DoEvents();
  EXPECT_TRUE(w.txtGamma().HasFocus());
  // Measure starts a series only when none is open.
  EXPECT_FALSE(w.mLuminanceThread);
  // With the stop flag set the task ends without measuring, but it is still created and kept,
  // which is all this test needs.
  globals::stopThread = true;  // nothing is measured here
  w.cmdMeasureGamma().Press();
  EXPECT_EQ(globals::currentthread, 3);
  const std::shared_ptr<LuminanceThread> series = w.mLuminanceThread;
  ASSERT_TRUE(series);
  fw::RunModalLoop([&] { return series->GetState() == fw::Thread::State::NotRunning && series->QueuedForTests() == 0; });
  fw::testing::ProcessEvents();
  // The second press must use the task again, because one series collects several measurements. A
  // new task here would lose the sets already taken.
  w.cmdMeasureGamma().Press();
  EXPECT_EQ(w.mLuminanceThread, series);
  fw::RunModalLoop([&] { return series->GetState() == fw::Thread::State::NotRunning && series->QueuedForTests() == 0; });
  fw::testing::ProcessEvents();
  globals::stopThread = false;
  w.cmdNewMeasurentGamma().Press();
  EXPECT_EQ(w.PagePanel1().Value(), 7);
  // Next: the series written (the sets measured so far) and let go, the run on.
  globals::gReportXML = ResultDocument::New("d");
  w.cmdNextForLuminance().Press();
  EXPECT_FALSE(w.mLuminanceThread);
  EXPECT_EQ(Task::Running(3), nullptr);
  EXPECT_NE(globals::gReportXML->ToString().find("<tone"), std::string::npos);
}

class EarlierResultsTest : public MainWindowTest {
 protected:
  // The report window is shared through Instance(), so its recorded calls, document and flag are
  // cleared and it is closed before the world goes. Otherwise the next test could find the calls
  // of this one.
  void TearDown() override {
    if (auto report = wndReport::Instance()) {
      report->calls.clear();
      report->SetDocument(nullptr);
      report->openprev = false;
      report->Close();
    }
    MainWindowTest::TearDown();
  }
  // Asks the application for the results folder each time, so it follows whatever folder the
  // current world provides.
  fw::FolderItem Results() const {
    return globals::GetFolderItemForPXRReports("Morvaleen", globals::GetApplicationNameForPXRPrefsFolder());
  }
  // Writes a file into the results folder and returns its full path, which the tests compare with
  // the path the report was told to load.
  std::string Write(const std::string& name, const std::string& text) const {
    const std::string path = Results().Child(name).Path();
    fw::WriteFileAtomically(path, text);
    return path;
  }
};

TEST_F(EarlierResultsTest, AResultChosenInTheResultsFolderIsShownAndTheWindowComesBackAsItWas) {
  const fw::FolderItem results = Results();
  const std::string path = Write("earlier.xml", "<PXR><Version>2</Version><DisplayName>A</DisplayName></PXR>");
  wndMain& w = Open();
  w.Show();
  // A page and a tick that differ from the opening state, so it can be seen that they survive the
  // report.
  w.PagePanel1().SetValue(4);
  w.chkScreenUniformity().SetValue(true);
  world_->Services().QueueDialogAnswer("earlier.xml");
  std::shared_ptr<wndReport> report;
  // Runs while the report is modal, the only time its document and flag can be seen in use. The
  // pointer is kept outside so that the report can still be examined after it was closed.
  fw::testing::QueueModalStep([&](fw::Window& modal) {
    report = std::dynamic_pointer_cast<wndReport>(modal.shared_from_this());
    ASSERT_TRUE(report);
    EXPECT_TRUE(report->openprev);
    EXPECT_FALSE(w.Visible());
    ASSERT_TRUE(report->document());
    EXPECT_EQ(ResultDocument::Version(*report->document()), 2);
    fw::testing::CloseAsUser(*report);  // the user closes the report
  });
  // The press returns only after the queued step has closed the report, so everything below
  // describes the state afterwards.
  w.ShowPrevious().Press();
  ASSERT_TRUE(report) << "shown";
  EXPECT_TRUE(report->IsClosed());
  EXPECT_NE(wndReport::Instance(), report) << "a closed report is gone: the next use makes a new one";
  EXPECT_EQ(report->calls, (std::vector<std::string>{"LoadFromXML " + path, "FillAll 11111111"}));
  EXPECT_FALSE(report->openprev) << "cleared by the report's close";
  EXPECT_FALSE(report->Visible());
  EXPECT_TRUE(w.Visible());
  EXPECT_EQ(w.PagePanel1().Value(), 4) << "the same page";
  EXPECT_TRUE(w.chkScreenUniformity().Value());
  EXPECT_EQ(w.Cursor(), fw::MouseCursor::Arrow);
  const auto dialogs = world_->Entries("open-file");
  ASSERT_EQ(dialogs.size(), 1u);
  // The dialog's recorded details must name the results folder, the xml type and the report window
  // as parent. Printing the whole list allows a search without fixing its order.
  EXPECT_NE(testing::PrintToString(dialogs[0].details).find(results.Path()), std::string::npos)
      << testing::PrintToString(dialogs[0].details);
  EXPECT_NE(testing::PrintToString(dialogs[0].details).find("xml"), std::string::npos);
  EXPECT_NE(std::find(dialogs[0].details.begin(), dialogs[0].details.end(), "parent: " + report->Title()),
            dialogs[0].details.end())
      << "the report's sheet";
}

// A results folder that cannot be used (the program's own folder with no
// configuration folder) holds no results: View Report's dialog starts where
// the report's save dialog offers to keep them, the user's documents
// folder, or without one their home folder.
TEST_F(EarlierResultsTest, WithoutAUsableResultsFolderTheDialogStartsInTheUsersOwn) {
  wndMain& w = Open();
  w.Show();
  const results_testing::UnusableResultsFolder unusable(world_->Folder());
  // The first pass expects the documents folder, which is deleted at its end, so the second pass
  // has to fall back to the home folder. The order of the two cannot be changed.
  for (const std::string& expected : {unusable.Documents(), unusable.home}) {
    SCOPED_TRACE(expected);
    ASSERT_EQ(globals::ResultsDialogFolder().value_or(fw::FolderItem()).Path(), expected) << "the save dialog's choice";
    world_->Services().QueueDialogAnswer("Cancel");
    w.ShowPrevious().Press();
    const auto dialogs = world_->Entries("open-file");
    ASSERT_FALSE(dialogs.empty());
    const std::vector<std::string>& details = dialogs.back().details;
    EXPECT_NE(std::find(details.begin(), details.end(), "folder: " + expected), details.end())
        << testing::PrintToString(details);
    EXPECT_TRUE(w.Visible());
    if (expected == unusable.Documents()) {
      ASSERT_TRUE(fw::FolderItem(expected).DeleteTree());
    }
  }
}

TEST_F(EarlierResultsTest, ACancelledDialogABadFileAndAFileOverTheCapEndAlike) {
  wndMain& w = Open();
  w.Show();
  // The results folder is made when the button is pressed.
  Results().DeleteTree();
  world_->Services().QueueDialogAnswer("Cancel");
  w.ShowPrevious().Press();
  EXPECT_TRUE(Results().IsFolder());
  const std::string big = Results().Child("big.xml").Path();
  {
    std::ofstream out(big, std::ios::binary);
    // Jumps to the size limit and writes one byte there, so the file is one byte over the limit,
    // the smallest size that must be refused, without the content being produced.
    out.seekp(wndMain::kMaxResultBytes);
    out.put('>');
  }
  // The root element is never closed, so this is not well-formed XML. The file after it is well
  // formed but declares an entity in a DTD, and must be refused as well.
  Write("broken.xml", "<PXR><Version>2</Version>");
  Write("dtd.xml", "<!DOCTYPE PXR [<!ENTITY a \"b\">]><PXR>&a;</PXR>");
  const struct {
    const char* answer;
    bool message;
  } cases[] = {{"Cancel", false}, {"broken.xml", true}, {"dtd.xml", true}, {"big.xml", true}};
  for (const auto& c : cases) {
    world_->Services().QueueDialogAnswer(c.answer);
    w.ShowPrevious().Press();
    const std::vector<std::string> messages = world_->TakeMessages();
    if (c.message) {
      ASSERT_EQ(messages.size(), 1u) << c.answer;
      EXPECT_EQ(messages[0].rfind("The file could not be read.\n", 0), 0u) << messages[0];
      EXPECT_GT(messages[0].size(), std::string("The file could not be read.\n").size()) << "and why";
    } else {
      EXPECT_TRUE(messages.empty()) << c.answer;
    }
    EXPECT_TRUE(w.Visible()) << c.answer;
    EXPECT_FALSE(wndReport::Instance()->Visible()) << c.answer;
    EXPECT_FALSE(wndReport::Instance()->openprev) << c.answer;
    EXPECT_EQ(w.Cursor(), fw::MouseCursor::Arrow) << c.answer;
    EXPECT_EQ(w.PagePanel1().Value(), 0);
  }
  // A cancelled dialog loads nothing and the big file is turned away first, which leaves
  // broken.xml and dtd.xml for the two recorded calls.
  EXPECT_EQ(wndReport::Instance()->calls.size(), 2u) << "the big file is never read";
}

TEST_F(EarlierResultsTest, TheHiddenReportButtonsFollowTheSelectedDisplaysFile) {
  wndMain& w = Open();
  EXPECT_FALSE(w.ViewReportButton().Enabled());
  EXPECT_FALSE(w.PrintReportButton().Enabled());
  // The file's name is the display's name in the list plus ".xml". It is written after the
  // opening, so the buttons can only learn of it when the display is chosen, and choosing the
  // first display turns them off again because it has no file.
  Write(w.cmbDisplay().RowText(1) + ".xml", "<PXR/>");
  fw::testing::ChooseRow(w.cmbDisplay(), 1);
  EXPECT_TRUE(w.ViewReportButton().Enabled());
  EXPECT_TRUE(w.PrintReportButton().Enabled());
  EXPECT_FALSE(w.ViewReportButton().Visible());
  fw::testing::ChooseRow(w.cmbDisplay(), 0);
  EXPECT_FALSE(w.ViewReportButton().Enabled());
  w.cmdShowReport().Press();  // no effect
  EXPECT_EQ(w.PagePanel1().Value(), 0);
}

TEST_F(EarlierResultsTest, TheEndOfARunShowsTheReportModallyWithTheDocument) {
  // Empties the hooks and sets only the two for the colorimeter, so the window's own way of
  // showing the report is used. This fixture does not derive from the one with the fake report.
  wndMain::Run() = {};
  wndMain::Run().init = [] { return true; };
  wndMain::Run().needsCalibration = [] { return false; };
  wndMain& w = Open();
  w.Show();
  w.chkGamut().SetValue(true);
  w.cmdBeginTests().Press();
  ASSERT_EQ(w.PagePanel1().Value(), 2);
  // Kept before the run ends, to prove that the report receives the very document the run filled
  // and not a copy or a reloaded file.
  const std::shared_ptr<fw::XmlDocument> doc = globals::gReportXML;
  std::shared_ptr<wndReport> report;
  fw::testing::QueueModalStep([&](fw::Window& modal) {
    report = std::dynamic_pointer_cast<wndReport>(modal.shared_from_this());
    ASSERT_TRUE(report);
    EXPECT_EQ(report->document(), doc);
    EXPECT_FALSE(report->openprev);
    fw::testing::CloseAsUser(*report);
  });
  // The only ticked test is reported as done, which ends the run. The call comes back once the
  // queued step has closed the modal report.
  w.NextTest(1);
  ASSERT_TRUE(report) << "shown";
  EXPECT_EQ(report->calls,
            (std::vector<std::string>{"SaveAndShowReport " + w.cmbDisplay().Text(), "FillAll 11111111"}));
  EXPECT_EQ(w.PagePanel1().Value(), 0);
  EXPECT_TRUE(w.Visible());
  EXPECT_FALSE(report->Visible());
  EXPECT_TRUE(report->IsClosed());
  // The base fixture restores neither the document nor the hooks, so both are cleared here.
  globals::gReportXML.reset();
  wndMain::Run() = {};
}

}  // namespace

namespace {

class TranslatedMainWindowTest : public MainWindowTest {
 protected:
  // Extends the base options with translations, so that texts can be exchanged while the test
  // runs.
  test_world::Options WorldOptions() const override {
    test_world::Options options = MainWindowTest::WorldOptions();
    options.translations = true;
    return options;
  }
};

TEST_F(TranslatedMainWindowTest, TheTitleAndTheRussianButtonSize) {
  // Opens an English window first as the counterpart: its button must not have size 11, otherwise
  // the check on the Russian window would prove nothing.
  wndMain& english = Open();
  EXPECT_EQ(english.Title(), globals::GetApplicationNameForTitle() + " " + Utils::GetApplicationVersion());
  EXPECT_NE(english.ShowPrevious().FontSize(), 11);
  window->Close();
  // (globals::kLanguage itself takes only three capitals, else "ENU".)
  for (const char* code : {"RUS"}) {
    // The texts are switched between two windows, since a window takes its texts and sizes as it
    // opens. The one from before is already closed, and a new one is made for the new language.
    world_->UseTranslations("ru", {{"globals.kLanguage", code}, {"wndMain.IDS_Backlight", "Podsvetka:"}});
    wndMain& russian = Open();
    EXPECT_EQ(russian.ShowPrevious().FontSize(), 11) << code;
    EXPECT_EQ(russian.Label1().Text(), "Podsvetka:") << "the window's own texts by their keys";
    window->Close();
  }
}

}  // namespace
