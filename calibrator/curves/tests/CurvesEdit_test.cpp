// The target-curve editor on the virtual displays (256 and 1024 table
// entries): nudges that load the correction at once, Cancel and Reset, OK
// saving a target file, the 16-bit table mode while it is open, the arrows'
// places after resizes, every loaded entry in range whatever the nudges,
// and no current display.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "infowindows/Information.h"
#include "curves/Curves.h"
#include "curves/CurvesEdit.h"
#include "curves_env.h"
#include "fw/picture.h"
#include "fw/ui_testing.h"
#include "globals/ClassicColours.h"
#include "globals/Globals.h"
#include "icc_env.h"
#include "prefs/XmlPreferences.h"
#include "sim/sim.h"

namespace {

using Editor = ::CurvesEdit;
using curves_test::Press;
using curves_test::Samples;
namespace fs = std::filesystem;

// The tests compare the name generator's parameter with these entries by pointer, so cases must
// take their description from this array and not repeat the text.
constexpr const char* kDescriptions[] = {"one-display.json", "display-1024.json"};

// Multiplying by 257 stretches an 8-bit index over the whole 16-bit range: 0 stays 0 and 255
// becomes 255 * 257 = 65535. The table is thus a straight line in two-byte entries, as its
// one-byte partner is in single bytes.
uint32_t Identity(int /*channel*/, int i) { return static_cast<uint32_t>(i * 257); }
uint32_t Identity8(int /*channel*/, int i) { return static_cast<uint32_t>(i); }

}  // namespace

namespace suites {

// Within this namespace the name means the test fixture and hides the window class of the same
// name. The tests reach the window through the Editor alias, which was bound to the global class
// before the namespace opened.
class CurvesEdit : public curves_test::CurvesTest {
 protected:
  void TearDown() override {
    // A test that stopped early may leave its editor open. It is closed before the base fixture
    // takes down what the window uses, so this line has to stay ahead of the base call.
    if (Globals::gCurvesEdit) Globals::gCurvesEdit->Close();
    CurvesTest::TearDown();
  }
  // The editor as the Edit Curves command opens it.
  Editor& OpenEditor() {
    app_->DoMenuItemEditCurves();
    auto* editor = dynamic_cast<Editor*>(Globals::gCurvesEdit);
    // EXPECT is used because ASSERT returns without a value, which a function that returns a
    // reference cannot do.
    EXPECT_NE(editor, nullptr);
    fw::testing::ProcessEvents();
    return *editor;
  }
  // The correction of the current target loaded, the table it gives.
  static std::vector<float> Applied() {
    // Loads the correction as a side effect, so calling it changes the display's table. Tests that
    // want to see what a window loaded must read LoadedTable first and call this afterwards.
    EXPECT_EQ(Globals::gGamma.ApplyCorrection(1, 0), 0);
    return LoadedTable();
  }
  static int64_t GrayBalance() { return Globals::gGamma.Get(plugins::LumtraProperty::mGrayBalanced); }
  // Reports the largest difference once instead of failing for every entry. The size check comes
  // first because the loop indexes both tables by the length of the first.
  static void ExpectNear(const std::vector<float>& a, const std::vector<float>& b, float tolerance) {
    ASSERT_EQ(a.size(), b.size());
    float worst = 0;
    for (size_t i = 0; i < a.size(); ++i) worst = std::max(worst, std::fabs(a[i] - b[i]));
    EXPECT_LE(worst, tolerance);
  }
  // The series objects of a chart: a redraw replaces them.
  static std::vector<const DataSet*> Series(GraphCanvas& chart) {
    // The addresses serve as identities and are compared without being followed. Since a redraw
    // makes new objects, an unchanged list means no redraw took place, even where the curves would
    // look the same.
    std::vector<const DataSet*> sets;
    for (const auto& set : chart.getSets()) sets.push_back(set.get());
    return sets;
  }
};

// Pins down the form as it opens: bounds, creation order, captions, starting values of the boxes
// and the series first drawn. A change to the layout or to the order in which controls are made
// has to be matched here.
TEST_F(CurvesEdit, TheFormAsTheCommandOpensIt) {
  Editor& editor = OpenEditor();
  EXPECT_EQ(editor.Title(), "Edit Curve");
  EXPECT_EQ(editor.Kind(), fw::WindowKind::Floating);
  EXPECT_EQ(editor.Width(), 671);
  EXPECT_EQ(editor.Height(), 538);
  EXPECT_EQ(editor.m_GraphView().Bounds(), (fw::Rect{25, 26, 460, 460}));
  // The right-hand column: the headings, the channel pop-up in its frame,
  // the curve-kind boxes and their labels in theirs.
  const struct {
    const fw::Control* control;
    fw::Rect bounds;
  } column[] = {{&editor.TargetLumValuesGroupText(), {503, 8, 146, 20}},
                {&editor.GroupBox1(), {497, 26, 154, 45}},
                {&editor.m_Channel(), {508, 38, 132, 20}},
                {&editor.TargetLumValuesGroupText1(), {503, 73, 146, 20}},
                {&editor.GroupBox2(), {497, 99, 154, 157}},
                {&editor.m_ShowTarget(), {508, 114, 18, 18}},
                {&editor.m_ShowUncalibrated(), {508, 150, 18, 18}},
                {&editor.m_ShowCalibrated(), {508, 186, 18, 18}},
                {&editor.m_ShowCorrection(), {508, 222, 18, 18}},
                {&editor.StaticTextEX1(), {531, 114, 114, 35}},
                {&editor.StaticTextEX2(), {531, 150, 114, 35}},
                {&editor.StaticTextEX3(), {531, 186, 114, 35}},
                {&editor.StaticTextEX4(), {531, 222, 114, 28}}};
  for (const auto& c : column) EXPECT_EQ(c.control->Bounds(), c.bounds) << c.control->Name();
  // The controls in the order the window makes them, which is also the
  // order the keyboard focus takes: the push buttons first.
  std::vector<std::string> made;
  for (int i = 0; i < editor.ControlCount(); ++i) made.push_back(editor.ControlAt(i)->Name());
  std::vector<std::string> form = {"m_OK",          "m_Cancel",       "m_Reset",          "m_Help",
                                   "m_GraphView",   "GroupBox1",      "m_Channel",        "GroupBox2",
                                   "m_ShowTarget",  "m_ShowCorrection", "m_ShowCalibrated", "m_ShowUncalibrated",
                                   "StaticTextEX1", "StaticTextEX2",  "StaticTextEX3",    "StaticTextEX4"};
  // The nine arrow pairs share one name and differ by index, so they appear as nine equal entries
  // between the labels and the two headings.
  form.insert(form.end(), 9, "m_UpDownArrows");
  form.insert(form.end(), {"TargetLumValuesGroupText", "TargetLumValuesGroupText1"});
  EXPECT_EQ(made, form);
  const fw::PushButton* buttons[] = {&editor.m_OK(), &editor.m_Cancel(), &editor.m_Reset(), &editor.m_Help()};
  const char* captions[] = {"OK", "Cancel", "Reset", "Help"};
  for (int i = 0; i < 4; ++i) {
    // The buttons stand 36 apart, with tops at 386, 422, 458 and 494. The last one ends at 516,
    // inside the window's height of 538.
    EXPECT_EQ(buttons[i]->Bounds(), (fw::Rect{523, 386 + 36 * i, 128, 22})) << captions[i];
    EXPECT_EQ(buttons[i]->Caption(), captions[i]);
    EXPECT_FALSE(buttons[i]->Default() || buttons[i]->Cancel());
  }
  EXPECT_FALSE(editor.m_Help().Visible());
  // Both frames are rounded panels filled with the classic background.
  const fw::Control* frames[] = {&editor.GroupBox1(), &editor.GroupBox2()};
  for (const fw::Control* frame : frames) {
    const auto* panel = dynamic_cast<const fw::Rectangle*>(frame);
    ASSERT_NE(panel, nullptr) << frame->Name();
    EXPECT_EQ(panel->FillColor(), ClassicColours::kBack) << frame->Name();
  }
  EXPECT_TRUE(editor.m_ShowTarget().Value() && editor.m_ShowCorrection().Value());
  EXPECT_FALSE(editor.m_ShowUncalibrated().Value() || editor.m_ShowCalibrated().Value());
  EXPECT_FALSE(editor.m_ShowCalibrated().Enabled());
  // The label is linked to its box and reacts to clicks on its text, so the point is chosen near
  // the start of the text. A disabled box has to ignore the click that its label passes on.
  fw::testing::Click(editor.StaticTextEX3(), 5, 6);
  EXPECT_FALSE(editor.m_ShowCalibrated().Value()) << "the disabled box's label changes nothing";
  // The target and correction curves of the three channels.
  EXPECT_EQ(curves_test::Names(editor.m_GraphView()),
            (std::vector<std::string>{"Red Target", "Green Target", "Blue Target", "Red Correction",
                                      "Green Correction", "Blue Correction"}));
  // The index of each pair is also the point it nudges, so the order checked here decides which
  // part of the curve an arrow moves.
  for (int i = 0; i < 9; ++i) {
    UpDownArrows& arrows = editor.m_UpDownArrows(i);
    EXPECT_EQ(arrows.Index(), i);
    EXPECT_EQ(arrows.Top(), 498);
    EXPECT_EQ(arrows.Width(), 13);
    EXPECT_EQ(arrows.Height(), 23);
    EXPECT_FALSE(arrows.AllowFocus());
    EXPECT_TRUE(arrows.Enabled());
  }
  // A second command brings the same window forward.
  app_->DoMenuItemEditCurves();
  EXPECT_EQ(Globals::gCurvesEdit, &editor);
}

// Recomputes where the chart draws each input and compares that with the middle of the arrow pair,
// for the opening size, a smaller window and a larger one.
TEST_F(CurvesEdit, EachArrowPairStaysUnderItsInputAfterResizes) {
  Editor& editor = OpenEditor();
  // The chart's own mapping of x to its plot, in its font.
  fw::Picture scratch(10, 10, 32);
  fw::Graphics& g = scratch.GetGraphics();
  g.SetFontSize(10);
  g.SetFontName("Arial");
  // The margin around the plot is two text lines plus the width of the widest axis label. It is
  // measured in the same font and size as the chart, because a different font would shift every
  // expected position.
  const double mh = 2 * g.TextHeight() + g.TextWidth("255");
  struct Size {
    int width, height;
  };
  for (const Size size : {Size{671, 538}, Size{400, 267}, Size{1200, 900}}) {
    SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
    fw::testing::ResizeAsUser(editor, size.width, size.height);
    fw::testing::ProcessEvents();
    const GraphCanvas& chart = editor.m_GraphView();
    EXPECT_EQ(chart.Width(), chart.Height()) << "the chart is kept square";
    // The plot is the chart's width less one margin on each side, cut to a whole number. The
    // margin handed to mapx below is cut in the same way.
    const int plot = static_cast<int>(std::trunc(chart.Width() - 2 * mh));
    for (int i = 0; i < 9; ++i) {
      const UpDownArrows& arrows = editor.m_UpDownArrows(i);
      // Pair i belongs to input (i + 1) / 10 of the full range: pair 0 stands under 25.5, pair 4
      // under 127.5 and pair 8 under 229.5. The ends, 0 and 255, have no arrows.
      const double under =
          chart.Left() + GraphCanvas::mapx(static_cast<float>((i + 1) / 10.0 * 255), plot, 0, 255,
                                           static_cast<int>(std::trunc(mh)));
      // Control positions and the plot are rounded to whole pixels separately, so the two middles
      // may differ by up to one pixel.
      EXPECT_NEAR(arrows.Left() + arrows.Width() / 2.0, under, 1.0) << "pair " << i;
      EXPECT_EQ(editor.Height() - arrows.Top(), 538 - 498) << "pair " << i;
    }
  }
}

// Follows one editor through a nudge, a nudge of a single channel and Cancel, then Cancel without
// edits, then the close box. All of it runs once for each of the two table sizes.
TEST_F(CurvesEdit, ANudgeLoadsAtOnceAndCancelPutsTheOpeningTargetBack) {
  for (const char* description : kDescriptions) {
    SCOPED_TRACE(description);
    StartDescribed(description);
    CalibrateGrey();
    const plugins::Lumtra& gamma = Globals::gGamma;
    // Loads the correction before anything is opened, so the starting table really belongs to the
    // starting target. Without this the comparison after Cancel would be against whatever the
    // display held.
    const std::vector<float> original = Applied();
    const std::array<Samples, 3> before = Targets();
    const double gammaBefore = gamma.GetTargetGamma();
    const std::string nameBefore = gamma.GetTargetName();
    app_->DoMenuItemCurves();
    app_->DoMenuItemInformation();
    auto& viewer = dynamic_cast<Curves&>(*Globals::gCurves);
    auto& info = dynamic_cast<Information&>(*Globals::gInfo);
    Editor& editor = OpenEditor();
    // A text the information window's refresh replaces.
    constexpr const char* kStale = "stale";
    // A marker that no refresh would write. While it is still there the information window has not
    // been refreshed, and once it is gone a refresh has taken place.
    info.m_TxtGammaCtl().SetText(kStale);
    const auto viewerSeries = Series(viewer.m_GraphView());

    Press(editor.m_UpDownArrows(4), true);
    const std::array<Samples, 3> nudged = Targets();
    for (int c = 0; c < 3; ++c) {
      // Pair 4 moves entry 5 in all three channels by 1 / 256, and its neighbour, entry 4, must
      // stay where it was.
      EXPECT_NEAR(nudged[c][5], before[c][5] + 1.0 / 256, 1e-9) << "channel " << c;
      EXPECT_NEAR(nudged[c][4], before[c][4], 1e-9) << "channel " << c;
    }
    EXPECT_EQ(gamma.GetTargetGamma(), -1);
    EXPECT_EQ(gamma.GetTargetName(), "Untitled");
    const std::vector<float> loaded = LoadedTable();
    EXPECT_NE(loaded, original);
    // The left side applies the correction again and reads the table back. Equality shows that the
    // nudge had already loaded exactly this correction by itself.
    EXPECT_EQ(Applied(), loaded) << "the table is the correction of the nudged target";
    EXPECT_EQ(info.m_TxtGammaCtl().Text(), kStale) << "nudges refresh no other window";
    EXPECT_EQ(Series(viewer.m_GraphView()), viewerSeries);
    // Red alone.
    fw::testing::ChooseRow(editor.m_Channel(), 1);
    // Row 1 of the channel list is red. A press on the lower half of pair 0 takes 1 / 256 off
    // entry 1 of red, and green at the same entry must not follow.
    Press(editor.m_UpDownArrows(0), false);
    const std::array<Samples, 3> red = Targets();
    EXPECT_NEAR(red[0][1], nudged[0][1] - 1.0 / 256, 1e-9);
    EXPECT_NEAR(red[1][1], nudged[1][1], 1e-9);
    // An arrow made without an index is member 0 with the window's handlers.
    auto& added = editor.Add<class CurveEditForm::m_UpDownArrows>("m_UpDownArrows", 96, 498, 13, 23, editor);
    EXPECT_EQ(added.Index(), 0);
    EXPECT_TRUE(added.LockLeft() && added.LockBottom());
    Press(added, true);
    // The added pair acts as index 0 on the channel still chosen, red. Its upward step cancels the
    // downward one just made, so entry 1 is back at the value it had after the first nudge.
    EXPECT_NEAR(Targets()[0][1], nudged[0][1], 1e-9);

    fw::testing::Click(editor.m_Cancel());
    EXPECT_EQ(Globals::gCurvesEdit, nullptr);
    EXPECT_TRUE(editor.IsClosed());
    EXPECT_EQ(gamma.GetTargetGamma(), gammaBefore);
    EXPECT_EQ(gamma.GetTargetName(), nameBefore);
    const std::array<Samples, 3> after = Targets();
    for (int c = 0; c < 3; ++c)
      for (int i = 0; i < 11; ++i) EXPECT_NEAR(after[c][i], before[c][i], 1e-9) << c << " " << i;
    // The eleven samples stand for the finer curve: the table comes within
    // a step of the original one.
    ExpectNear(LoadedTable(), original, 1.5f / 255);
    EXPECT_NE(info.m_TxtGammaCtl().Text(), kStale);
    EXPECT_NE(Series(viewer.m_GraphView()), viewerSeries);

    // Cancel with no edits still loads the correction once.
    Editor& again = OpenEditor();
    const std::vector<float> restored = LoadedTable();
    // Replaces the display's table while the editor is open and unedited. The check that follows
    // makes sure the table really differs, as otherwise Cancel could do nothing and still pass.
    TopTable(200, 200, 200);
    ASSERT_NE(LoadedTable(), restored);
    fw::testing::Click(again.m_Cancel());
    EXPECT_EQ(LoadedTable(), restored);

    // The close box keeps the edits, and refreshes the others too.
    Editor& third = OpenEditor();
    Press(third.m_UpDownArrows(7), true);
    const std::vector<float> edited = LoadedTable();
    info.m_TxtGammaCtl().SetText(kStale);
    const auto series = Series(viewer.m_GraphView());
    fw::testing::CloseAsUser(third);
    EXPECT_EQ(Globals::gCurvesEdit, nullptr);
    // A newly opened editor works on all channels again, so pair 7 also moves entry 8 of blue. The
    // close box leaves that value in place, where Cancel would have put back the old one.
    EXPECT_NEAR(Targets()[2][8], before[2][8] + 1.0 / 256, 1e-9);
    EXPECT_EQ(LoadedTable(), edited);
    EXPECT_NE(info.m_TxtGammaCtl().Text(), kStale);
    EXPECT_NE(Series(viewer.m_GraphView()), series);
    EXPECT_TRUE(TakeErrors().empty());
    // Both windows are closed before the next description starts, so the next round opens its own
    // through the menu commands.
    viewer.Close();
    info.Close();
  }
}

// Choosing what the chart shows must not touch the display, the target or other windows. Each of
// these gets a marker or a copy first and is compared at the end.
TEST_F(CurvesEdit, AChannelOrKindChangeOnlyRedrawsTheChart) {
  CalibrateGrey();
  app_->DoMenuItemInformation();
  auto& info = dynamic_cast<Information&>(*Globals::gInfo);
  Editor& editor = OpenEditor();
  constexpr const char* kStale = "stale";
  info.m_TxtGammaCtl().SetText(kStale);
  // A table of its own in the display: a change that loaded the correction
  // would replace it.
  TopTable(200, 200, 200);
  const std::vector<float> loaded = LoadedTable();
  const std::array<Samples, 3> before = Targets();
  auto names = [&editor] {
    std::vector<std::string> out;
    for (const auto& set : editor.m_GraphView().getSets()) out.push_back(set->name());
    return out;
  };
  ASSERT_EQ(names(), (std::vector<std::string>{"Red Target", "Green Target", "Blue Target", "Red Correction",
                                               "Green Correction", "Blue Correction"}));

  fw::testing::Click(editor.m_ShowUncalibrated());
  // The uncalibrated series go between target and correction. The order follows the fixed order of
  // kinds and not the order in which the boxes were ticked.
  EXPECT_EQ(names(), (std::vector<std::string>{"Red Target", "Green Target", "Blue Target", "Red Uncalibrated",
                                               "Green Uncalibrated", "Blue Uncalibrated", "Red Correction",
                                               "Green Correction", "Blue Correction"}));
  // Row 2 is green. The ticked kinds survive the change of channel, so the same three kinds remain
  // with one series each.
  fw::testing::ChooseRow(editor.m_Channel(), 2);
  EXPECT_EQ(names(), (std::vector<std::string>{"Green Target", "Green Uncalibrated", "Green Correction"}));
  fw::testing::Click(editor.m_ShowTarget());
  fw::testing::Click(editor.m_ShowCorrection());
  EXPECT_EQ(names(), (std::vector<std::string>{"Green Uncalibrated"}));

  EXPECT_EQ(LoadedTable(), loaded) << "nothing is loaded into the display";
  EXPECT_EQ(info.m_TxtGammaCtl().Text(), kStale) << "no other window is refreshed";
  const std::array<Samples, 3> after = Targets();
  for (int c = 0; c < 3; ++c)
    for (int i = 0; i < 11; ++i) EXPECT_NEAR(after[c][i], before[c][i], 1e-12) << c << " " << i;
  info.Close();
}

TEST_F(CurvesEdit, ResetPutsBackAndStaysOpen) {
  CalibrateGrey();
  Editor& editor = OpenEditor();
  const std::array<Samples, 3> before = Targets();
  const double gammaBefore = Globals::gGamma.GetTargetGamma();
  // Three presses lower entry 3 by 3 / 256 in every channel, so Reset has to return to the opening
  // values and not just take back one step.
  for (int i = 0; i < 3; ++i) Press(editor.m_UpDownArrows(2), false);
  fw::testing::Click(editor.m_Reset());
  EXPECT_FALSE(editor.IsClosed());
  const std::array<Samples, 3> after = Targets();
  for (int c = 0; c < 3; ++c)
    for (int i = 0; i < 11; ++i) EXPECT_NEAR(after[c][i], before[c][i], 1e-9) << c << " " << i;
  EXPECT_EQ(Globals::gGamma.GetTargetGamma(), gammaBefore);
}

TEST_F(CurvesEdit, OkSavesTheTargetAndKeepsTheEdits) {
  CalibrateGrey();
  Editor& editor = OpenEditor();
  Press(editor.m_UpDownArrows(3), true);
  Press(editor.m_UpDownArrows(3), true);
  const std::array<Samples, 3> edited = Targets();
  const std::vector<float> loaded = LoadedTable();
  const std::string file = App::TargetsFolder().Child("mine.tgt").Path();
  // The answer for the file dialog has to be queued before OK is pressed, because the click runs
  // the whole save, dialog included, before it returns.
  services_->QueueDialogAnswer(file);
  fw::testing::Click(editor.m_OK());
  EXPECT_TRUE(fs::is_regular_file(file));
  EXPECT_EQ(Globals::gNewPrefs->GetValue("otherTarget"), file);
  EXPECT_EQ(Globals::gCurvesEdit, nullptr);
  EXPECT_TRUE(editor.IsClosed());
  // Compared exactly: saving must leave the samples and the loaded table as they were, without a
  // reload or a rounding on the way through the file.
  EXPECT_EQ(Targets(), edited);
  EXPECT_EQ(LoadedTable(), loaded);

  // The dialog cancelled: no file, the window closed all the same.
  Editor& again = OpenEditor();
  Press(again.m_UpDownArrows(5), false);
  const std::array<Samples, 3> more = Targets();
  const std::vector<float> table = LoadedTable();
  // No answer is queued this time, which the dialog takes as cancelled. The edits stay in the
  // target and in the display, and the folder still holds just the file from the first save.
  fw::testing::Click(again.m_OK());
  EXPECT_EQ(engine_test::Names(App::TargetsFolder().Path()), std::vector<std::string>{"mine.tgt"});
  EXPECT_TRUE(again.IsClosed());
  EXPECT_EQ(Globals::gCurvesEdit, nullptr);
  EXPECT_EQ(Targets(), more);
  EXPECT_EQ(LoadedTable(), table);
}

// Opening the editor may change the grey-balance property, and closing it must restore the old
// value. Every way of closing is tried with each kind of profile.
TEST_F(CurvesEdit, TheSixteenBitModeLastsWhileItIsOpen) {
  const uint32_t id = Globals::gGamma.GetMonitorHandle();
  struct Ending {
    const char* name;
    // The endings are lambdas without captures, which convert to plain function pointers. They get
    // the editor as an argument because each round opens a new one.
    void (*end)(Editor&);
  };
  const Ending endings[] = {
      {"OK", [](Editor& e) { fw::testing::Click(e.m_OK()); }},
      {"Cancel", [](Editor& e) { fw::testing::Click(e.m_Cancel()); }},
      {"close box", [](Editor& e) { fw::testing::CloseAsUser(e); }},
      // The application's quit closes every window.
      {"quit", [](Editor&) { fw::testing::CloseAllWindows(); }},
  };
  struct Profile {
    const char* name;
    std::vector<uint8_t> vcgt;  // none: no profile
    // The property's value expected while the editor is open. A profile with a two-byte table
    // changes it to 6, while a one-byte table or no profile leaves it at 1.
    int64_t whileOpen;
  };
  // The case without a profile has to come first. The loop installs profiles for the same display
  // and does not remove them, so a later position would find one already there.
  const Profile profiles[] = {{"none", {}, 1},
                              {"2-byte", icc_test::Vcgt16(256, Identity), 6},
                              {"1-byte", icc_test::Vcgt8(Identity8), 1}};
  for (const Profile& profile : profiles) {
    if (!profile.vcgt.empty())
      icc_test::Install(icc_test::DisplayProfile({{"vcgt", profile.vcgt}}), id, std::string(profile.name) + ".icc");
    for (const Ending& ending : endings) {
      SCOPED_TRACE(std::string(profile.name) + ", " + ending.name);
      // Every ending starts from the same known value. A wrong value left by the ending before
      // would otherwise be saved at opening and restored as if it were right.
      Globals::gGamma.Set(plugins::LumtraProperty::mGrayBalanced, 1);
      Editor& editor = OpenEditor();
      EXPECT_EQ(editor.mSavedGB, 1);
      EXPECT_EQ(GrayBalance(), profile.whileOpen);
      ending.end(editor);
      EXPECT_EQ(Globals::gCurvesEdit, nullptr);
      EXPECT_EQ(GrayBalance(), 1);
    }
  }
}

// Each display and table depth is a case of its own, so the cases run side
// by side.
struct NudgeCase {
  const char* description;
  bool sixteenBit;  // a profile with a 2-byte table: entries up to 65535
};

class CurvesEditNudges : public CurvesEdit, public ::testing::WithParamInterface<NudgeCase> {};

// Pushes the curve far beyond both limits and checks that every table entry that reaches the
// display is finite and within 0 to 1, for both table sizes and for the two-byte mode.
TEST_P(CurvesEditNudges, EveryLoadedEntryStaysInRangeWhateverTheNudges) {
  const NudgeCase& c = GetParam();
  StartDescribed(c.description);
  CalibrateGrey();
  if (c.sixteenBit)
    icc_test::Install(icc_test::DisplayProfile({{"vcgt", icc_test::Vcgt16(256, Identity)}}),
                      Globals::gGamma.GetMonitorHandle(), "sixteen.icc");
  Editor& editor = OpenEditor();
  EXPECT_EQ(GrayBalance(), c.sixteenBit ? 6 : 1);
  // 400 nudges of 1 / 256 add up to about 1.56, more than the full range. Entry 9 therefore meets
  // the upper limit wherever it started, and entry 1 the lower limit in the next loop.
  for (int i = 0; i < 400; ++i) Press(editor.m_UpDownArrows(8), true);
  for (int i = 0; i < 400; ++i) Press(editor.m_UpDownArrows(0), false);
  // The library holds the target's points within 0 ... 1.
  EXPECT_EQ(Targets()[1][9], 1.0);
  EXPECT_EQ(Targets()[1][1], 0.0);
  const std::vector<float> table = LoadedTable();
  for (size_t i = 0; i < table.size(); ++i) {
    ASSERT_TRUE(std::isfinite(table[i])) << i;
    ASSERT_GE(table[i], 0.0f) << i;
    ASSERT_LE(table[i], 1.0f) << i;
  }
  // The ends are pinned: black at the bottom, full output at the top.
  const size_t n = table.size() / 3;
  EXPECT_EQ(table[0], 0.0f);
  EXPECT_GT(table[n - 1], 0.9f);
  EXPECT_TRUE(TakeErrors().empty());
  editor.Close();
}

INSTANTIATE_TEST_SUITE_P(Displays, CurvesEditNudges,
                         ::testing::Values(NudgeCase{kDescriptions[0], false}, NudgeCase{kDescriptions[1], false},
                                           NudgeCase{kDescriptions[0], true}),
                         [](const ::testing::TestParamInfo<NudgeCase>& info) {
                           // The names go into the test's own name, where letters and digits are
                           // allowed but not the hyphens and dots of the file names, hence the
                           // separate words.
                           return std::string(info.param.description == kDescriptions[0] ? "OneDisplay" : "Display1024") +
                                  (info.param.sixteenBit ? "SixteenBit" : "EightBit");
                         });

// Replaces the current display object with an empty one and works every kind of control. The
// editor must open without series, ignore the arrows and Reset, and still close on OK, without a
// message or a change to the table.
TEST_F(CurvesEdit, WithoutADisplayTheArrowsAreDisabledAndNothingIsApplied) {
  const plugins::Lumtra kept = Globals::gGamma;
  const std::vector<float> table = LoadedTable();
  Globals::gGamma = plugins::Lumtra();
  // Made directly and not through the menu command, so the global pointer is not involved and the
  // window is held by this variable.
  auto editor = fw::NewWindow<Editor>();
  editor->Show();
  fw::testing::ProcessEvents();
  for (int i = 0; i < 9; ++i) EXPECT_FALSE(editor->m_UpDownArrows(i).Enabled());
  EXPECT_TRUE(editor->m_GraphView().getSets().empty());
  Press(editor->m_UpDownArrows(4), true);
  fw::testing::Click(editor->m_Reset());
  fw::testing::Click(editor->m_OK());
  EXPECT_TRUE(editor->IsClosed());
  // The kept object goes back before the table is read again, so both readings are made with the
  // same display current and tear-down finds it in place.
  Globals::gGamma = kept;
  EXPECT_EQ(LoadedTable(), table);
  EXPECT_TRUE(Messages().empty());
}

// Uses the bare control in a plain window, without the editor. The default constructor passes
// index 0 on, and the handlers receive that index with each press.
TEST_F(CurvesEdit, AnArrowPairMadeWithoutAnIndexAnswersAsMemberZero) {
  auto window = fw::NewWindow<fw::Window>();
  UpDownArrows& arrows =
      window->Add<UpDownArrows>("m_UpDownArrows", 10, 10, UpDownArrows::kWidth, UpDownArrows::kHeight);
  std::vector<int> ups, downs;
  arrows.onUp = [&](int index) { ups.push_back(index); };
  arrows.onDown = [&](int index) { downs.push_back(index); };
  window->Show();
  fw::testing::ProcessEvents();
  Press(arrows, true);
  Press(arrows, false);
  // One entry in each list also shows that a press on one half does not call the handler of the
  // other.
  EXPECT_EQ(ups, std::vector<int>{0});
  EXPECT_EQ(downs, std::vector<int>{0});
  window->Close();
}

}  // namespace suites
