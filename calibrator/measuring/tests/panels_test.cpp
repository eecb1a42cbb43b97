// The brightness panel and the pre-calibration target panel on a window
// offscreen: their computed properties over their controls, the two events,
// and the outline of either panel at its current size.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "fw/ui_testing.h"
#include "measuring/calibrationBrightnessContainer.h"
#include "measuring/precalibrationTargetContainer.h"
#include "measuring_env.h"
#include "toolkit/graphics_methods.h"
#include "toolkit/window.h"

namespace {

using measuring_test::ColorText;
using measuring_test::MeasuringTest;

// The margins around the panel, which keep its outline off the window's own edge and leave room to
// park the pointer outside it.
constexpr int kLeft = 30, kTop = 20;

template <class Panel>
class PanelWindow : public TavrelUI::OmbrixWindow {
 public:
  PanelWindow() : panel(Add<Panel>("panel", kLeft, kTop, Panel::kWidth, Panel::kHeight)) {
    SetBounds(fw::Rect{0, 0, Panel::kWidth + 2 * kLeft, Panel::kHeight + 2 * kTop});
  }
  Panel& panel;
};

template <class Panel>
class PanelTest : public MeasuringTest {
 protected:
  // The flag is set after the base has built its world and before the window exists, so the panel
  // is never drawn with backings.
  void SetUp() override {
    MeasuringTest::SetUp();
    // As in a measuring window, which draws no shadowed backings.
    TavrelUI::GraphicsMethods::LockBacking = true;
    window = fw::NewWindow<PanelWindow<Panel>>();
    panel = &window->panel;
  }
  void TearDown() override {
    TavrelUI::GraphicsMethods::LockBacking = false;
    // The raw panel pointer belongs to this window, so it must not be used from here on. The
    // reference is dropped before the base closes the remaining windows.
    window.reset();
    MeasuringTest::TearDown();
  }
  // Parks the pointer in the bottom right margin, outside the panel, so that the clicks that
  // follow do not start with a button already under it.
  void ShowAwayFromThePointer() {
    window->Show();
    fw::testing::ProcessEvents();
    fw::testing::MoveMouse(*window, window->Width() - 1, window->Height() - 1);
  }
  // The outline's grey on all four edges of the panel, and the panel's
  // fill just inside.
  void ExpectOutline(const std::string& picture) {
    fw::testing::GrabToPNG(*window, folder_ + "/" + picture);
    // Read from the panel rather than from its constants, so the same check works after a resize.
    // At 333 x 175 the points are (0,87), (332,87), (323,0) and (323,174).
    const int w = panel->Width(), h = panel->Height();
    for (auto [x, y] : {std::pair{0, h / 2}, {w - 1, h / 2}, {w - 10, 0}, {w - 10, h - 1}})
      EXPECT_EQ(ColorText(fw::testing::PixelAt(*window, kLeft + x, kTop + y)), "200,201,199") << x << "," << y;
    EXPECT_EQ(ColorText(fw::testing::PixelAt(*window, kLeft + 2, kTop + h / 2)), "254,254,254");
  }
  std::shared_ptr<PanelWindow<Panel>> window;
  // Points into the window above, which owns the panel.
  Panel* panel = nullptr;
};

using BrightnessPanelTest = PanelTest<calibrationBrightnessContainer>;
using TargetPanelTest = PanelTest<precalibrationTargetContainer>;

// --- the brightness panel ---------------------------------------------------------------------------

TEST_F(BrightnessPanelTest, AFreshPanelReadsItsBarTruncated) {
  EXPECT_EQ(panel->Minimum(), 0);
  EXPECT_EQ(panel->Maximum(), 400);
  EXPECT_EQ(panel->TargetLow(), 185);
  EXPECT_EQ(panel->TargetHigh(), 215);
  // The bar holds 183.9 and the property reads 183: the fraction is dropped, not rounded.
  EXPECT_EQ(panel->Value(), 183);
  EXPECT_DOUBLE_EQ(panel->progressBrightness.Value(), 183.9);
  EXPECT_EQ(panel->TargetText(), "Target: #1 cd/m^2");
  EXPECT_EQ(panel->CurrentText(), "Current: #1 cd/m^2");
  EXPECT_EQ(panel->ButtonText(), "Update");
  EXPECT_TRUE(panel->CanUpdate());
  EXPECT_EQ(panel->Width(), 333);
  EXPECT_EQ(panel->Height(), 175);
}

TEST_F(BrightnessPanelTest, IntegersAreWrittenExactlyAndReadTowardZero) {
  struct Case {
    double bar;
    int64_t reads;
  };
  // The negative cases tell truncation from rounding down: -9.5 reads -9, where a floor would give
  // -10. The last one lies beyond 32 bits, so a narrower integer on the way would spoil it.
  for (const Case c : {Case{-9.5, -9}, Case{-0.9, 0}, Case{215.99, 215}, Case{1e12 + 0.5, 1000000000000}}) {
    panel->progressBrightness.SetValue(c.bar);
    panel->progressBrightness.SetTargetHigh(c.bar);
    EXPECT_EQ(panel->Value(), c.reads) << c.bar;
    EXPECT_EQ(panel->TargetHigh(), c.reads) << c.bar;
  }
  // Goes the other way, from the panel's integers to the bar's doubles. The largest value has to
  // come back unchanged, and the minimum may be negative.
  panel->SetValue(120);
  panel->SetMinimum(-40);
  panel->SetMaximum(9007199254740992);  // 2^53, exactly a double
  panel->SetTargetLow(95);
  panel->SetTargetHigh(105);
  EXPECT_EQ(panel->Value(), 120);
  EXPECT_DOUBLE_EQ(panel->progressBrightness.Value(), 120);
  EXPECT_DOUBLE_EQ(panel->progressBrightness.ValueMinimum(), -40);
  EXPECT_EQ(panel->Maximum(), 9007199254740992);
  EXPECT_DOUBLE_EQ(panel->progressBrightness.TargetLow(), 95);
  EXPECT_DOUBLE_EQ(panel->progressBrightness.TargetHigh(), 105);
}

TEST_F(BrightnessPanelTest, TheButtonRaisesUpdateWhateverItsCaptionAndFollowsCanUpdate) {
  ShowAwayFromThePointer();
  int updates = 0, moves = 0;
  panel->onUpdatePressed = [&](calibrationBrightnessContainer& p) {
    EXPECT_EQ(&p, panel);
    ++updates;
  };
  panel->onMovePressed = [&](calibrationBrightnessContainer&) { ++moves; };
  panel->SetTargetText("Target: 120 cd/m^2");
  // The caption is only text: the click below must still raise the update event.
  panel->SetButtonText("Done");
  EXPECT_EQ(panel->ButtonText(), "Done");
  EXPECT_EQ(panel->TargetText(), "Target: 120 cd/m^2");
  // Setting the target text must leave its neighbour alone.
  EXPECT_EQ(panel->CurrentText(), "Current: #1 cd/m^2");
  fw::testing::Click(panel->buttonUpdate, 50, 19);
  EXPECT_EQ(updates, 1);
  // CanUpdate works through the button's enabled state, so the next click is swallowed and the
  // count stays at 1.
  panel->SetCanUpdate(false);
  EXPECT_FALSE(panel->buttonUpdate.Enabled());
  fw::testing::Click(panel->buttonUpdate, 50, 19);
  EXPECT_EQ(updates, 1);
  // Enabling the button directly must show in CanUpdate(), which rules out a separate flag in the
  // panel that could drift from the button.
  panel->buttonUpdate.SetEnabled(true);  // whoever changes it
  EXPECT_TRUE(panel->CanUpdate());
  fw::testing::Click(panel->buttonMove);
  EXPECT_EQ(moves, 1);
  // The move button must not raise the update event as well.
  EXPECT_EQ(updates, 1);
}

TEST_F(BrightnessPanelTest, IsOutlinedAtItsCurrentSize) {
  window->Show();
  ExpectOutline("brightness.png");
  // Shrinks the panel while the window is open. The right edge is now sampled at 299 and the
  // bottom at 149, so an outline drawn at the design size would miss them.
  panel->SetBounds(fw::Rect{kLeft, kTop, 300, 150});
  ExpectOutline("brightness-smaller.png");
}

TEST_F(BrightnessPanelTest, AnEmptyBarRangeDrawsNoValue) {
  // A target below the bar's scale before the first reading: both ends 0.
  panel->progressBrightness.SetCustomColors(true);
  // With both ends at 0 the range has no width, and a value's share of it would be zero divided by
  // zero. The drawing has to cope with that and leave the value out.
  panel->SetMinimum(0);
  panel->SetMaximum(0);
  panel->SetValue(0);
  panel->SetTargetLow(0);
  panel->SetTargetHigh(0);
  window->Show();
  fw::testing::GrabToPNG(*window, folder_ + "/brightness-empty-range.png");
  // Nothing of the value's green over the track.
  for (int x = 30; x < 290; x += 40) {
    const fw::Color c = fw::testing::PixelAt(*window, kLeft + 20 + x, kTop + 86 + 8);
    // Green counts as the value's colour only when red is low; a white or light grey track is high
    // in both and passes.
    EXPECT_FALSE(c.green > 200 && c.red < 200) << x << ": " << ColorText(c);
  }
}

// --- the pre-calibration target panel ---------------------------------------------------------------

TEST_F(TargetPanelTest, BuildsItsArraysAndCaptions) {
  // The order matters: index 0 is color, 1 kelvin and 2 brightness, and each label must carry the
  // index it was created with.
  const char* headings[3] = {"Color", "Kelvin", "Brightness"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(panel->Header(i).Index(), i);
    EXPECT_EQ(panel->Header(i).Text(), headings[i]);
    EXPECT_EQ(panel->TargetLabel(i).Text(), "Target:");
    EXPECT_EQ(panel->CurrentLabel(i).Text(), "Current:");
    // Compares addresses: a lookup by name and index has to reach the very control that the
    // accessor returns, not an equal copy.
    EXPECT_EQ(panel->template Find<precalibrationTargetContainer::targetLabel>("targetLabel", i),
              &panel->TargetLabel(i));
  }
  // Three columns, so 3 is the first index past the end; it throws instead of returning some other
  // label.
  EXPECT_THROW(panel->Header(3), std::out_of_range);
  EXPECT_EQ(panel->differenceLabel.Text(), "Difference:");
  EXPECT_EQ(panel->buttonUpdate.Text(), "Update");
  EXPECT_EQ(panel->Canvas1.Bounds(), (fw::Rect{51, 41, 230, 144}));
  EXPECT_FALSE(panel->Canvas1.AllowFocus());
}

TEST_F(TargetPanelTest, TextsAreShownAndReadBackVerbatim) {
  using Panel = precalibrationTargetContainer;
  // One text property: its setter, its getter and the label expected to show it. Checking the
  // label as well catches a setter and getter that agree with each other but use the wrong
  // control.
  struct Property {
    std::function<void(const std::string&)> set;
    std::function<std::string()> get;
    fw::Label& label;
  };
  Panel& q = *panel;
  const Property properties[] = {
      {[&](const std::string& t) { q.SetTargetColor(t); }, [&] { return q.TargetColor(); }, q.valueColorTarget},
      {[&](const std::string& t) { q.SetValueColor(t); }, [&] { return q.ValueColor(); }, q.valueColorCurrent},
      {[&](const std::string& t) { q.SetDifferenceColor(t); }, [&] { return q.DifferenceColor(); },
       q.valueColorDifference},
      {[&](const std::string& t) { q.SetTargetKelvin(t); }, [&] { return q.TargetKelvin(); }, q.valueKelvinTarget},
      {[&](const std::string& t) { q.SetValueKelvin(t); }, [&] { return q.ValueKelvin(); }, q.valueKelvinCurrent},
      {[&](const std::string& t) { q.SetTargetBrightness(t); }, [&] { return q.TargetBrightness(); },
       q.valueBrightnessTarget},
      {[&](const std::string& t) { q.SetValueBrightness(t); }, [&] { return q.ValueBrightness(); },
       q.valueBrightnessCurrent},
  };
  // Numbers the first text from 0 to 6, so that no two properties start with the same text and a
  // label left over from another one cannot match.
  int n = 0;
  for (const Property& p : properties) {
    // The leading blank, the decimal comma and the double blank would be lost if the panel trimmed
    // or reformatted its input.
    const std::string texts[] = {" 0,3127 x  0.329 " + std::to_string(n++), "6500 K", ""};
    for (const std::string& text : texts) {
      p.set(text);
      EXPECT_EQ(p.get(), text);
      EXPECT_EQ(p.label.Text(), text);
    }
  }
}

TEST_F(TargetPanelTest, UpdateFollowsCanUpdateAndMoveAlwaysRaises) {
  ShowAwayFromThePointer();
  int updates = 0, moves = 0;
  panel->onUpdatePressed = [&](precalibrationTargetContainer& p) {
    EXPECT_EQ(&p, panel);
    ++updates;
  };
  panel->onMovePressed = [&](precalibrationTargetContainer& p) {
    EXPECT_EQ(&p, panel);
    ++moves;
  };
  // Disabled before the first click, so an update raised here could not be an earlier one.
  panel->SetCanUpdate(false);
  EXPECT_FALSE(panel->CanUpdate());
  fw::testing::Click(panel->buttonUpdate, 50, 19);
  EXPECT_EQ(updates, 0);
  // Moving does not depend on CanUpdate: the panel can be moved while updating is off, and again
  // once it is on.
  fw::testing::Click(panel->buttonMove);
  EXPECT_EQ(moves, 1);
  panel->SetCanUpdate(true);
  fw::testing::Click(panel->buttonUpdate, 50, 19);
  EXPECT_EQ(updates, 1);
  fw::testing::Click(panel->buttonMove);
  EXPECT_EQ(moves, 2);
}

TEST_F(TargetPanelTest, OpensWithAFreshZoneAndIsFramedOnEveryRepaint) {
  // The panel opened with its window; nothing has painted the canvas yet.
  ASSERT_TRUE(panel->mToleranceRect);
  // Zero width is the state before the first painting, so this has to be checked before the window
  // is shown.
  EXPECT_EQ(panel->mToleranceRect->Width, 0);
  window->Show();
  ExpectOutline("target-empty.png");
  // A new text changes the panel's content between the two pictures; the frame must be there in
  // the second as in the first, not only after opening.
  panel->SetTargetColor("0.3127, 0.3290");
  ExpectOutline("target-filled.png");
}

}  // namespace
