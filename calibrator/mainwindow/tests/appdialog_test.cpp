// The classic wizard window in the application shell's world: its opening
// layout, title, action button, keys, link and what its close does.
#include "mainwindow/AppDialog.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "dialogs/InteractiveHelp.h"
#include "dialogs_test/dialog_env.h"
#include "fw/events.h"
#include "fw/fontmetrics.h"
#include "fw/graphics.h"
#include "fw/picture.h"
#include "fw/ui_testing.h"
#include "globals/Globals.h"
#include "globals/Placement.h"
#include "icc_env.h"
#include "mainwindow/ombrixMainWindow.h"
#include "periphery/MenuBarSmallMacDunmor.h"
#include "prefs/Utils.h"
#include "prefs/XmlPreferences.h"
#include "shell_env.h"
#include "softproof/ImportProgress.h"
#include "wizardpages/INF_SoftProofStart.h"

namespace {

class AppDialogTest : public shell_test::ShellTest {
 protected:
  // The font metrics are global, so a test that replaced them must not pass them on. The wizard is
  // looked up and not fetched with Instance(), which would make a new one when none is open, and
  // it is closed while the shell's world still stands.
  void TearDown() override {
    fw::SetFontMetrics(nullptr);
    if (auto open = fw::detail::FindOpenWindow(typeid(AppDialog))) open->Close();
    ShellTest::TearDown();
  }
};

// Pins the opening geometry. The Next button ends at 975, 10 short of the window's width, and the
// Back button ends at 861, 14 before Next begins. The page panel is wider than the window, 999
// against 985.
TEST_F(AppDialogTest, OpensHiddenOnPage54WithItsLayout) {
  std::shared_ptr<AppDialog> wizard = AppDialog::Instance();
  EXPECT_FALSE(wizard->Visible());
  EXPECT_EQ(wizard->Width(), 985);
  EXPECT_EQ(wizard->Height(), 677);
  EXPECT_EQ(wizard->PagePanel1().Bounds(), (fw::Rect{0, 0, 999, 677}));
  EXPECT_EQ(wizard->BackButton().Bounds(), (fw::Rect{761, 638, 100, 22}));
  EXPECT_EQ(wizard->NextButton().Bounds(), (fw::Rect{875, 638, 100, 22}));
  // At 570/641, 280 wide: page 54 hides the Back button.
  EXPECT_FALSE(wizard->BackButton().Visible());
  EXPECT_EQ(wizard->btn_ClickToLearn().Bounds(), (fw::Rect{570, 641, 280, 40}));
  EXPECT_EQ(wizard->PagePanel1().CurrentIndex(), 54);
  EXPECT_TRUE(wizard->NextButton().Default());
  EXPECT_TRUE(wizard->BackButton().Cancel());
  for (fw::Control* hidden : std::initializer_list<fw::Control*>{
           &wizard->HelpButton(), &wizard->StatusBar1(), &wizard->ActionButton(), &wizard->ShortcutsLabel(),
           &wizard->ShortcutsCombo(), &wizard->txtInteractiveHelp(), &wizard->DockHelpButton(),
           &wizard->HelpViewer()}) {
    EXPECT_FALSE(hidden->Visible()) << hidden->Name();
  }
  EXPECT_TRUE(wizard->btn_ClickToLearn().Visible());
  EXPECT_TRUE(wizard->MenuBarVisible());
  // While the wizard is open, Instance() hands out the same window again.
  EXPECT_EQ(AppDialog::Instance(), wizard);
}

// The right-aligned link's text ends at its designed right edge, clear of
// the soft-proof start page's buttons at the left; where the Back button
// shows, the text ends before it.
TEST_F(AppDialogTest, TheLinksTextStandsClearOfTheButtonsBesideIt) {
  std::shared_ptr<AppDialog> wizard = AppDialog::Instance();
  // The picture is never drawn on; it only supplies a Graphics to measure the text with.
  fw::Picture scratch(1, 1, 32);
  fw::Graphics& g = scratch.GetGraphics();
  g.SetTextFont(wizard->btn_ClickToLearn().TextFont());
  // Cuts the fraction and adds one, so the width is never too small: 200.4 counts as 201.
  const int text = static_cast<int>(g.TextWidth(wizard->btn_ClickToLearn().Text())) + 1;
  const fw::Control& link = wizard->btn_ClickToLearn();

  wizard->PagePanel1().CurrentPage()->WP_Go(55);
  auto* start = dynamic_cast<INF_SoftProofStart*>(wizard->PagePanel1().CurrentPage());
  ASSERT_NE(start, nullptr);
  ASSERT_FALSE(wizard->BackButton().Visible());
  EXPECT_EQ(link.Bounds(), (fw::Rect{570, 641, 280, 40}));
  const fw::Rect instructions = start->InstructionsButton().Bounds();
  ASSERT_TRUE(start->InstructionsButton().Visible());
  // The text is right-aligned, so its left end is the link's right edge, 850 here, less the text's
  // width. The link's own left edge would say nothing about a clash.
  EXPECT_GT(link.Left() + link.Width() - text, instructions.left + instructions.width)
      << "the text starts right of \"" << start->InstructionsButton().Caption() << "\"";

  wizard->PagePanel1().CurrentPage()->WP_Go(12);
  ASSERT_TRUE(wizard->BackButton().Visible());
  // On page 12 the Back button shows, so the link has to end at least kLinkGap before it. The next
  // check makes sure it was not simply cut short to get there.
  EXPECT_LE(link.Left() + link.Width(), wizard->BackButton().Left() - AppDialog::kLinkGap);
  EXPECT_GE(link.Width(), text) << "the whole text still fits";
}

TEST_F(AppDialogTest, ItsHelpButtonsNameTheCurrentPageToTheHelpWhileItIsOpen) {
  std::vector<std::pair<WizardPage*, std::string>> help;
  // The hook is static and holds a reference to the local list, so it has to be reset before the
  // test returns.
  InteractiveHelp::onControlHelp = [&](WizardPage* page, const std::string& name, bool) { help.emplace_back(page, name); };
  std::shared_ptr<AppDialog> wizard = AppDialog::Instance();
  wizard->Show();
  fw::testing::ProcessEvents();
  // The first move goes to a bare spot, so the second one enters the button from outside. One
  // entry in total shows that the bare spot reported nothing.
  fw::testing::MoveMouse(*wizard, 10, 10);
  fw::testing::MoveMouse(*wizard, wizard->NextButton().Left() + 5, wizard->NextButton().Top() + 5);
  ASSERT_EQ(help.size(), 1u);
  EXPECT_EQ(help[0].first, wizard->PagePanel1().CurrentPage());
  EXPECT_EQ(help[0].second, "NextButton");
  wizard->Close();
  fw::testing::ProcessEvents();
  // Without a wizard window nothing answers for a page, and none is made.
  EXPECT_FALSE(static_cast<bool>(InteractiveHelp::currentWizardPage));
  EXPECT_FALSE(app_.AppDialogExists);
  InteractiveHelp::onControlHelp = nullptr;
}

// The right edge stays at 861 in every case: 756 + 105 for French, 761 + 100 for the others. The
// Next button must not move at all.
TEST_F(AppDialogTest, OnlyAFrenchInterfaceWidensTheBackButtonToTheLeft) {
  struct Case {
    const char* language;
    fw::Rect back;
  };
  // The texts give only three upper-case letters as a language code.
  for (const Case& c : {Case{"FRA", {756, 638, 105, 22}}, Case{"DEU", {761, 638, 100, 22}},
                        Case{"ENU", {761, 638, 100, 22}}}) {
    // The first argument is "fr" in all three rounds, so it is the kLanguage text that decides the
    // width.
    UseTranslations("fr", {{"QVN_21_Strings.kLanguage", c.language}});
    std::shared_ptr<AppDialog> wizard = AppDialog::Instance();
    EXPECT_EQ(wizard->BackButton().Bounds(), c.back) << c.language;
    EXPECT_EQ(wizard->NextButton().Bounds(), (fw::Rect{875, 638, 100, 22})) << c.language;
    // Closed in each round, because Instance() would otherwise return the window already laid out
    // for the previous language.
    wizard->Close();
  }
}

TEST_F(AppDialogTest, TheTitleNamesTheProgramAndItsVersion) {
  // "TavrelX" turns into "Tavrel X2 " with a space of its own, which gives two spaces before the
  // version; the second name is used as given and gets one.
  EXPECT_EQ(AppDialog::TitleFor("TavrelX", "2.1"), "Tavrel X2  2.1");
  EXPECT_EQ(AppDialog::TitleFor("Tavrel X2", "2.1"), "Tavrel X2 2.1");
  EXPECT_EQ(AppDialog::Instance()->Title(),
            AppDialog::TitleFor(Utils::GetApplicationName(false), Utils::GetApplicationVersion()));
}

// Every text measures the same.
class OneWidth : public fw::FontMetrics {
 public:
  // The fixed width lets a test choose the measured caption width exactly, whatever the text and
  // font.
  explicit OneWidth(double width) : width_(width) {}
  double TextWidth(const std::string&, const fw::Font&) override { return width_; }
  double Ascent(const fw::Font&) override { return 10; }
  double LineHeight(const fw::Font&) override { return 14; }

 private:
  double width_;
};

TEST_F(AppDialogTest, TheActionButtonGrowsToItsCaptionKeepingItsRightEdge) {
  std::shared_ptr<AppDialog> wizard = AppDialog::Instance();
  const std::pair<double, int> cases[] = {{90, 100}, {90.5, 110}, {110.5, 130}};
  for (const auto& [measured, width] : cases) {
    fw::SetFontMetrics(std::make_shared<OneWidth>(measured));
    // Set anew in each round, since the fitting changes the bounds. The right edge to keep is 1318
    // + 100 = 1418, so a button 130 wide starts at 1288.
    wizard->ActionButton().SetBounds(fw::Rect{1318, 836, 100, 22});
    wizard->FitActionButton();
    EXPECT_EQ(wizard->ActionButton().Width(), width) << measured;
    EXPECT_EQ(wizard->ActionButton().Left() + wizard->ActionButton().Width(), 1418) << measured;
  }
}

// Return belongs to Next, the default button, and Escape to Back, the cancel button. Hidden,
// neither may react, so the page stays 54; with Next visible again, Return leads to 12.
TEST_F(AppDialogTest, ReturnAndEscapePushOnlyVisibleButtons) {
  std::shared_ptr<AppDialog> wizard = AppDialog::Instance();
  wizard->Show();
  wizard->NextButton().SetVisible(false);
  wizard->BackButton().SetVisible(false);
  // False means that the key was not used up, which a caller needs to know to pass it on.
  EXPECT_FALSE(Globals::ProcessKeyDown(*wizard, "\r"));
  EXPECT_EQ(wizard->PagePanel1().CurrentIndex(), 54);
  fw::testing::PressKey(*wizard, "\r");
  EXPECT_EQ(wizard->PagePanel1().CurrentIndex(), 54);
  fw::testing::PressKey(*wizard, "\x1b");
  EXPECT_EQ(wizard->PagePanel1().CurrentIndex(), 54);
  wizard->NextButton().SetVisible(true);
  fw::testing::PressKey(*wizard, "\r");
  EXPECT_EQ(wizard->PagePanel1().CurrentIndex(), 12);
  // An ordinary letter pushes nothing, even with the Next button visible.
  fw::testing::PressKey(*wizard, "a");
  EXPECT_EQ(wizard->PagePanel1().CurrentIndex(), 12);
}

TEST_F(AppDialogTest, TheLinkLightsUpAndOpensTheHelpAddress) {
  std::shared_ptr<AppDialog> wizard = AppDialog::Instance();
  wizard->Show();
  // The handlers are called directly, so the colour and cursor are tested without depending on
  // where the link lies.
  wizard->btn_ClickToLearn().onMouseEnter();
  EXPECT_EQ(wizard->Cursor(), fw::MouseCursor::FingerPointer);
  EXPECT_EQ(wizard->btn_ClickToLearn().TextColor(), AppDialog::kLinkHover);
  wizard->btn_ClickToLearn().onMouseExit();
  EXPECT_EQ(wizard->Cursor(), fw::MouseCursor::Standard);
  EXPECT_EQ(wizard->btn_ClickToLearn().TextColor(), (fw::Color{0, 0, 0}));
  fw::testing::Click(wizard->btn_ClickToLearn());
  EXPECT_EQ(Entries("url"), std::vector<std::string>{AppDialog::HelpAddress()});
  EXPECT_NE(AppDialog::HelpAddress().find("-section-corvasync"), std::string::npos);
}

// The address is built from a translated text, so a translation can turn it into something other
// than a web address. Such a click has to be dropped without opening anything.
TEST_F(AppDialogTest, AHelpAddressThatIsNoWebAddressOpensNothing) {
  UseTranslations("de", {{"Vask3_10_Strings.IDS_URL_HelpX2", "file:///etc/passwd"}});
  std::shared_ptr<AppDialog> wizard = AppDialog::Instance();
  wizard->Show();
  // Shows first that the replaced text really is in use; otherwise the empty list below would
  // prove nothing about this address.
  ASSERT_EQ(AppDialog::HelpAddress(), "file:///etc/passwd-section-corvasync");
  fw::testing::Click(wizard->btn_ClickToLearn());
  EXPECT_TRUE(Entries("url").empty());
}

TEST_F(AppDialogTest, AMoveStartsOneWatcherAndClosingDropsIt) {
  std::shared_ptr<AppDialog> wizard = AppDialog::Instance();
  wizard->Show();
  // While gPositioning is set, the program itself is moving the window, and no watcher may start.
  // The same move with the flag off must start one.
  Utils::gPositioning = true;
  wizard->SetLeft(wizard->Left() + 30);
  Utils::gPositioning = false;
  EXPECT_EQ(wizard->fWindowMovedTimer, nullptr);
  wizard->SetLeft(wizard->Left() + 30);
  ASSERT_NE(wizard->fWindowMovedTimer, nullptr);
  WindowMovedTimer* first = wizard->fWindowMovedTimer.get();
  wizard->SetLeft(wizard->Left() + 30);
  // Later moves of the same drag reuse the running timer. The raw pointer is only compared, never
  // followed.
  EXPECT_EQ(wizard->fWindowMovedTimer.get(), first);
  wizard->Close();
  // Gives a timer left running the time to fire after the close; the local pointer still keeps the
  // window object alive meanwhile.
  RunFor(120);
  EXPECT_FALSE(app_.AppDialogExists);
}

TEST_F(AppDialogTest, OnPage12TheWindowStaysWhereItWasDropped) {
  std::shared_ptr<AppDialog> wizard = AppDialog::Instance();
  wizard->Show();
  wizard->PagePanel1().CurrentPage()->WP_Next();
  ASSERT_EQ(wizard->PagePanel1().CurrentIndex(), 12);
  wizard->SetLeft(1950);
  // Read back from the window and not taken as 1950, so the test asks only that the watcher's end
  // does not move it.
  const int left = wizard->Left();
  RunFor(120);
  EXPECT_EQ(wizard->fWindowMovedTimer, nullptr);
  EXPECT_EQ(wizard->Left(), left);
}

// The watcher must wait for the mouse button: with it held, the window stays at 1950 for 120 ms,
// and only after the release is it centred on the display of gGamma.
TEST_F(AppDialogTest, OnTheSensorPageADragEndsCentredOnTheDisplay) {
  std::shared_ptr<AppDialog> wizard = AppDialog::Instance();
  wizard->Show();
  wizard->PagePanel1().CurrentPage()->WP_Go(1);
  services_->mouseDown = true;
  wizard->SetLeft(1950);
  RunFor(120);
  EXPECT_EQ(wizard->Left(), 1950);  // the button is still down
  services_->mouseDown = false;
  RunFor(50);
  int64_t top, left, width, height, depth;
  Globals::gGamma.GetMonitorBounds(top, left, width, height, depth);
  const fw::Rect b = wizard->Bounds();
  // A tolerance of 1, since the halves are whole-number divisions: a width of 985 gives 492.
  EXPECT_NEAR(b.left + b.width / 2, left + width / 2, 1);
  EXPECT_EQ(wizard->fWindowMovedTimer, nullptr);
}

// Entry `i` of 256 of a table, as a fraction.
float At(const std::vector<float>& table, size_t i) { return table.at(i * table.size() / 256); }

// Follows the whole hand-over: choosing matching hides the newer window and opens the wizard on
// page 49, and closing the wizard brings the newer window back with each display's profile tables
// loaded again.
TEST_F(AppDialogTest, TheNewerWindowHandsMatchingOverAndGetsItBackWithTheProfilesTables) {
  // Each display's profile holds a table of gamma 2 (entry 128 about 0.25).
  for (uint32_t id : {dialogs_test::kMainDisplay, dialogs_test::kSecondDisplay}) {
    icc_test::Install(icc_test::DisplayProfile({{"vcgt", icc_test::VcgtFormula(2.0, 0.0, 1.0)}}), id,
                      "Display" + std::to_string(id) + ".icc");
  }
  ASSERT_TRUE(app_.Startup_MainWindow());
  ombrixMainWindow& newer = *app_.fMainWindow;
  newer.Show();
  newer.bypassLUTsReset = true;
  newer.stepTo(1);
  // The Next button is off during the slide, so the press below counts only once the slide has
  // ended; the extra 100 ms leave room for that.
  RunFor(ombrixMainWindow::kSlideMilliseconds + 100);
  auto& tiles = newer.workflowStage->workflowSelector();
  tiles.SetSelectedItem(tiles.ItemAt(1));
  newer.nextButton().Press();

  std::shared_ptr<AppDialog> wizard = AppDialog::Instance();
  EXPECT_TRUE(wizard->Visible());
  EXPECT_EQ(wizard->PagePanel1().CurrentIndex(), 49);
  EXPECT_FALSE(newer.Visible());
  EXPECT_TRUE(app_.AppDialogExists);
  EXPECT_EQ(app_.mMainAppWindow, wizard.get());

  // Matching left linear tables loaded.
  for (plugins::Lumtra d = Globals::gGammaTracker.GetFirstGammaObject(); !d.IsNil();
       d = Globals::gGammaTracker.GetNextGammaObject(d)) {
    // Linear tables would give about 0.5 at entry 128, well away from the 0.25 of the profile, so
    // the check after the close can tell whether the tables were reloaded.
    d.SetLinear();
  }
  wizard->Close();
  fw::testing::ProcessEvents();
  for (uint32_t id : {dialogs_test::kMainDisplay, dialogs_test::kSecondDisplay}) {
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(At(icc_test::Loaded(id, c), 128), 0.25, 0.01) << id << " " << c;
  }
  EXPECT_FALSE(app_.AppDialogExists);
  EXPECT_EQ(app_.mMainAppWindow, nullptr);
  EXPECT_TRUE(newer.Visible());
  // Destroys the window that newer refers to, so nothing may use that reference after this line.
  app_.fMainWindow.reset();
}

// A window standing in for the soft-proof window.
class SoftProofWindow : public fw::Window, public softproof::ImportProgress {
 public:
  // This and the progress methods below do nothing, as the test watches only whether the window
  // closes.
  void SetPreviewVisibility(bool, bool) override {}
  void ProgressSetMax(int64_t, int64_t, int64_t) override {}
  void ProgressShow() override {}
  bool ProgressIncrementBy(int64_t) override { return true; }
  void ProgressHide() override {}
  bool closed = false;

 protected:
  // Records a real close, which the test could not tell from the application merely dropping its
  // pointer.
  void Event_Closing() override { closed = true; }
};

TEST_F(AppDialogTest, ComingForwardClosesASoftProofWindowStillOpen) {
  std::shared_ptr<SoftProofWindow> proof = fw::NewWindow<SoftProofWindow>();
  proof->Show();
  // The application gets a plain pointer, while the local shared one keeps the object alive, so
  // its closed flag can be read after the close.
  app_.fSoftProofDialog = proof.get();
  std::shared_ptr<AppDialog> wizard = AppDialog::Instance();
  wizard->Show();
  fw::testing::ProcessEvents();
  ASSERT_TRUE(wizard->Active());
  EXPECT_TRUE(proof->closed);
  EXPECT_EQ(app_.fSoftProofDialog, nullptr);

  // None open: the next activation changes nothing.
  fw::testing::Deactivate(*wizard);
  // A window that is already active would not be activated again, hence the Deactivate before it.
  wizard->Show();
  fw::testing::ProcessEvents();
  EXPECT_EQ(app_.fSoftProofDialog, nullptr);
  EXPECT_TRUE(wizard->Visible());
}

TEST_F(AppDialogTest, FullCalibrationFromTheGoMenuStartsTheWalkOverOnItsFirstPage) {
  // Two displays are attached; the program mode picks the first page: the
  // choice of the display, or with mode 0 the sensor placement.
  struct Case {
    int64_t programMode;
    int64_t page;
  };
  // The expected pages hold for two displays, so a different setup stops the test here.
  ASSERT_EQ(Globals::gGammaTracker.GetCount(), 2);
  for (const Case& c : {Case{2, 53}, Case{1, 53}, Case{7, 53}, Case{0, 1}}) {
    Globals::gNewPrefs->SetValue("programMode", std::to_string(c.programMode), true);
    // Cleared in each round, so the true value checked later can only come from the command of
    // that round.
    Globals::gFullCalibration = false;
    std::shared_ptr<AppDialog> wizard = AppDialog::Instance();
    wizard->SetMenuBar(MenuBarSmallMacDunmor());
    wizard->Show();
    fw::testing::ProcessEvents();
    ASSERT_EQ(wizard->PagePanel1().CurrentIndex(), 54);
    EXPECT_TRUE(fw::testing::ChooseMenuItem(*wizard, "MenuItemGoFullCalibration")) << c.programMode;
    EXPECT_TRUE(Globals::gFullCalibration) << c.programMode;
    EXPECT_EQ(wizard->PagePanel1().CurrentIndex(), c.page) << c.programMode;
    EXPECT_EQ(WizardSheet::mTrack, 0) << c.programMode;
    // Back returns to the page the command was chosen on.
    EXPECT_EQ(wizard->PagePanel1().ReturnStack(), std::vector<int64_t>{54}) << c.programMode;
    wizard->Close();
    fw::testing::ProcessEvents();
    // The return stack and the track belong to the class WizardSheet and not to one window, so
    // closing the wizard does not stand in for clearing the stack before the next round.
    WizardSheet::ClearReturn();
  }
  Globals::gFullCalibration = false;
}

// Chosen on the matching page, a full calibration is no matching: the page
// announces no brightness measurement, and the walk goes on in the normal
// track from the sensor placement.
TEST_F(AppDialogTest, FullCalibrationChosenOnTheMatchingPageLeavesTheMatching) {
  Globals::gNewPrefs->SetValue("programMode", "0", true);
  // The notice has to be allowed, or its absence at the end would be due to the preference and not
  // to leaving the page.
  Globals::gNewPrefs->SetValue("dontShowAgain_CorvasyncMeasureLuminance", false);
  std::shared_ptr<AppDialog> wizard = AppDialog::Instance();
  wizard->SetMenuBar(MenuBarSmallMacDunmor());
  wizard->Show();
  fw::testing::ProcessEvents();
  wizard->PagePanel1().CurrentPage()->WP_Go(49);
  // Page 49 puts the walk in track 1, so the 0 after the command shows a real change.
  ASSERT_EQ(WizardSheet::mTrack, 1);
  EXPECT_TRUE(fw::testing::ChooseMenuItem(*wizard, "MenuItemGoFullCalibration"));
  EXPECT_EQ(wizard->PagePanel1().CurrentIndex(), 1);
  EXPECT_EQ(WizardSheet::mTrack, 0);
  EXPECT_TRUE(Globals::gFullCalibration);
  // The notice would come 250 ms after the page was left.
  fw::AllowEventsFor(30);
  fw::testing::ProcessEvents();
  EXPECT_TRUE(fw::testing::TakeModalErrors().empty()) << "no notice";
  // Asks for the page after the sensor placement, which shows that the walk ahead has changed and
  // not just the page on view.
  EXPECT_EQ(wizard->PagePanel1().NextPage(1), 2) << "the profile of the full calibration is named next";
  wizard->Close();
  fw::testing::ProcessEvents();
  WizardSheet::ClearReturn();
  Globals::gFullCalibration = false;
}

}  // namespace
