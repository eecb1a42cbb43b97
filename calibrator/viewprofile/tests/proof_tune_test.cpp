// The proof/tune panel and the save-tuning sheet offscreen on the driven
// clock, through the real event path: the tabs slide past each other with
// the cubic ease-out and lock the tab bar meanwhile, the calibrated switch
// swaps the display between the tuned and the identity table, a profile
// that cannot be proofed locks the switch until one that can comes, and the
// sheet answers exactly once.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "fw/picture.h"
#include "fw/ui_testing.h"
#include "globals/Globals.h"
#include "icc_env.h"
#include "main_window_env.h"
#include "mainwindow/TavrelUI_Strings.h"
#include "softproof/ProfileTests.h"
#include "toolkit/modal.h"
#include "toolkit/window.h"
#include "viewprofile/modalSaveTavrelTune.h"
#include "viewprofile/viewProfileProofTuneParent.h"

namespace {

namespace S = TavrelUI::Strings;
using Panel = viewProfileProofTuneParent;
using Model = viewProfileTuneModel;
// Duration of a tab slide in milliseconds; the tests move the driven clock by parts and multiples
// of it.
constexpr int64_t kSlide = 500;

// A host window with one panel on the display being worked on, whose
// profile the calibration library saved (one of this program's).
class ProofTuneTabs : public main_window_test::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    display = Globals::gGamma;
    id = display.GetMonitorHandle();
    // A gamma-2 table in a profile of this program ("QRPt" and the maker's
    // copyright), so that it can be proofed and tuned.
    std::vector<uint8_t> copyright = {'t', 'e', 'x', 't', 0, 0, 0, 0};
    for (char c : std::string("Copyright Morvaleen")) copyright.push_back(static_cast<uint8_t>(c));
    // The text of this tag type ends with a zero byte, after the four type characters, the four
    // reserved zeros and the characters themselves.
    copyright.push_back(0);
    icc_test::Install(icc_test::DisplayProfile({{"vcgt", icc_test::VcgtFormula(2.0, 0.0, 1.0)},
                                                {"QRPt", std::vector<uint8_t>(12, 0)},
                                                {"cprt", copyright}}),
                      id, "Tuned.icc");
    host = fw::NewWindow<TavrelUI::OmbrixWindow>();
    host->SetWidth(Panel::kWidth);
    host->SetHeight(Panel::kHeight);
    host->Show();
    auto made = std::make_unique<Panel>();
    panel = made.get();
    fw::EmbedWithin(std::move(made), *host, "panel", 0, 0, Panel::kWidth, Panel::kHeight);
    fw::testing::ProcessEvents();
    // The profile is installed by now, so the panel finds one that it can proof and tune as soon
    // as it gets the display.
    panel->SetGammaObject(display);
    panel->Update();
    // As the stage does each time it is shown.
    panel->SetIsCalibrated(true);
    ASSERT_TRUE(softproof::IsTavrelProofableProfile(display));
    ASSERT_TRUE(softproof::IsTavrelTuneableProfile(display));
    // Connected last, so that the changes made during the setup don't count and each test starts
    // from zero.
    panel->onChanged = [this] { ++changed; };
  }
  void TearDown() override {
    host->Close();
    fw::testing::ProcessEvents();
    MainWindowTest::TearDown();
  }
  // A click on a tab of the two-item bar, as a person makes it.
  void ClickTab(int index) {
    // Aims at the middle of a tab: a quarter of the bar's width, plus half of it for the second
    // tab. A bar 400 wide is clicked at 100 or 300.
    TavrelUI::OmbrixTabBar& bar = panel->tabBar();
    fw::testing::MouseMoveTo(bar, bar.Width() / 4 + index * bar.Width() / 2, bar.Height() / 2);
    fw::testing::Click(bar, bar.Width() / 4 + index * bar.Width() / 2, bar.Height() / 2);
    fw::testing::ProcessEvents();
  }
  void ClickSwitch() {
    fw::testing::Click(panel->calibratedSwitch());
    fw::testing::ProcessEvents();
  }
  // Reads one entry of the table now loaded for the display, on a scale from 0 to 1, so tests see
  // what the display got and not what the panel believes.
  double Entry(int i) { return icc_test::Loaded(id, 0).at(i); }

  plugins::Lumtra display;
  uint32_t id = 0;
  std::shared_ptr<TavrelUI::OmbrixWindow> host;
  Panel* panel = nullptr;
  int changed = 0;
};

TEST_F(ProofTuneTabs, TheTopRowAsCreated) {
  // The switch's caption is a control heading, bold, beside the switch.
  EXPECT_EQ(panel->calibratedLabel().Text(), S::ProfileView::ProofTune::CalibratedLabel());
  EXPECT_EQ(panel->calibratedLabel().FontSize(), 13);
  EXPECT_TRUE(panel->calibratedLabel().Bold());
  // Tab moves the keyboard past the tab bar.
  EXPECT_FALSE(panel->tabBar().AllowFocus());
}

TEST_F(ProofTuneTabs, TheTuneTabSlidesInWithCubicEaseOutAndBack) {
  EXPECT_EQ(panel->currentContainer(), &panel->proofTab());
  EXPECT_EQ(panel->proofTab().Left(), 17);
  // The waiting tab lies outside on the right, while the leaving one ends at -465, its own width
  // beyond the left edge.
  EXPECT_EQ(panel->tuneTab().Left(), 502);
  EXPECT_EQ(panel->proofTab().Top(), 58);

  ClickTab(1);
  EXPECT_EQ(panel->currentContainer(), &panel->tuneTab());
  EXPECT_FALSE(panel->tabBar().Enabled()) << "locked while sliding";
  RunFor(kSlide / 2);
  // A linear slide would be at 17 - 241 = -224 by now. The cubic ease-out has covered 1 - 0.5^3 =
  // 0.875 of the way, which is near -404.
  EXPECT_LT(panel->proofTab().Left(), 17 + (-465 - 17) * 0.5) << "ahead of a linear slide";
  RunFor(kSlide);
  EXPECT_EQ(panel->proofTab().Left(), -465);
  EXPECT_EQ(panel->tuneTab().Left(), 17);
  EXPECT_TRUE(panel->tabBar().Enabled());
  EXPECT_TRUE(panel->proofTab().Visible()) << "never hidden, only outside";

  ClickTab(0);
  RunFor(kSlide + 100);
  EXPECT_EQ(panel->tuneTab().Left(), Panel::kWidth);
  EXPECT_EQ(panel->proofTab().Left(), 17);
  EXPECT_EQ(panel->tabBar().SelectedItem(), panel->tabBar().ItemAt(0));
}

TEST_F(ProofTuneTabs, TheSlideHalfwayFollowsTheCurveWithinAPoint) {
  ClickTab(1);
  RunFor(kSlide / 2);
  // The kit steps every 17 ms from the click: the last step before 250 ms
  // came at 14 steps.
  const int64_t steps = (kSlide / 2) / graffiti::GraffitiAnimator::kStepMilliseconds;
  // With 14 steps of 17 ms the last one came at 238 ms, so t is 0.476 and eased about 0.856. The
  // proof tab should then stand near 17 - 482 * 0.856, about -395.
  const double t = static_cast<double>(steps * graffiti::GraffitiAnimator::kStepMilliseconds) / kSlide;
  const double eased = 1 - std::pow(1 - t, 3);
  EXPECT_NEAR(panel->proofTab().Left(), std::trunc(17 + (-465 - 17) * eased), 1);
  EXPECT_NEAR(panel->tuneTab().Left(), std::trunc(Panel::kWidth + (17 - Panel::kWidth) * eased), 1);
  EXPECT_TRUE(panel->Sliding());
  RunFor(kSlide);
  EXPECT_FALSE(panel->Sliding());
}

TEST_F(ProofTuneTabs, EveryFrameOfTheSlideKeepsTheContentsInsideTheCardsMargins) {
  // The tab contents rest at 17 from the card's left edge and end 15 short
  // of its right edge; while they slide, nothing of them shows in those
  // margins (the card's own white), though they cross the space between.
  constexpr int kContentLeft = 17, kContentRight = 17 + 465, kTop = 58;
  const int step = static_cast<int>(graffiti::GraffitiAnimator::kStepMilliseconds);
  // Both directions are checked, since each tab leaves through one margin and enters through the
  // other.
  for (int tab : {1, 0}) {
    ClickTab(tab);
    ASSERT_TRUE(panel->Sliding());
    int frames = 0;
    // Moves exactly one animation step per turn, so that each position of the slide is drawn and
    // examined once.
    for (int elapsed = step; panel->Sliding(); elapsed += step) {
      RunFor(step);
      fw::Picture frame = host->BitmapForCaching(host->Width(), host->Height());
      host->DrawInto(frame.GetGraphics(), 0, 0);
      const std::vector<uint8_t> rgb = frame.RGB8Pixels();
      int inMargins = 0, inside = 0;
      // Starts at the top of the tab contents, which keeps the tab bar and the switch above them
      // out of the count.
      for (int y = kTop; y < Panel::kHeight; ++y)
        for (int x = 0; x < Panel::kWidth; ++x) {
          // Pixels lie row by row with three bytes each, so the offset is (y * width + x) * 3.
          const uint8_t* p = &rgb[(static_cast<size_t>(y) * frame.Width() + x) * 3];
          // Any channel darker than 0xF0 counts as drawn content; the white of the card stays
          // above that.
          const bool ink = p[0] < 0xF0 || p[1] < 0xF0 || p[2] < 0xF0;
          if (x < kContentLeft || x >= kContentRight) {
            inMargins += ink;
          } else {
            inside += ink;
          }
        }
      EXPECT_EQ(inMargins, 0) << "tab " << tab << ", " << elapsed << " ms into the slide";
      // Guards against an empty picture, which would pass the check of the margins without showing
      // anything.
      EXPECT_GT(inside, 0) << "the contents show between the margins";
      ++frames;
    }
    // A slide of 500 ms in steps of 17 ms gives about 30 frames, so a loop that ended early would
    // be noticed.
    EXPECT_GT(frames, 20) << "the slide was caught in its frames";
  }
}

TEST_F(ProofTuneTabs, UnderReduceMotionBothEndAtTheNextStep) {
  // Set before the tab is chosen, so that it already applies when the slide begins.
  services->reduceMotion = true;
  panel->tabBar().SetSelectedItem(panel->tabBar().ItemAt(1));
  ASSERT_EQ(panel->currentContainer(), &panel->tuneTab());
  // Just long enough for a single animation step of 17 ms.
  RunFor(20);
  EXPECT_EQ(panel->proofTab().Left(), -465);
  EXPECT_EQ(panel->tuneTab().Left(), 17);
  EXPECT_TRUE(panel->tabBar().Enabled());
}

TEST_F(ProofTuneTabs, AClickDuringTheSlideAndOnTheSelectedTabStartNothing) {
  ClickTab(0);
  EXPECT_FALSE(panel->Sliding()) << "the selected tab";
  EXPECT_EQ(panel->proofTab().Left(), 17);
  ClickTab(1);
  RunFor(100);
  // The bar is locked while the tabs move, so this click is dropped and not kept for later: after
  // the slide the tune tab is still the current one.
  ClickTab(0);
  EXPECT_EQ(panel->currentContainer(), &panel->tuneTab());
  RunFor(kSlide);
  EXPECT_EQ(panel->tuneTab().Left(), 17);
  EXPECT_EQ(panel->proofTab().Left(), -465);
}

TEST_F(ProofTuneTabs, ASlideCutShortEndsAtItsPlacesWhenShownAgain) {
  ClickTab(1);
  RunFor(100);
  host->Hide();
  // Called by hand after the window is hidden, so the panel drops the slide. The next Update then
  // has to put the tabs at their end places.
  panel->OnHidden();
  host->Show();
  panel->Update();
  EXPECT_TRUE(panel->tabBar().Enabled());
  EXPECT_EQ(panel->proofTab().Left(), -465);
  EXPECT_EQ(panel->tuneTab().Left(), 17);
  // Runs the clock past the time the dropped slide would have needed, so a step left over from it
  // would show.
  RunFor(kSlide);
  EXPECT_EQ(panel->tuneTab().Left(), 17) << "no late step of the dropped slide";
  ClickTab(0);
  RunFor(kSlide + 100);
  EXPECT_EQ(panel->proofTab().Left(), 17);
}

TEST_F(ProofTuneTabs, TheSwitchLoadsTheIdentityTableAndBringsTheTuningBack) {
  ClickTab(1);
  RunFor(kSlide + 100);
  ASSERT_TRUE(panel->tuneTab().canModify());
  panel->tuneTab().slider(Model::kGamma).SetValue(30);
  // Remembered from the loaded table, to be compared once the switch has gone off and on again.
  const double tuned = Entry(128);
  ClickSwitch();
  RunFor(TavrelUI::OmbrixSwitch::kSlideMs + 100);
  EXPECT_FALSE(panel->calibratedSwitch().Value());
  EXPECT_EQ(panel->calibratedLabel().Text(), S::Common::UncalibratedText());
  // The identity gives 128 / 255, about 0.502. The profile's gamma of 2 alone would give about
  // 0.252, so the two can't be confused.
  EXPECT_NEAR(Entry(128), 128.0 / 255.0, 0.01) << "the identity table";
  EXPECT_FALSE(panel->tuneTab().canModify());
  EXPECT_FALSE(panel->isCalibrated());
  EXPECT_EQ(changed, 1);

  ClickSwitch();
  RunFor(TavrelUI::OmbrixSwitch::kSlideMs + 100);
  EXPECT_EQ(panel->calibratedLabel().Text(), S::Common::CalibratedText());
  EXPECT_EQ(panel->tuneTab().slider(Model::kGamma).Value(), 30) << "the parked tuning";
  // A tight tolerance, because the adjustments are parked at full precision and the same table
  // should come back.
  EXPECT_NEAR(Entry(128), tuned, 1e-4) << "the tuned table";
  EXPECT_TRUE(panel->tuneTab().canModify());
  EXPECT_EQ(changed, 2);
}

TEST_F(ProofTuneTabs, SetMyCalibratedSwitchToRaisesNowAndAtTheKnobsEnd) {
  // The switch is already on, so setting it to the same value moves no knob and raises nothing.
  panel->SetMyCalibratedSwitchTo(true);
  RunFor(TavrelUI::OmbrixSwitch::kSlideMs + 100);
  EXPECT_EQ(changed, 0) << "the same value";
  panel->SetMyCalibratedSwitchTo(false);
  EXPECT_EQ(changed, 1) << "at once";
  RunFor(TavrelUI::OmbrixSwitch::kSlideMs + 100);
  // Two events for one change: a listener has to cope with the second one, which brings the same
  // value.
  EXPECT_EQ(changed, 2) << "and when the knob stops";
  EXPECT_FALSE(panel->isCalibrated());
}

TEST_F(ProofTuneTabs, SettingIsCalibratedLeavesTheSwitchAlone) {
  // Sets only the panel's state. The switch and its caption keep showing the calibrated view, and
  // no change is raised, in contrast to SetMyCalibratedSwitchTo.
  panel->SetIsCalibrated(false);
  EXPECT_FALSE(panel->isCalibrated());
  EXPECT_TRUE(panel->calibratedSwitch().Value());
  EXPECT_EQ(panel->calibratedLabel().Text(), S::Common::CalibratedText());
  EXPECT_EQ(changed, 0);
}

TEST_F(ProofTuneTabs, AnUnproofableProfileLocksTheSwitchUntilAProofableOneComes) {
  // Has neither a calibration table nor this program's marks, so the panel can't proof it and must
  // also refuse tuning.
  icc_test::Install(icc_test::DisplayProfile({}), id, "Plain.icc");
  panel->Update();
  RunFor(TavrelUI::OmbrixSwitch::kSlideMs + 100);
  EXPECT_FALSE(panel->calibratedSwitch().Value());
  EXPECT_FALSE(panel->calibratedSwitch().Enabled());
  EXPECT_FALSE(panel->tuneTab().canModify());
  EXPECT_EQ(panel->calibratedLabel().Text(), S::Common::UncalibratedText());
  EXPECT_EQ(changed, 1);

  // Proofable, not this program's: the switch comes back, tuning stays off.
  icc_test::Install(icc_test::DisplayProfile({{"vcgt", icc_test::VcgtFormula(2.0, 0.0, 1.0)}}), id, "Other.icc");
  panel->Update();
  EXPECT_TRUE(panel->calibratedSwitch().Enabled());
  EXPECT_FALSE(panel->tuneTab().canModify());
  // The lock is gone but the switch is still off, so it takes a click to get back to the
  // calibrated view.
  ClickSwitch();
  RunFor(TavrelUI::OmbrixSwitch::kSlideMs + 100);
  EXPECT_TRUE(panel->calibratedSwitch().Value());
  EXPECT_FALSE(panel->tuneTab().canModify()) << "not tuneable";
}

TEST_F(ProofTuneTabs, TheProofTabSaysItsThreeParagraphs) {
  viewProfileTavrelProof& proof = panel->proofTab();
  EXPECT_EQ(proof.header().Text(), "TavrelProof");
  const std::string text = proof.labelContent().Text();
  // Searching backwards from position 0 can only match at the very beginning, so this checks how
  // the text starts.
  EXPECT_EQ(text.rfind("Your display is now calibrated for reliable, accurate color.\nSwitch between views", 0), 0u);
  EXPECT_NE(text.find("\n\nIt\u2019s normal"), std::string::npos);
  EXPECT_NE(text.find("the way it\u2019s meant to be seen"), std::string::npos);
  EXPECT_EQ(proof.Width(), 465);
}

// --- the save-tuning sheet ---------------------------------------------------------------

class SaveTuneQuestion : public main_window_test::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    host = fw::NewWindow<TavrelUI::OmbrixWindow>();
    host->SetBounds(fw::Rect{0, 0, 800, 500});
    host->Show();
    fw::testing::ProcessEvents();
    auto made = std::make_unique<modalSaveTavrelTune>();
    question = made.get();
    question->onOnAction = [this](const fw::JSONItem& result) {
      answers.push_back(result.ToString());
      // The sheet may already be gone when an answer arrives; onHidden then has set the pointer to
      // null.
      if (sheet) sheet->Close();
    };
    // The question moves into the sheet, which owns it from here on. The raw pointer kept above is
    // good only as long as the sheet is.
    auto s = std::make_unique<TavrelUI::OmbrixModal>(std::move(made));
    sheet = TavrelUI::OmbrixModal::ShowIn(std::move(s), host.get());
    sheet->onHidden = [this] { sheet = nullptr; };
    // Lets the sheet finish sliding in, so that keys and clicks meet it at its final place.
    RunFor(TavrelUI::OmbrixModal::kSlideMilliseconds + 100);
  }
  void TearDown() override {
    host->Close();
    fw::testing::ProcessEvents();
    MainWindowTest::TearDown();
  }
  std::shared_ptr<TavrelUI::OmbrixWindow> host;
  modalSaveTavrelTune* question = nullptr;
  TavrelUI::OmbrixModal* sheet = nullptr;
  std::vector<std::string> answers;
};

TEST_F(SaveTuneQuestion, ItsTextsButtonsAndSize) {
  EXPECT_EQ(question->Width(), 538);
  EXPECT_EQ(question->Height(), 213);
  EXPECT_EQ(question->header().Text(), "Unsaved Changes");
  EXPECT_EQ(question->content().Text(), S::ViewProfile::TavrelTuneModal::Content());
  // The header is one line in the look of the text below it, not a heading.
  EXPECT_EQ(question->header().FontName(), question->content().FontName());
  EXPECT_EQ(question->header().FontSize(), question->content().FontSize());
  EXPECT_FALSE(question->header().Multiline());
  // The text lies in the transparent area below the header.
  EXPECT_TRUE(question->canvasLabel().Transparent());
  EXPECT_EQ(question->canvasLabel().Bounds(), question->content().Bounds());
  // Taking 1 off the bottom edge allows the area to touch the header: with the header from 10 to
  // 30, a top of 30 still passes and 29 fails.
  EXPECT_GT(question->canvasLabel().Top(), question->header().Top() + question->header().Height() - 1);
  EXPECT_EQ(question->buttonCancel().Text(), "No");
  EXPECT_EQ(question->buttonOK().Text(), "Yes");
  EXPECT_EQ(question->buttonCancel().Type(), TavrelUI::OmbrixButton::Types::Outlined);
  EXPECT_EQ(question->buttonOK().Type(), TavrelUI::OmbrixButton::Types::RedFill);
  for (TavrelUI::OmbrixButton* b : {&question->buttonOK(), &question->buttonCancel()}) {
    EXPECT_EQ(b->Width(), 100);
    EXPECT_EQ(b->Height(), 38);
  }
  EXPECT_LT(question->buttonCancel().Left(), question->buttonOK().Left());
  // With the focus on "Yes", the Return key answers the question without a click.
  EXPECT_TRUE(question->buttonOK().HasFocus()) << "once shown";
}

TEST_F(SaveTuneQuestion, EachWayOfAnsweringGivesExactlyItsObjectOnce) {
  const struct {
    const char* how;
    const char* answer;
  } cases[] = {{"yes", R"({"action":true})"}, {"no", R"({"action":false})"}, {"return", R"({"action":true})"}};
  for (const auto& c : cases) {
    // The fixture has already opened a sheet for the first case; the others close it and set up a
    // new one within the same test.
    if (std::string(c.how) != "yes") {
      // A fresh sheet for each way.
      TearDown();
      // The list belongs to the fixture and outlives the sheet, so the answer of the case before
      // has to be removed.
      answers.clear();
      SetUp();
    }
    if (std::string(c.how) == "yes") fw::testing::Click(question->buttonOK());
    if (std::string(c.how) == "no") fw::testing::Click(question->buttonCancel());
    if (std::string(c.how) == "return") fw::testing::PressKey(*host, "\r");
    RunFor(TavrelUI::OmbrixModal::kSlideMilliseconds + 100);
    // Comparing the whole list checks the text of the answer and also that it came exactly once.
    EXPECT_EQ(answers, std::vector<std::string>{c.answer}) << c.how;
    EXPECT_EQ(sheet, nullptr) << c.how;
  }
}

TEST_F(SaveTuneQuestion, EscapeAnswersNothingAndTheSheetStays) {
  fw::testing::PressKey(*host, "\x1b");
  // Waits as long as a closing sheet would need, so a slow close would not be mistaken for one
  // that stays.
  RunFor(TavrelUI::OmbrixModal::kSlideMilliseconds + 100);
  EXPECT_TRUE(answers.empty());
  EXPECT_NE(sheet, nullptr);
}

TEST_F(SaveTuneQuestion, TwoQuickPressesGiveOneAnswer) {
  // The three presses follow each other without moving the clock, so the later two arrive before
  // the sheet has had time to slide out. Only the first may count, even though the second says
  // "No".
  fw::testing::PressKey(*host, "\r");
  fw::testing::Click(question->buttonCancel());
  question->buttonOK().Press();
  RunFor(TavrelUI::OmbrixModal::kSlideMilliseconds + 100);
  EXPECT_EQ(answers, std::vector<std::string>{R"({"action":true})"});
}

}  // namespace
