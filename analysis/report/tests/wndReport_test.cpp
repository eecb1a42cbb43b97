// The report window on two virtual displays: the control table as built,
// the opening (tabs, title, colours, size, placement on the screen of the
// display under analysis, the optional references and coverage labels),
// the one shared window and its close in each case, keys, the backdrop by
// pixel probes before and after a resize, and an opening that fails.
#include "analysis_report/wndReport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis/globals.h"
#include "fw/events.h"
#include "fw/files.h"
#include "fw/http.h"
#include "fw/thread.h"
#include "fw/screens.h"
#include "fw/ui_testing.h"
#include "globals/Globals.h"
#include "online_test/LocalHTTPServer.h"
#include "prefs/Utils.h"
#include "prefs/XmlPreferences.h"
#include "report/ShareInfoRecord.h"
#include "report/ShareInfoStorage.h"
#include "reportlocal/ShareInfoLocal.h"
#include "settings/Settings.h"
#include "test_world/world.h"
#include "unusable_results_folder.h"

namespace {

using Kind = wndReport::Kind;

// The expected colours are written out here and not read from the window, so a changed colour in
// the window shows up as a failure.
constexpr fw::Color kFill = fw::ColorFromHex(0xD0D0D0);
constexpr fw::Color kOutline = fw::ColorFromHex(0xC6C6C6);

// The largest difference of a single channel; alpha is left out. Fill and outline are 10 apart (D0
// against C6), so a tolerance of 3 still tells one from the other.
int Distance(fw::Color a, fw::Color b) {
  return std::max({std::abs(a.red - b.red), std::abs(a.green - b.green), std::abs(a.blue - b.blue)});
}

// The fill seen through a mask grey over D0D0D0: the shadow 202020 at the
// opacity (255 − grey) / 255.
fw::Color ShadowOver(int grey) {
  // For grey 100 the opacity is 155 / 255, about 0.608, and 208 - 176 * 0.608 rounds to 101. Grey
  // 150 gives 136 and grey 200 gives 170, so the shadow fades toward the fill at 208.
  const double a = (255.0 - grey) / 255.0;
  const auto v = static_cast<uint8_t>(std::lround(0xD0 + (0x20 - 0xD0) * a));
  return fw::Color{v, v, v, 0};
}

class ReportWindowTest : public test_world::WorldTest {
 protected:
  test_world::Options WorldOptions() const override { return {.description = "two-displays.json", .tracker = true}; }
  void SetUp() override {
    WorldTest::SetUp();
    // Tests below pick displays 0 and 1 by index, so exactly two must be there before anything
    // else is set up.
    ASSERT_EQ(globals::gGammaTracker.GetCount(), 2);
    // Emptied first, so that no callback set elsewhere stays in place next to the two set here.
    wndReport::Application() = {};
    wndReport::Application().startingPage = [this] { ++startingPages; };
    wndReport::Application().quitting = [this] { return quitting; };
  }
  void TearDown() override {
    // The callbacks hold `this` or locals of a test, so they are dropped while the fixture still
    // exists and before the world is taken down.
    wndReport::Application() = {};
    WorldTest::TearDown();
  }
  // Instance() makes and opens the shared window but leaves it hidden. Showing it and then
  // processing the waiting events brings it to a state in which clicks, focus and pixel probes
  // make sense.
  std::shared_ptr<wndReport> Shown() {
    std::shared_ptr<wndReport> r = wndReport::Instance();
    r->Show();
    fw::testing::ProcessEvents();
    return r;
  }
  int startingPages = 0;
  bool quitting = false;
};

// --- the controls -----------------------------------------------------------------------------

TEST_F(ReportWindowTest, SixtyFiveControlsInTableOrderWithTheirFramesAndKinds) {
  // Built but not opened: the design-time state.
  auto w = std::make_shared<wndReport>();
  // Table and window are walked with one index, so row i of the table must describe the i-th
  // control of the window. This fixes the creation order as well as the contents.
  const auto& table = wndReport::ControlTable();
  // Fatal checks, because the loop below indexes both the table and the window up to 64.
  ASSERT_EQ(table.size(), 65u);
  ASSERT_EQ(w->ControlCount(), 65);
  // The last of the three batch ends must meet the end of the table; otherwise rows would be left
  // out of the creation steps or asked for beyond the table.
  EXPECT_EQ(wndReport::kBatchEnds[2], 65);
  for (int i = 0; i < 65; ++i) {
    const wndReport::ControlRow& row = table[i];
    fw::Control* c = w->ControlAt(i);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Name(), row.name) << i;
    // A lookup by name gives one control. If two rows shared a name, the lookup could match just
    // one of them by pointer and the other row would fail here.
    EXPECT_EQ(c, w->FindControl(row.name)) << row.name << ": the names are unique";
    EXPECT_EQ(c->Bounds(), row.frame) << row.name;
    EXPECT_EQ(c->LockLeft(), row.lockLeft) << row.name;
    EXPECT_EQ(c->LockTop(), row.lockTop) << row.name;
    EXPECT_EQ(c->LockRight(), row.lockRight) << row.name;
    EXPECT_EQ(c->LockBottom(), row.lockBottom) << row.name;
    // Stays false unless a case below sets it, so a row with a kind that has no case fails instead
    // of passing unnoticed. Each cast to a pointer gives null when the control is of another
    // class.
    bool kindMatches = false;
    switch (row.kind) {
      case Kind::TabPanel:
        kindMatches = dynamic_cast<graffiti::GraffitiAquaTabPanelDeux*>(c);
        break;
      case Kind::Label:
        kindMatches = dynamic_cast<fw::Label*>(c);
        break;
      case Kind::PagePanel:
        kindMatches = dynamic_cast<fw::PagePanel*>(c);
        break;
      case Kind::FormattedText:
        kindMatches = dynamic_cast<ftc::FormattedText*>(c);
        break;
      case Kind::ScrollbarH:
        // Both scrollbar kinds are the same class and differ only in direction. The dynamic_cast
        // comes first, so the static_cast is reached only for an object known to be a scrollbar.
        kindMatches = dynamic_cast<ftc::FTScrollbar*>(c) && static_cast<ftc::FTScrollbar*>(c)->Horizontal();
        break;
      case Kind::ScrollbarV:
        kindMatches = dynamic_cast<ftc::FTScrollbar*>(c) && !static_cast<ftc::FTScrollbar*>(c)->Horizontal();
        break;
      case Kind::CheckBox:
        kindMatches = dynamic_cast<fw::CheckBox*>(c);
        break;
      case Kind::ZoomPanel:
        kindMatches = dynamic_cast<ZoomPanel*>(c);
        break;
      case Kind::PushButton:
        kindMatches = dynamic_cast<fw::PushButton*>(c);
        break;
    }
    EXPECT_TRUE(kindMatches) << row.name;
  }
  // Counts by kind.
  int labels = 0, boxes = 0, views = 0, bars = 0, zooms = 0;
  // Every comparison adds 0 or 1. The five sums checked below come to 61 of the 65 rows; the other
  // four are the tab panel, page panel and push button kinds.
  for (const auto& row : table) {
    labels += row.kind == Kind::Label;
    boxes += row.kind == Kind::CheckBox;
    views += row.kind == Kind::FormattedText;
    bars += row.kind == Kind::ScrollbarH || row.kind == Kind::ScrollbarV;
    zooms += row.kind == Kind::ZoomPanel;
  }
  EXPECT_EQ(labels, 22);
  EXPECT_EQ(boxes, 10);
  EXPECT_EQ(views, 8);
  EXPECT_EQ(bars, 14);
  EXPECT_EQ(zooms, 7);
  // Every tab's zoom panel in the same place but the gamut tab's, a little
  // further right.
  for (ftc::FormattedText* v : w->SectionViews())
    EXPECT_EQ(w->ZoomPanelOf(*v).Bounds(), (fw::Rect{v == &w->GammutText() ? 1151 : 1138, 37, 72, 24})) << v->Name();
  // The negative top puts this label above the window's upper edge in the design-time state.
  EXPECT_EQ(w->PercentDavinciText().Top(), -82);
  EXPECT_EQ(w->Width(), 1230);
  EXPECT_EQ(w->Height(), 677);
  EXPECT_EQ(w->Title(), "Tavrel3Sorvan");
  EXPECT_TRUE(w->HasBackgroundColor());
  // The designer's dark background. The opening replaces it with the light fill, so this value
  // also shows that no opening has run on this window.
  EXPECT_EQ(w->BackgroundColor().Light(), fw::ColorFromHex(0x2F2F2F));
}

// The window is made directly and not through Instance(), so what is checked is the state before
// the opening changes visibility, texts and colours.
TEST_F(ReportWindowTest, InitialStatesTicksAndHiddenControls) {
  auto w = std::make_shared<wndReport>();
  // References to the boxes of this very window paired with their expected state; sRGB, Adobe RGB,
  // DCI-P3 and both gamma boxes start ticked, the other five do not.
  const struct {
    fw::CheckBox& box;
    bool ticked;
  } ticks[] = {{w->sRGBchkbx(), true},     {w->AdobeRGBchkbx(), true}, {w->DCIP3chkbx(), true},
               {w->gamma22chkbx(), true},  {w->gamma18chkbx(), true},  {w->NTSCchkbx(), false},
               {w->Rec2020chkbx(), false}, {w->ACESAP1chkbx(), false}, {w->ACESAP0chkbx(), false},
               {w->Davincichkbx(), false}};
  for (const auto& t : ticks) EXPECT_EQ(t.box.Value(), t.ticked) << t.box.Name();
  // Collected in control order, so the expected list has to keep the table's order too. Any
  // further control that starts hidden makes the lists differ.
  std::vector<std::string> hidden;
  for (int i = 0; i < w->ControlCount(); ++i)
    if (!w->ControlAt(i)->Visible()) hidden.push_back(w->ControlAt(i)->Name());
  EXPECT_EQ(hidden,
            (std::vector<std::string>{"lblShowDisplayName", "lblDisplayName", "ft", "FTScrollbar3", "FTScrollbar4",
                                      "Rec2020Text", "Rec2020chkbx", "ACESAP1Text", "ACESAP1chkbx", "ACESAP0Text",
                                      "ACESAP0chkbx", "DavinciText", "Davincichkbx"}));
  EXPECT_EQ(w->lblDisplayName().Text(), "Untitled");
  EXPECT_TRUE(w->lblDisplayName().Bold());
  EXPECT_EQ(w->lblShowDisplayName().Text(), "Display Name:");
  EXPECT_EQ(w->lblShowDisplayName().Alignment(), fw::TextAlignment::Right);
  EXPECT_EQ(w->NTSCchkbx().Caption(), "     ");
  EXPECT_EQ(w->sRGBchkbx().Caption(), "");
  EXPECT_EQ(w->CloseButton().Caption(), "Close");
  EXPECT_EQ(w->Print().Caption(), "Print");
  // With neither a default nor a cancel button, the Return and Escape keys have no button to push;
  // ReturnEnterAndEscapePushNoButton relies on this.
  EXPECT_FALSE(w->CloseButton().Default() || w->CloseButton().Cancel() || w->Print().Default() || w->Print().Cancel());
  EXPECT_EQ(w->PagePanel1().PageCount(), 7);
  EXPECT_EQ(w->PagePanel1().Value(), 0);
  // One control from each of three pages, showing that the panel index counts from 0 and reaches 6
  // on the last of the seven pages.
  EXPECT_EQ(w->sRGBchkbx().PanelIndex(), 0);
  EXPECT_EQ(w->gamma22chkbx().PanelIndex(), 1);
  EXPECT_EQ(w->MonitorRatingText().PanelIndex(), 6);
  EXPECT_EQ(w->PercentRec2020Text().Parent(), nullptr) << "on no page";
  // The views: normal view and read-only, pages of 8.5 × 11 without margins
  // but the gamut view's bottom one; the printable document in page view.
  for (ftc::FormattedText* v : w->SectionViews()) {
    EXPECT_EQ(v->displayMode(), ftc::FormattedText::kNormalView) << v->Name();
    EXPECT_TRUE(v->readOnly());
    EXPECT_EQ(v->backgroundColor(), fw::ColorFromHex(0xA0ADCD));
    EXPECT_EQ(v->borderColor(), fw::ColorFromHex(0xA0A0A0));
    EXPECT_EQ(v->getDoc().getPageWidth(), 8.5);
    EXPECT_EQ(v->getDoc().getPageHeight(), 11);
    EXPECT_EQ(v->getDoc().getTopMargin(), 0);
    EXPECT_EQ(v->getDoc().getBottomMargin(), v == &w->GammutText() ? 1.0 : 0.0) << v->Name();
  }
  // The printable document differs from the section views: it is shown in page view, can be edited
  // and has margins of 0.8 where theirs are 0.
  EXPECT_EQ(w->ft().displayMode(), ftc::FormattedText::kPageView);
  EXPECT_FALSE(w->ft().readOnly());
  EXPECT_EQ(w->ft().getDoc().getLeftMargin(), 0.8);
  EXPECT_EQ(w->ft().getDoc().getBottomMargin(), 0.8);
  // The value the ratings start with, and the one ReplacingTheDocumentResetsTheRatings expects
  // after a new document.
  for (double r : w->mMonitorRating) EXPECT_EQ(r, -1);
  EXPECT_FALSE(w->openprev);
  // All the edit items have a handler, also those that change text. Whether a handler takes the
  // item is another matter: EditPaste is refused on a read-only view in the next test.
  for (const char* item : {"EditClear", "EditCopy", "EditCut", "EditPaste", "EditRedo", "EditUndo"})
    EXPECT_TRUE(w->HasMenuHandler(item)) << item;
}

TEST_F(ReportWindowTest, EditCopyTakesTheFocusedViewsSelection) {
  std::shared_ptr<wndReport> w = Shown();
  ftc::FormattedText& view = w->GammutText();
  // The text is built by hand as paragraph and run in the view's own document, because no result
  // document has been loaded that would fill the view.
  ftc::FTParagraph& p = view.getDoc().addNewParagraph();
  ftc::FTStyleRun run(&view.getDoc());
  run.setText("97% of sRGB");
  p.addObject(run);
  // The document was changed behind the view, so the view is updated before its content is
  // selected.
  view.update(true, true, 0);
  // The window has several views, and the menu item acts on the one with the focus; without this
  // step the selection below would not be the one copied.
  view.SetFocus();
  view.selectAll();
  EXPECT_TRUE(w->HandleMenuItem("EditCopy"));
  // Selecting all takes in the end of the paragraph, which arrives on the clipboard as the line
  // break after the text.
  EXPECT_EQ(world().Services().ClipboardText(), "97% of sRGB\n");
  EXPECT_FALSE(w->HandleMenuItem("EditPaste")) << "the views edit nothing";
}

// --- the opening ----------------------------------------------------------------------------

TEST_F(ReportWindowTest, TheOpeningNamesTheTabsTitlesAndRecoloursTheWindow) {
  // Taken without Show(), which proves that the opening belongs to the making of the shared window
  // and not to its first appearance.
  std::shared_ptr<wndReport> w = wndReport::Instance();
  EXPECT_FALSE(w->Visible()) << "made hidden";
  // Fatal, since the loop below asks for the name of every tab up to index 6.
  ASSERT_EQ(w->tabs().TabCount(), 7);
  const std::vector<std::string> captions = {"Gamut",         "Tone Response",     "Brightness and Contrast",
                                             "OSD settings",  "Screen Uniformity", "Color Accuracy",
                                             "Monitor Rating"};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(w->tabs().TabName(i), captions[i]);
  EXPECT_EQ(w->tabs().TabValue(), 0);
  EXPECT_EQ(w->Title(), globals::GetApplicationName() + " " + Utils::GetApplicationVersion());
  // The flag is off after the opening although the colour itself has been set to the fill, so the
  // two have to be checked apart.
  EXPECT_FALSE(w->HasBackgroundColor());
  EXPECT_EQ(w->BackgroundColor().Light(), kFill);
  EXPECT_EQ(w->tabs().Color_BG(), kFill);
  EXPECT_EQ(w->tabs().Color_Border(), kFill);
  for (fw::Label* l : {&w->lblShowDisplayName(), &w->lblDisplayName(), &w->StaticText1(), &w->gamma22text(),
                       &w->gamma18text(), &w->StaticText2()})
    EXPECT_EQ(l->TextColor(), fw::ColorFromHex(0x000000)) << l->Name();
  const struct {
    fw::Label& label;
    uint32_t colour;
  } coloured[] = {{w->sRGBText(), 0x00FF00},          {w->AdobeRGBText(), 0xAA55FF}, {w->DCIP3Text(), 0x2B94E6},
                  {w->NTSCText(), 0xFF8040},          {w->Rec2020Text(), 0xFF2F92},  {w->ACESAP1Text(), 0x0433FF},
                  {w->ACESAP0Text(), 0x941751},       {w->DavinciText(), 0x945200},  {w->PercentSRGBText(), 0x00FF00},
                  {w->PercentDavinciText(), 0x945200}};
  for (const auto& c : coloured) EXPECT_EQ(c.label.TextColor(), fw::ColorFromHex(c.colour)) << c.label.Name();
  // All but NTSCchkbx were hidden in the design-time state; the opening reveals the reference
  // options in boxes and captions.
  for (fw::Control* c : std::initializer_list<fw::Control*>{&w->Rec2020chkbx(), &w->Rec2020Text(), &w->ACESAP1chkbx(),
                                                            &w->ACESAP1Text(), &w->ACESAP0chkbx(), &w->ACESAP0Text(),
                                                            &w->Davincichkbx(), &w->DavinciText(), &w->NTSCchkbx()})
    EXPECT_TRUE(c->Visible()) << c->Name();
  // Revealing the optional references must not tick them, or they would be part of the first
  // report without having been asked for.
  EXPECT_FALSE(w->Rec2020chkbx().Value() || w->ACESAP1chkbx().Value() || w->ACESAP0chkbx().Value() ||
               w->Davincichkbx().Value());
  // The coverage labels stay hidden through the opening, also the two whose text it has emptied.
  for (fw::Label* l :
       {&w->PercentSRGBText(), &w->PercentAdobeRGBText(), &w->PercentDCIP3Text(), &w->PercentNTSCText(),
        &w->PercentRec2020Text(), &w->PercentACESAP1Text(), &w->PercentACESAP0Text(), &w->PercentDavinciText()})
    EXPECT_FALSE(l->Visible()) << l->Name();
  EXPECT_EQ(w->PercentSRGBText().Text(), "");
  EXPECT_EQ(w->PercentAdobeRGBText().Text(), "");
  EXPECT_EQ(w->PercentDCIP3Text().Text(), "NN% of P3") << "only two are emptied";
  for (double r : w->mMonitorRating) EXPECT_EQ(r, -1);

  // The same window again, without a second opening.
  w->lblDisplayName().SetTextColor(wndReport::kDesignerGrey);
  // The grey set just before serves as a marker: the opening paints this label black, so a second
  // opening on the same window would wipe the marker out.
  EXPECT_EQ(wndReport::Instance(), w);
  EXPECT_EQ(w->lblDisplayName().TextColor(), wndReport::kDesignerGrey);
}

TEST_F(ReportWindowTest, OpensCentredOnTheScreenOfTheDisplayUnderAnalysis) {
  for (int display = 0; display < 2; ++display) {
    // Chosen before Instance() is called, because the opening places the window by the display
    // that is under analysis at that moment.
    globals::gGamma = globals::gGammaTracker.GetGammaObject(display);
    const uint32_t id = globals::gGamma.GetMonitorHandle();
    // Another window on the other screen does not draw the report there.
    auto other = fw::NewWindow<fw::Window>();
    // Index 1 - display is the other of the two, so the extra window stands on the screen where
    // the report must not go.
    const fw::Rect otherScreen =
        fw::ScreenForDisplayOrMain(globals::gGammaTracker.GetGammaObject(1 - display).GetMonitorHandle()).bounds;
    other->SetBounds({otherScreen.left + 40, otherScreen.top + 40, 400, 300});
    other->Show();
    std::shared_ptr<wndReport> w = wndReport::Instance();
    const fw::Rect screen = fw::ScreenForDisplayOrMain(id).bounds;
    // The opening size, narrower by 231 and higher by 40 than the design size of 1230 x 677.
    EXPECT_EQ(w->Width(), 999) << id;
    EXPECT_EQ(w->Height(), 717) << id;
    // Centred, truncated toward zero.
    EXPECT_EQ(w->Left(), static_cast<int>(std::trunc(screen.left + (screen.width - 999) / 2.0))) << id;
    // On a screen 1920 wide with its left edge at 0, the left side is 460.5 and becomes 460; with
    // the edge at -1920 it is -1459.5 and becomes -1459. Rounding down instead would differ on a
    // screen left of or above the main one.
    EXPECT_EQ(w->Top(), static_cast<int>(std::trunc(screen.top + (screen.height - 717) / 2.0))) << id;
    EXPECT_EQ(w->DisplayID(), id);
    // The anchored controls followed the narrower, higher window.
    EXPECT_EQ(w->CloseButton().Bounds(), (fw::Rect{878, 674, 100, 22}));
    // Both buttons keep 21 to the window's bottom edge (717 - 674 - 22), and Print ends 10 before
    // Close begins, so they have moved together with the right and the lower edge.
    EXPECT_EQ(w->Print().Bounds(), (fw::Rect{768, 674, 100, 22}));
    // Held on all four sides: the right margin is 999 - 22 - 957 = 20 and the lower one 717 - 63 -
    // 571 = 83. The same margins return after the resize in the backdrop test.
    EXPECT_EQ(w->GammutText().Bounds(), (fw::Rect{22, 63, 957, 571}));
    // The zoom panels follow the right edge by the 231 the window became narrower: 1138 - 231 =
    // 907, and 1151 - 231 = 920 for the gamut tab.
    for (ftc::FormattedText* v : w->SectionViews())
      EXPECT_EQ(w->ZoomPanelOf(*v).Left(), v == &w->GammutText() ? 920 : 907) << id << v->Name();
    // Closing ends the shared window, so the next pass gets a new one that is opened again for the
    // second display.
    w->Close();
    other->Close();
  }
}

// --- closing ------------------------------------------------------------------------------

TEST_F(ReportWindowTest, ClosingByCaseAndANewWindowAfterwards) {
  // The starting page comes back only after a run. A window that shows an earlier result, or one
  // closed because the application ends, goes without calling it.
  const struct {
    const char* name;
    bool openprev, quitting;
    int startingPages;
  } cases[] = {
      {"an earlier result", true, false, 0},
      {"after a run", false, false, 1},
      {"while quitting", false, true, 0},
  };
  for (const auto& c : cases) {
    // Counter and quitting flag are set before the window is used, so each case starts from zero
    // and the window sees the case's own answer.
    startingPages = 0;
    quitting = c.quitting;
    std::shared_ptr<wndReport> w = Shown();
    w->openprev = c.openprev;
    bool visibleAtStart = false;
    // Replaces the fixture's callback for this case to note, at the moment of the call, whether
    // the report is still on screen. A check after the close could not tell in which order the two
    // happened.
    wndReport::Application().startingPage = [&] {
      visibleAtStart = w->Visible();
      ++startingPages;
    };
    fw::testing::Click(w->CloseButton());
    fw::testing::ProcessEvents();
    EXPECT_TRUE(w->IsClosed()) << c.name;
    EXPECT_FALSE(w->Visible()) << c.name;
    // Closing clears the flag also where the case had set it.
    EXPECT_FALSE(w->openprev) << c.name;
    EXPECT_EQ(startingPages, c.startingPages) << c.name;
    // Meaningful for the case "after a run"; in the other two the callback does not run and the
    // flag keeps its starting value.
    EXPECT_FALSE(visibleAtStart) << c.name << ": hidden before the main window comes back";
    // The next use makes a new window and opens it again.
    std::shared_ptr<wndReport> next = wndReport::Instance();
    // `w` still holds the closed window, so its address cannot have been reused and unequal
    // pointers do mean a new object.
    EXPECT_NE(next, w) << c.name;
    EXPECT_EQ(next->tabs().TabCount(), 7) << c.name;
    EXPECT_EQ(next->Width(), 999) << c.name;
    EXPECT_EQ(next->PercentSRGBText().Text(), "") << c.name;
    next->openprev = true;  // closes quietly
    // A quiet close matters here: the callback in place refers to locals of this pass and would
    // also raise the counter once more.
    next->Close();
  }
}

TEST_F(ReportWindowTest, ReturnEnterAndEscapePushNoButton) {
  std::shared_ptr<wndReport> w = Shown();
  // Return, Enter on the keypad (character 3) and Escape, the keys that would push a default or a
  // cancel button.
  for (const char* key : {"\r", "\x03", "\x1b"}) {
    fw::testing::PressKey(*w, key);
    EXPECT_FALSE(w->IsClosed()) << int(key[0]);
  }
  // The window logs its actions in `calls`, so an empty log shows that no key started one.
  EXPECT_TRUE(w->calls.empty()) << "Print was not pushed";
  EXPECT_EQ(startingPages, 0);
}

TEST_F(ReportWindowTest, ReplacingTheDocumentResetsTheRatings) {
  std::shared_ptr<wndReport> w = wndReport::Instance();
  // Two ratings away from each other are set by hand, so that a reset has something to undo in
  // more than one place.
  w->mMonitorRating[3] = 4.5;
  w->mMonitorRating[7] = 2;
  // Called directly, as the reference options do it: the report is filled again from the document
  // already held, and ratings must survive that.
  w->FillAll(false, true, false, false, false, false, true, true);
  EXPECT_EQ(w->mMonitorRating[3], 4.5) << "a rebuild keeps them";
  w->SaveAndShowReport(std::make_shared<fw::XmlDocument>(fw::XmlDocument::Parse("<PXR/>")), "A");
  for (double r : w->mMonitorRating) EXPECT_EQ(r, -1);
  // One rating is set again, since the -1 left by the reset above would let the next check pass
  // without LoadFromXML doing anything.
  w->mMonitorRating[0] = 3;
  const std::string path = world().Folder() + "/r.xml";
  fw::WriteFileAtomically(path, "<PXR><Version>2</Version></PXR>");
  w->LoadFromXML(fw::FolderItem(path));
  EXPECT_EQ(w->mMonitorRating[0], -1);
  // The loaded document is in place, so the reset was part of a load that succeeded.
  ASSERT_TRUE(w->document());
}

TEST_F(ReportWindowTest, TabsShowTheirPagesAndTheReferenceOptionsRebuild) {
  std::shared_ptr<wndReport> w = Shown();
  // The tab is set by the program first and by a click afterwards; both ways have to turn the page
  // panel along with the tab.
  w->tabs().SetTabValue(3);
  EXPECT_EQ(w->PagePanel1().Value(), 3);
  EXPECT_EQ(w->GetPanelID(), 3);
  EXPECT_TRUE(w->OSDText().IsShown());
  EXPECT_FALSE(w->GammutText().IsShown());
  const fw::Rect tone = w->tabs().TabBounds(1);
  // Aimed at the middle of the tab's bounds, in the coordinates of the tab control, so the click
  // does not depend on how wide the caption makes the tab.
  fw::testing::Click(w->tabs(), tone.left + tone.width / 2, tone.top + tone.height / 2);
  EXPECT_EQ(w->PagePanel1().Value(), 1);
  // The log is emptied so that the expectation at the end lists nothing but the rebuilds caused by
  // the two options.
  w->calls.clear();
  fw::testing::Click(w->gamma18text());  // the caption toggles its box
  EXPECT_FALSE(w->gamma18chkbx().Value());
  w->tabs().SetTabValue(0);
  w->NTSCchkbx().SetValue(true);
  // The digits are the eight flags of FillAll in order. A gamma box sets the third and a gamut
  // reference the second, both along with the last two, so an option does not rebuild every
  // section as a full fill with 11111111 does.
  EXPECT_EQ(w->calls, (std::vector<std::string>{"FillAll 00100011", "FillAll 01000011"}));
}

// --- painting -------------------------------------------------------------------------------

TEST_F(ReportWindowTest, TheBackdropAndTheTabFillsByPixelProbesBeforeAndAfterAResize) {
  std::shared_ptr<wndReport> w = Shown();
  // Coordinates are those of the window, while the picture drawn by Draw_BackDrop starts 10
  // further right; the probes below include this offset.
  const auto probe = [&](int x, int y) { return fw::testing::PixelAt(*w, x, y); };
  const auto backdrop = [&](const char* when, bool shadowShows) {
    const int W = w->Width(), H = w->Height();
    // The panel's top edge lies at half the height of the tabs, which stand across it. It can be
    // seen only where no tab covers it.
    const int T = w->tabs().Height() / 2;
    const int bottom = H - 65 - 1;  // the panel's last row
    // The outline along the left, right and bottom edges; the fill inside.
    // (The outline is drawn smoothed: within a few levels of its colour.)
    EXPECT_LE(Distance(probe(10, 300), kOutline), 3) << when;
    // The picture is W - 20 wide and starts at 10, so its last column is 10 + (W - 20) - 1 = W -
    // 11.
    EXPECT_LE(Distance(probe(W - 11, 300), kOutline), 3) << when;
    EXPECT_LE(Distance(probe(W / 2, bottom), kOutline), 3) << when;
    // Four pixels inside the right outline the plain fill must be reached, without any tolerance.
    EXPECT_EQ(probe(W - 15, 300), kFill) << when;
    // Past the rounded corner and below the panel: the window's own fill.
    EXPECT_EQ(probe(10, bottom), kFill) << when;
    // The window's fill and the panel's fill are the same colour; only the outline probed above
    // separates the two.
    EXPECT_EQ(probe(W / 2, bottom + 2), kFill) << when;
    if (!shadowShows) return;
    // The shadow under the top edge, right of the last tab.
    const int x = W - 16;
    // Makes sure that the probe column is free of tabs. Otherwise the checks below would compare a
    // tab's colours with those of the shadow.
    ASSERT_GT(x, w->tabs().TabBounds(6).left + w->tabs().TabBounds(6).width) << when;
    EXPECT_LE(Distance(probe(x, T), kOutline), 3) << when;
    // From the edge downward the mask grows lighter and the shadow weaker; over the fill the three
    // rows come out near 101, 136 and 170.
    const int greys[3] = {100, 150, 200};
    for (int row = 0; row < 3; ++row)
      EXPECT_LE(Distance(probe(x, T + 1 + row), ShadowOver(greys[row])), 2)
          << when << " row " << row << ": " << testing::PrintToString(probe(x, T + 1 + row)) << " expected "
          << testing::PrintToString(ShadowOver(greys[row]));
    // The fourth row is already plain fill, so the shadow is exactly three rows high.
    EXPECT_EQ(probe(x, T + 4), kFill) << when;
    EXPECT_EQ(probe(x, T - 2), kFill) << when << ": above the panel";
  };
  backdrop("at 999 x 717", true);
  fw::testing::GrabToPNG(*w, world().Folder() + "/report.png");
  // The tabs: the selected one in the active colours, the others inactive.
  const fw::Rect first = w->tabs().TabBounds(0), second = w->tabs().TabBounds(1);
  // The tab's fill is probed 8 in from its left side at mid height, its border on the topmost row
  // a quarter of the way along. Tab 0 is the selected one after the opening.
  EXPECT_EQ(probe(first.left + 8, first.top + first.height / 2), fw::ColorFromHex(0x7BBBFB));
  EXPECT_EQ(probe(second.left + 8, second.top + second.height / 2), fw::ColorFromHex(0xE4E4E4));
  EXPECT_EQ(probe(first.left + first.width / 4, first.top), fw::ColorFromHex(0x131C7A));
  EXPECT_EQ(probe(second.left + second.width / 4, second.top), fw::ColorFromHex(0x737373));

  // Resized as a user would do it, with the events processed afterwards, so the anchored controls
  // and the backdrop have followed before they are measured.
  fw::testing::ResizeAsUser(*w, 650, 500);
  fw::testing::ProcessEvents();
  ASSERT_EQ(w->Width(), 650);
  ASSERT_EQ(w->Height(), 500);
  // The same distance of 21 to the edge as at the opening size: 650 - 529 - 100 and 500 - 457 -
  // 22.
  EXPECT_EQ(w->CloseButton().Bounds(), (fw::Rect{529, 457, 100, 22}));
  EXPECT_EQ(w->Print().Bounds(), (fw::Rect{419, 457, 100, 22}));
  // Again 20 to the right edge and 83 to the lower one: 650 - 22 - 608 and 500 - 63 - 354.
  for (ftc::FormattedText* v : w->SectionViews()) EXPECT_EQ(v->Bounds(), (fw::Rect{22, 63, 608, 354})) << v->Name();
  for (ftc::FormattedText* v : w->SectionViews())
    EXPECT_EQ(w->ZoomPanelOf(*v).Left(), v == &w->GammutText() ? 571 : 558) << v->Name();
  // The tabs now reach past the window and cover the top edge: the shadow
  // rows are probed on the picture itself, made at the new size.
  backdrop("at 650 x 500", false);
  // Called directly, the method gives a picture for the window's current size, without the tabs
  // that lie over it on screen.
  const fw::Picture picture = w->Draw_BackDrop();
  const double s = picture.ScaleFactor();
  // The picture is 20 narrower and 65 lower than the window, counted in points, and then scaled to
  // pixels: 650 - 20 = 630 and 500 - 65 = 435.
  EXPECT_EQ(picture.Width(), static_cast<int>(630 * s));
  EXPECT_EQ(picture.Height(), static_cast<int>(435 * s));
  const int greys[3] = {100, 150, 200};
  for (int row = 0; row < 3; ++row) {
    // Row 14 is the first one below the panel's top edge. Positions are given in points and
    // scaled, so the same rows are met at any scale factor.
    const fw::Color c = picture.Pixel(static_cast<int>(600 * s), static_cast<int>((14 + row) * s));
    EXPECT_LE(Distance(c, ShadowOver(greys[row])), 2) << "row " << row << ": " << testing::PrintToString(c);
    // In these pictures alpha 0 is opaque and 255 is transparent. The shadow has been blended into
    // the fill, so nothing of its own transparency is left here.
    EXPECT_EQ(c.alpha, 0);
  }

  // Smaller than the minimum is not taken.
  w->SetBounds({w->Left(), w->Top(), 400, 300});
  EXPECT_EQ(w->Width(), 650);
  EXPECT_EQ(w->Height(), 500);
}

TEST_F(ReportWindowTest, TheBackdropPictureAndItsShadowStripAtEachScale) {
  for (int display = 0; display < 2; ++display) {
    // Display and window are taken anew in each pass, since the scale factor belongs to the screen
    // the window opens on.
    globals::gGamma = globals::gGammaTracker.GetGammaObject(display);
    std::shared_ptr<wndReport> w = wndReport::Instance();
    const double s = w->ScaleFactor();
    // Truncates like the int casts in the resize test, so at a scale of 1.5 the 979 points make
    // 1468 pixels and not 1469.
    const auto px = [s](double points) { return static_cast<int>(points * s); };
    // The strip holds the shadow by itself: one dark colour throughout, with the fading carried by
    // alpha alone. The blending with the fill happens when it is drawn into the backdrop.
    const fw::Picture strip = w->Draw_Border_Shadow();
    ASSERT_EQ(strip.Width(), px(979)) << s;
    ASSERT_EQ(strip.Height(), px(3)) << s;
    const int transparencies[3] = {100, 150, 200};
    for (int row = 0; row < 3; ++row) {
      const fw::Color c = strip.Pixel(px(500), px(row));
      EXPECT_LE(Distance(c, fw::ColorFromHex(0x202020)), 1) << row;
      // The same numbers that serve as mask greys in the test above turn up here as alpha, where a
      // larger value means more transparent.
      EXPECT_NEAR(c.alpha, transparencies[row], 1) << row;
    }
    const fw::Picture back = w->Draw_BackDrop();
    ASSERT_EQ(back.Width(), px(979)) << s;
    // The opening height less 65, that is 717 - 65 = 652.
    ASSERT_EQ(back.Height(), px(652)) << s;
    EXPECT_EQ(back.Pixel(px(500), px(5)).alpha, 255) << "above the panel: transparent";
    // The lowest row at the far left. The rounding leaves this corner out, which lets the window's
    // own fill show through.
    EXPECT_EQ(back.Pixel(0, px(652) - 1).alpha, 255) << "outside the rounded corner";
    EXPECT_EQ(back.Pixel(px(500), px(300)), (fw::Color{0xD0, 0xD0, 0xD0, 0}));
    EXPECT_LE(Distance(back.Pixel(0, px(300)), kOutline), 3);
    EXPECT_EQ(back.Pixel(0, px(300)).alpha, 0);
    // Without the close, the second pass would get this same window back, still on the first
    // display's screen.
    w->Close();
  }
}

// --- an opening that fails ----------------------------------------------------------------

class ReportWithoutDisplayTest : public test_world::WorldTest {
 protected:
  // No tracker is asked for, unlike in ReportWindowTest, so the world offers no display for the
  // window to be placed by.
  test_world::Options WorldOptions() const override { return {.description = "two-displays.json"}; }
};

TEST_F(ReportWithoutDisplayTest, AFailedOpeningReachesTheApplicationsHandlerAndLeavesAUsableWindow) {
  globals::gGamma = plugins::Lumtra();  // no display under analysis
  // The failure does not come out of Instance(): the caller still gets a window, and the fault is
  // collected by the application's handler.
  std::shared_ptr<wndReport> w = wndReport::Instance();
  ASSERT_TRUE(w);
  const std::vector<std::string> faults = world().TakeFaults();
  // Exactly one fault, so the failure is neither swallowed nor reported a second time.
  ASSERT_EQ(faults.size(), 1u);
  // The steps before the placement ran, the ones after it did not.
  EXPECT_EQ(w->tabs().TabCount(), 7);
  // The size is set before the placement and has taken effect, while the coverage label still has
  // its design-time text because the emptying comes after the step that failed.
  EXPECT_EQ(w->Width(), 999);
  EXPECT_EQ(w->PercentSRGBText().Text(), "NN% of sRGB");
  // A failed opening still counts as the opening; asking again gives the same window and does not
  // try a second time.
  EXPECT_EQ(wndReport::Instance(), w) << "the one window";
  w->Show();
  fw::testing::ProcessEvents();
  EXPECT_TRUE(w->Visible());
  // Closes as for an earlier result, so that the close does not ask the application for its
  // starting page, which this fixture has not set up.
  w->openprev = true;
  fw::testing::Click(w->CloseButton());
  EXPECT_TRUE(w->IsClosed());
}

// --- saving the run's results ----------------------------------------------------------------

class SaveReportTest : public ReportWindowTest {
 protected:
  // Adds to the window tests what a finished run needs: preferences, the local parts of the shared
  // record, a report service and a small result document. Sharing starts switched off, and a test
  // that wants it turns it on itself.
  void SetUp() override {
    ReportWindowTest::SetUp();
    globals::gNewPrefs = std::make_shared<XmlPreferences>("Morvaleen", "Tavrel X2", "com.morvaleen.test.xml");
    globals::gNewPrefs->SetValue("shareInformation", false);
    globals::gNewPrefs->SetValue("firstRun", false);  // sharing is asked about at the first run
    ShareInfoLocal::Install();  // as the application does at start-up
    // The report service is a server of the test's own on 127.0.0.1: a
    // shared record never leaves the machine, and its upload has ended
    // before the test's world goes.
    server.Script("/shareinfo/", online_test::Answer{200, "thanks"});
    // The settings name the test's server as report service. The stream is a temporary that closes
    // at the end of its statement, so the file is complete before UseFile is given its path.
    const std::string settingsFile = world().Folder() + "/settings.json";
    std::ofstream(settingsFile) << R"({"reportService": ")" << server.Base() << R"(/"})";
    settings::UseFile(settingsFile);
    // The test's server speaks plain HTTP, so its base is allowed for the length of the test;
    // TearDown clears the allowance.
    fw::AllowPlainHTTP(server.Base());
    doc = std::make_shared<fw::XmlDocument>(
        fw::XmlDocument::Parse("<PXR><Version>2</Version><DisplayName>Panel</DisplayName></PXR>"));
  }
  void TearDown() override {
    // Comes first: an upload may still be using the settings, the HTTP allowance and the server,
    // which go away after it.
    ShareInfo::CleanUpThreads();
    fw::ClearPlainHTTPAllowances();
    settings::UseFile("");
    ShareInfo::SetLocalParts(nullptr);
    // Released before the base class takes down the world in which the preferences were made.
    globals::gNewPrefs.reset();
    ReportWindowTest::TearDown();
  }
  // Lets the background uploads end.
  static void WaitForUploads() {
    // Uploads run on threads of their own. The loop ends once every listed upload reports
    // NotRunning, and at once when there is none.
    fw::RunModalLoop([] {
      for (const auto& upload : ShareInfo::Storage().mRunningUploads)
        if (upload->GetState() != fw::Thread::State::NotRunning) return false;
      return true;
    });
  }
  online_test::LocalHTTPServer server;
  std::shared_ptr<fw::XmlDocument> doc;
};

TEST_F(SaveReportTest, OffersToSaveUnderTheDisplayNameAndWritesTheDocument) {
  const std::string path = world().Folder() + "/run.xml";
  // Queued before the call that opens the dialog, because the dialog takes its answer from this
  // queue.
  world().Services().QueueDialogAnswer(path);
  std::shared_ptr<wndReport> w = wndReport::Instance();
  w->SaveAndShowReport(doc, "Panel: 24\"/B");
  EXPECT_EQ(w->document(), doc);
  const std::optional<std::string> written = fw::ReadFile(path);
  ASSERT_TRUE(written);
  EXPECT_EQ(*written, doc->ToString());
  const auto dialogs = world().Entries("save-file");
  ASSERT_EQ(dialogs.size(), 1u);
  const std::vector<std::string>& details = dialogs[0].details;
  // Looks for a whole line among the recorded details, so their order and any further lines do not
  // matter.
  auto has = [&](const std::string& line) { return std::find(details.begin(), details.end(), line) != details.end(); };
  EXPECT_TRUE(has("types: XML (xml)"));
  // Colon, quote and slash are dropped from the suggested name and the space is kept. The log
  // checked below still has the display name as it was given.
  EXPECT_TRUE(has("suggested: Panel 24B.xml"));
  EXPECT_TRUE(has("parent: " + w->Title())) << "the report's sheet";
  const fw::FolderItem results =
      globals::GetFolderItemForPXRReports("Morvaleen", globals::GetApplicationNameForPXRPrefsFolder());
  EXPECT_TRUE(has("folder: " + results.Path()));
  // A new document fills every section, hence eight set flags.
  EXPECT_EQ(w->calls, (std::vector<std::string>{"SaveAndShowReport Panel: 24\"/B", "FillAll 11111111"}));
  EXPECT_FALSE(ShareInfo::FindXML()) << "sharing is off";
}

// No configuration folder and a program folder the user cannot write: the
// results cannot be kept in either, and the dialog starts in the user's
// documents folder, or without one in their home folder.
TEST_F(SaveReportTest, WithoutAWritableResultsFolderTheDialogStartsInTheUsersOwn) {
  const results_testing::UnusableResultsFolder unusable(world().Folder());
  // The first pass expects this folder. If it were missing, the fallback to the home folder would
  // already apply there and the pass would show nothing.
  ASSERT_TRUE(fw::FolderItem(unusable.Documents()).IsFolder());
  const std::string& home = unusable.home;
  // The order matters: the first pass runs with the documents folder in place and removes it at
  // its end, so the second one has just the home folder left.
  for (const std::string& expected : {home + "/Documents", home}) {
    SCOPED_TRACE(expected);
    world().Services().QueueDialogAnswer("Cancel");
    wndReport::Instance()->SaveAndShowReport(doc, "Panel");
    const auto dialogs = world().Entries("save-file");
    ASSERT_FALSE(dialogs.empty());
    // The entries of earlier passes remain in the list, so the latest dialog is the last one.
    const std::vector<std::string>& details = dialogs.back().details;
    EXPECT_NE(std::find(details.begin(), details.end(), "folder: " + expected), details.end());
    if (expected != home) {
      ASSERT_TRUE(fw::FolderItem(home + "/Documents").DeleteTree());
    }
  }
}

// A name typed without ".xml" is saved with it, which the open dialog of
// View Report lists, also a name with a dot or an extension of its own.
TEST_F(SaveReportTest, ANameTypedWithoutAnExtensionIsSavedAsXml) {
  // A name keeps its ending only if that is already ".xml". "notes.txt" and "v2.1" both get it
  // added, so the part after a dot is not taken for a finished extension.
  const struct {
    const char* typed;
    const char* saved;
  } cases[] = {{"bare", "bare.xml"}, {"run.xml", "run.xml"}, {"notes.txt", "notes.txt.xml"}, {"v2.1", "v2.1.xml"}};
  for (const auto& c : cases) {
    world().Services().QueueDialogAnswer(world().Folder() + "/" + c.typed);
    wndReport::Instance()->SaveAndShowReport(doc, "Panel");
    const std::optional<std::string> written = fw::ReadFile(world().Folder() + "/" + c.saved);
    ASSERT_TRUE(written) << c.typed;
    EXPECT_EQ(*written, doc->ToString()) << c.typed;
  }
  // The name as typed must not be left behind as a second file next to "bare.xml".
  EXPECT_FALSE(fw::FolderItem(world().Folder() + "/bare").Exists());
}

TEST_F(SaveReportTest, ACancelledDialogWritesNothingButTheReportIsBuiltAndShared) {
  // Turns on what SetUp had switched off; "firstRun" is already false there, so both conditions
  // for sharing hold.
  globals::gNewPrefs->SetValue("shareInformation", true);
  world().Services().QueueDialogAnswer("Cancel");
  std::shared_ptr<wndReport> w = wndReport::Instance();
  w->SaveAndShowReport(doc, "Panel");
  EXPECT_FALSE(fw::FolderItem(world().Folder() + "/Panel.xml").Exists());
  // The same two entries as after a successful save: cancelling affects the file and nothing else.
  EXPECT_EQ(w->calls, (std::vector<std::string>{"SaveAndShowReport Panel", "FillAll 11111111"}));
  // The diagnostic record "PXR" holds the result document.
  const std::optional<fw::FolderItem> record = ShareInfo::FindXML();
  ASSERT_TRUE(record);
  EXPECT_EQ(record->Name(), "PXR.xml");
  const std::optional<std::string> text = fw::ReadFile(record->Path());
  ASSERT_TRUE(text);
  // Found in the text of the record, so the result itself is inside it and not merely a reference
  // to it.
  EXPECT_NE(text->find("<DisplayName>Panel</DisplayName>"), std::string::npos);
  // The upload runs in the background. Counting the requests before it has ended could find none.
  WaitForUploads();
  EXPECT_EQ(server.Requests().size(), 1u) << "and sent";
  EXPECT_TRUE(world().TakeMessages().empty());
}

TEST_F(SaveReportTest, AFailedSaveIsToldAndTheReportStillComes) {
  // A folder cannot be replaced by the file.
  const fw::FolderItem folder(world().Folder() + "/taken.xml");
  // Makes the save fail through the kind of thing found at the target, which works without
  // changing access rights.
  ASSERT_TRUE(folder.CreateFolder());
  world().Services().QueueDialogAnswer(folder.Path());
  std::shared_ptr<wndReport> w = wndReport::Instance();
  w->SaveAndShowReport(doc, "Panel");
  const std::vector<std::string> messages = world().TakeMessages();
  ASSERT_EQ(messages.size(), 1u);
  // rfind with position 0 tests how the message begins, so the cause that follows may vary.
  EXPECT_EQ(messages[0].rfind("The results could not be saved.", 0), 0u) << messages[0];
  // The failed save must leave what stood at the target untouched.
  EXPECT_TRUE(folder.IsFolder());
  EXPECT_EQ(w->calls, (std::vector<std::string>{"SaveAndShowReport Panel", "FillAll 11111111"}));
}


TEST_F(SaveReportTest, TheSuggestedNameIsAFileNameThatIsNeitherHiddenNorEmpty) {
  // Separators and control characters are dropped, leading dots are removed so that the file is
  // not hidden, and a name with nothing left becomes "Report". For "..", for example, both dots go
  // and "Report.xml" remains.
  const struct {
    const char* display;
    const char* file;
  } cases[] = {{"Monitor/A", "MonitorA.xml"}, {".hidden", "hidden.xml"}, {"..", "Report.xml"},
               {"", "Report.xml"},            {"A\tB\x01", "AB.xml"},   {"Studio Left", "Studio Left.xml"}};
  for (const auto& c : cases) EXPECT_EQ(wndReport::ReportFileName(c.display), c.file) << c.display;
  // The length is given because the constructor without it would stop at the NUL and produce just
  // "X".
  std::string withNul("X\0Y", 3);
  EXPECT_EQ(wndReport::ReportFileName(withNul), "XY.xml");
}

TEST_F(SaveReportTest, SharingNeedsConsentAfterTheFirstRun) {
  globals::gNewPrefs->SetValue("shareInformation", true);
  // The consent alone is set to yes here, so the absence of a record can come only from the first
  // run still being open.
  globals::gNewPrefs->SetValue("firstRun", true);
  world().Services().QueueDialogAnswer("Cancel");
  wndReport::Instance()->SaveAndShowReport(doc, "Panel");
  EXPECT_FALSE(ShareInfo::FindXML()) << "no record before the first run is over";
}

// The record goes to the report service of the deployment's settings, only
// with the user's consent.
TEST_F(SaveReportTest, TheSharedRecordIsSentOnceToTheReportServiceOnlyWithConsent) {
  const fw::FolderItem record(world().sandbox().ConfigFolder() + "/Morvaleen/Tavrel X2/ShareInfo/PXR.xml");
  // The sending case has to stay last. Requests add up on the server and the record file remains
  // on disk, so a case after it that expects 0 posts would fail.
  const struct {
    bool share, firstRun;
    size_t posts;
  } cases[] = {{false, false, 0}, {true, true, 0}, {true, false, 1}};
  for (const auto& c : cases) {
    globals::gNewPrefs->SetValue("shareInformation", c.share);
    globals::gNewPrefs->SetValue("firstRun", c.firstRun);
    world().Services().QueueDialogAnswer("Cancel");
    wndReport::Instance()->SaveAndShowReport(doc, "Panel");
    // Waited for in the cases without consent as well, so that a count of 0 means nothing was sent
    // and not that it was counted too early.
    WaitForUploads();
    const std::vector<online_test::RecordedRequest> requests = server.Requests();
    ASSERT_EQ(requests.size(), c.posts) << c.share << c.firstRun;
    EXPECT_EQ(record.Exists(), c.posts > 0) << c.share << c.firstRun;
    // There is no request to look at in these cases, and requests[0] would reach past the end.
    if (c.posts == 0) continue;
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].target, "/shareinfo/");
    EXPECT_NE(fw::ReadFile(record.Path()).value_or("").find("<DisplayName>Panel</DisplayName>"), std::string::npos);
  }
  EXPECT_TRUE(world().TakeMessages().empty());
}

TEST_F(SaveReportTest, AMalformedEarlierResultLeavesTheReportAsItWas) {
  std::shared_ptr<wndReport> w = wndReport::Instance();
  // A known document is put in place first; the pointer comparisons below then tell whether a
  // failed load replaced it.
  w->SetDocument(doc);
  const std::string path = world().Folder() + "/bad.xml";
  // Cut off in the middle of an element, as a file would be that was not written to its end.
  fw::WriteFileAtomically(path, "<PXR><Version>2</Version><DisplayName>Half");
  EXPECT_THROW(
      {
        try {
          w->LoadFromXML(fw::FolderItem(path));
        } catch (const fw::XMLException& e) {
          // The message has to name the file, so that the user can tell which result could not be
          // read.
          EXPECT_NE(std::string(e.what()).find("bad.xml"), std::string::npos) << e.what();
          // Passed on after the look at its text, because EXPECT_THROW needs the exception to
          // leave the block.
          throw;
        }
      },
      fw::XMLException);
  EXPECT_EQ(w->document(), doc);
  // A missing file is a different failure from a malformed one and has its own exception type; the
  // held document must survive both.
  EXPECT_THROW(w->LoadFromXML(fw::FolderItem(world().Folder() + "/missing.xml")), fw::IOException);
  EXPECT_EQ(w->document(), doc);
}

TEST_F(SaveReportTest, AnEarlierResultLargerThanAResultCanBeIsRefusedUnread) {
  std::shared_ptr<wndReport> w = wndReport::Instance();
  w->SetDocument(doc);
  const std::string head = "<PXR><Version>2</Version><DisplayName>Big</DisplayName></PXR>";
  const std::string path = world().Folder() + "/big.xml";
  // The limit itself is still accepted and one byte more is refused, which pins the comparison to
  // the exact boundary.
  for (size_t size : {wndReport::kMaxResultFileBytes, wndReport::kMaxResultFileBytes + 1}) {
    // Filled up with spaces after the root element, which XML permits there, so both files are
    // well-formed and the size is the only reason for a refusal.
    fw::WriteFileAtomically(path, head + std::string(size - head.size(), ' '));
    if (size == wndReport::kMaxResultFileBytes) {
      w->LoadFromXML(fw::FolderItem(path));
      EXPECT_NE(w->document(), doc);
      // The accepted load has replaced the document. It is put back so that the next pass can see
      // whether the refused file left it alone.
      w->SetDocument(doc);
    } else {
      EXPECT_THROW(w->LoadFromXML(fw::FolderItem(path)), fw::IOException);
      EXPECT_EQ(w->document(), doc);
    }
  }
}

TEST_F(SaveReportTest, AnEarlierResultIsReadAsBytesInTheEncodingItDeclares) {
  std::shared_ptr<wndReport> w = wndReport::Instance();
  // The same word in ISO-8859-1, where the last letter is the byte E9, and twice in UTF-8, where
  // it is C3 A9. The last case has no declaration, for which XML's default is UTF-8.
  const struct {
    std::string bytes;
  } cases[] = {{"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><PXR><DisplayName>Caf\xE9</DisplayName></PXR>"},
               {"<?xml version=\"1.0\"?><PXR><DisplayName>Caf\xC3\xA9</DisplayName></PXR>"},
               {"<PXR><DisplayName>Caf\xC3\xA9</DisplayName></PXR>"}};
  for (const auto& c : cases) {
    const std::string path = world().Folder() + "/earlier.xml";
    fw::WriteFileAtomically(path, c.bytes);
    w->LoadFromXML(fw::FolderItem(path));
    ASSERT_TRUE(w->document());
    // Whatever the file's encoding was, the document gives its text as UTF-8. An E9 byte taken
    // over unconverted would not match.
    EXPECT_NE(w->document()->ToString().find("Caf\xC3\xA9"), std::string::npos) << c.bytes;
  }
}

// --- exporting the report as rich text ---------------------------------------------------------

TEST_F(SaveReportTest, TheExportAlwaysEndsInRtf) {
  // Capital letters in the ending are accepted and kept, while another extension stays as part of
  // the name and gets ".rtf" after it.
  const struct {
    const char* chosen;
    const char* written;
  } cases[] = {{"report", "report.rtf"}, {"Report.RTF", "Report.RTF"}, {"a.txt", "a.txt.rtf"}, {"b.rtf", "b.rtf"}};
  std::shared_ptr<wndReport> w = wndReport::Instance();
  // Fills the report first, so that the exported text is that of a real document.
  w->SaveAndShowReport(doc, "Panel");
  for (const auto& c : cases) {
    world().Services().QueueDialogAnswer(world().Folder() + "/" + c.chosen);
    w->SaveReports();
    const std::optional<std::string> rtf = fw::ReadFile(world().Folder() + "/" + c.written);
    ASSERT_TRUE(rtf) << c.chosen;
    // Rich text begins with this group, so the check also rules out an empty file or one in
    // another format.
    EXPECT_EQ(rtf->rfind("{\\rtf", 0), 0u);
    EXPECT_EQ(*rtf, w->ft().getDoc().getRTF());
  }
  const auto dialogs = world().Entries("save-file");
  ASSERT_FALSE(dialogs.empty());
  const std::vector<std::string>& details = dialogs.back().details;
  for (const std::string& line :
       {std::string("types: text/rtf (rtf)"), std::string("suggested: QA_Reports.rtf"), std::string("suffix: rtf"),
        "parent: " + w->Title()})
    EXPECT_NE(std::find(details.begin(), details.end(), line), details.end()) << line;
  EXPECT_TRUE(world().TakeMessages().empty());
  // The static helper by itself: "rtf" without a dot is a name and not an ending, so it becomes
  // "rtf.rtf".
  EXPECT_TRUE(wndReport::RTFPath("x.Rtf") == "x.Rtf" && wndReport::RTFPath("rtf") == "rtf.rtf");
}

// The save dialog puts ".rtf" after a name with another extension itself,
// before its own question about replacing a file, so the name it gives is
// the one written and the report asks nothing more.
TEST_F(SaveReportTest, ANameWithAnotherExtensionIsWrittenWithTheSuffixTheDialogAdded) {
  const std::string target = world().Folder() + "/a.txt.rtf";
  // An older file already stands under the final name, so writing it means replacing it.
  fw::WriteFileAtomically(target, "old");
  std::shared_ptr<wndReport> w = wndReport::Instance();
  world().Services().QueueDialogAnswer(world().Folder() + "/a.txt");
  w->SaveReports();
  EXPECT_TRUE(world().TakeMessages().empty());
  // The old text is gone and the full export is in its place.
  EXPECT_EQ(fw::ReadFile(target), std::optional<std::string>(w->ft().getDoc().getRTF()));
  EXPECT_FALSE(fw::FolderItem(world().Folder() + "/a.txt").Exists());
}

// Goes the way a user does, from the menu item through the window's handler to SaveReports, and
// checks the file at the end and not just the log.
TEST_F(SaveReportTest, TheFileMenuItemReachesTheExport) {
  std::shared_ptr<wndReport> w = Shown();
  ASSERT_TRUE(w->HasMenuHandler("FileSaveReport"));
  world().Services().QueueDialogAnswer(world().Folder() + "/menu");
  EXPECT_TRUE(w->HandleMenuItem("FileSaveReport"));
  EXPECT_EQ(w->calls, std::vector<std::string>{"SaveReports"});
  EXPECT_TRUE(fw::FolderItem(world().Folder() + "/menu.rtf").Exists());
}

TEST_F(SaveReportTest, AnUnwritableFolderIsToldAndTheWindowRunsOn) {
  const fw::FolderItem folder(world().Folder() + "/locked");
  ASSERT_TRUE(folder.CreateFolder());
  fw::FolderItem(folder.Path() + "/r.rtf").CreateFolder();  // a folder cannot be replaced by the file
  std::shared_ptr<wndReport> w = Shown();
  world().Services().QueueDialogAnswer(folder.Path() + "/r.rtf");
  w->SaveReports();
  const std::vector<std::string> messages = world().TakeMessages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].rfind("The report could not be exported.\nThe file \"r.rtf\" could not be written", 0), 0u)
      << messages[0];
  EXPECT_FALSE(w->IsClosed());
  // The pointer must be back to the arrow after a failed export too, not just after one that went
  // through.
  EXPECT_EQ(w->Cursor(), fw::MouseCursor::Arrow);
  // A second export on the same window shows that the failure left it usable.
  world().Services().QueueDialogAnswer("Cancel");
  w->SaveReports();
  EXPECT_TRUE(world().TakeMessages().empty()) << "a cancelled export writes nothing";
}

}  // namespace
