// The new-curve window, shown modally as the settings panel's "Select
// Curve" shows it, on the virtual display: nudges that change only the
// target, Reset redrawing an open editor, OK writing a curve file (or not),
// Cancel and the close box.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "curves/CurvesEdit.h"
#include "curves/CurvesNew.h"
#include "curves_env.h"
#include "fw/screens.h"
#include "fw/ui_testing.h"
#include "globals/ClassicColours.h"
#include "globals/Globals.h"

namespace {

using NewCurve = ::CurvesNew;
using curves_test::Press;
using curves_test::Samples;
namespace fs = std::filesystem;

const std::string kWriteError = "Sorry, there was a problem writing the Target file.";

}  // namespace

namespace suites {

class CurvesNew : public curves_test::CurvesTest {
 protected:
  void TearDown() override {
    if (Globals::gCurvesEdit) Globals::gCurvesEdit->Close();
    CurvesTest::TearDown();
  }
  // Shows a new-curve window modally, as its openers do, running the step
  // inside it; the window once it has closed.
  std::shared_ptr<NewCurve> RunModal(std::function<void(NewCurve&)> step) {
    auto window = fw::NewWindow<NewCurve>();
    fw::testing::QueueModalStep([step](fw::Window& w) { step(dynamic_cast<NewCurve&>(w)); });
    window->ShowModal();
    EXPECT_TRUE(window->IsClosed());
    return window;
  }
};

TEST_F(CurvesNew, ANudgeChangesOnlyTheTargetAndOkWritesACurveFile) {
  CalibrateGrey();
  app_->DoMenuItemEditCurves();
  auto& editor = dynamic_cast<::CurvesEdit&>(*Globals::gCurvesEdit);
  fw::testing::ProcessEvents();
  const std::array<Samples, 3> before = Targets();
  const std::vector<float> table = LoadedTable();
  const std::string file = App::CurvesFolder().Child("Soft.crv").Path();
  auto window = RunModal([&](NewCurve& w) {
    EXPECT_EQ(w.Title(), "New Curve");
    EXPECT_EQ(w.Kind(), fw::WindowKind::MovableModal);
    EXPECT_EQ(w.Width(), 671);
    EXPECT_EQ(w.Height(), 538);
    // On the display whose curve it shapes, in its middle.
    const fw::Rect screen = fw::ScreenForDisplayOrMain(Globals::gGamma.GetMonitorHandle()).bounds;
    EXPECT_NEAR(w.Left() + w.Width() / 2.0, screen.left + screen.width / 2.0, 40);
    EXPECT_NEAR(w.Top() + w.Height() / 2.0, screen.top + screen.height / 2.0, 40);
    const fw::PushButton* buttons[] = {&w.m_OK1, &w.m_Cancel1, &w.m_Reset1, &w.m_Help1};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(buttons[i]->Bounds(), (fw::Rect{523, 392 + 36 * i, 128, 22}));
    EXPECT_FALSE(w.m_Help1.Visible());
    // The channel pop-up stands in a group box; only the curve-kind panel is
    // a rounded one, filled with the classic background.
    EXPECT_NE(dynamic_cast<const fw::GroupBox*>(&w.GroupBox1()), nullptr);
    EXPECT_EQ(w.GroupBox1().Name(), "GroupBox");
    EXPECT_EQ(w.GroupBox2().FillColor(), ClassicColours::kBack);
    // The channel and curve-kind panels with their headings fill the
    // right-hand column from top 9 to 256, lefts 497 to 531.
    const fw::Control* column[] = {&w.TargetLumValuesGroupText(),
                                   &w.GroupBox1(),
                                   &w.m_Channel(),
                                   &w.TargetLumValuesGroupText1(),
                                   &w.GroupBox2(),
                                   &w.m_ShowTarget(),
                                   &w.m_ShowUncalibrated(),
                                   &w.m_ShowCalibrated(),
                                   &w.m_ShowCorrection(),
                                   &w.StaticTextEX1(),
                                   &w.StaticTextEX2(),
                                   &w.StaticTextEX3(),
                                   &w.StaticTextEX4()};
    int top = 9999, bottom = 0, left = 9999, right = 0;
    for (const fw::Control* c : column) {
      top = std::min(top, c->Top());
      bottom = std::max(bottom, c->Top() + c->Height());
      left = std::min(left, c->Left());
      right = std::max(right, c->Left());
    }
    EXPECT_EQ(top, 9);
    EXPECT_EQ(bottom, 256);
    EXPECT_EQ(left, 497);
    EXPECT_EQ(right, 531);
    // Only the target curves show; the calibrated box stays enabled.
    EXPECT_EQ(curves_test::Names(w.m_GraphView()),
              (std::vector<std::string>{"Red Target", "Green Target", "Blue Target"}));
    EXPECT_TRUE(w.m_ShowCalibrated().Enabled());

    fw::testing::ChooseRow(w.m_Channel(), 2);
    Press(w.m_UpDownArrows(4), true);
    EXPECT_NEAR(Targets()[1][5], before[1][5] + 1.0 / 256, 1e-9);
    EXPECT_NEAR(Targets()[0][5], before[0][5], 1e-9);
    EXPECT_EQ(curves_test::Names(w.m_GraphView()), std::vector<std::string>{"Green Target"});
    EXPECT_EQ(LoadedTable(), table) << "nothing is loaded";

    // Reset puts back and redraws the open editor, loading nothing.
    // The old set is held, so a new one can never be given its address.
    const std::shared_ptr<DataSet> drawn = editor.m_GraphView().getSets().front();
    fw::testing::Click(w.m_Reset1);
    EXPECT_NE(editor.m_GraphView().getSets().front(), drawn);
    EXPECT_NEAR(Targets()[1][5], before[1][5], 1e-9);
    EXPECT_EQ(LoadedTable(), table);

    // The arrows keep their form places after a resize.
    fw::testing::ResizeAsUser(w, 900, 700);
    fw::testing::ProcessEvents();
    EXPECT_EQ(w.m_UpDownArrows(0).Left(), 96);
    EXPECT_EQ(w.m_UpDownArrows(8).Left(), 401);

    Press(w.m_UpDownArrows(6), false);
    services_->QueueDialogAnswer(file);
    fw::testing::Click(w.m_OK1);
  });
  EXPECT_EQ(window->mMsg, 1);
  EXPECT_EQ(window->mName, "Soft.crv");
  EXPECT_EQ(window->mPath, file);
  EXPECT_TRUE(fs::is_regular_file(file));
  EXPECT_NEAR(Targets()[1][7], before[1][7] - 1.0 / 256, 1e-9) << "the curve stays in the target";
  EXPECT_EQ(LoadedTable(), table);
  EXPECT_TRUE(Globals::gCurvesEdit == &editor);
}

TEST_F(CurvesNew, EachWayItEndsLeavesItsOutcome) {
  const std::array<Samples, 3> before = Targets();

  // The save dialog cancelled.
  auto cancelled = RunModal([](NewCurve& w) {
    Press(w.m_UpDownArrows(1), true);
    fw::testing::Click(w.m_OK1);
  });
  EXPECT_EQ(cancelled->mMsg, 2);
  EXPECT_EQ(cancelled->mName, "");
  EXPECT_EQ(cancelled->mPath, "");
  EXPECT_NEAR(Targets()[0][2], before[0][2] + 1.0 / 256, 1e-9);

  // A folder that does not exist: the failure shown, no file claimed.
  const std::string nowhere = folder_ + "/missing/folder/x.crv";
  auto failed = RunModal([this, nowhere](NewCurve& w) {
    services_->QueueDialogAnswer(nowhere);
    ExpectErrorWindow();
    fw::testing::Click(w.m_OK1);
  });
  EXPECT_EQ(failed->mMsg, 0);
  EXPECT_EQ(failed->mPath, "");
  const std::vector<std::string> errors = TakeErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].substr(0, kWriteError.size()), kWriteError);
  EXPECT_FALSE(fs::exists(nowhere));

  // The close box keeps the steps.
  auto closed = RunModal([](NewCurve& w) {
    Press(w.m_UpDownArrows(1), true);
    fw::testing::CloseAsUser(w);
  });
  EXPECT_EQ(closed->mMsg, 0);
  EXPECT_NEAR(Targets()[0][2], before[0][2] + 2.0 / 256, 1e-9);

  // Cancel puts back the target the window opened with.
  const std::array<Samples, 3> opened = Targets();
  auto cancel = RunModal([](NewCurve& w) {
    for (int i = 0; i < 5; ++i) Press(w.m_UpDownArrows(3), false);
    fw::testing::Click(w.m_Cancel1);
  });
  EXPECT_EQ(cancel->mMsg, 2);
  const std::array<Samples, 3> after = Targets();
  for (int c = 0; c < 3; ++c)
    for (int i = 0; i < 11; ++i) EXPECT_NEAR(after[c][i], opened[c][i], 1e-9) << c << " " << i;
  EXPECT_EQ(Globals::gGamma.GetTargetGamma(), -1) << "the opening target was hand-made already";
}

TEST_F(CurvesNew, WithoutADisplayNothingChanges) {
  const plugins::Lumtra kept = Globals::gGamma;
  Globals::gGamma = plugins::Lumtra();
  auto window = RunModal([](NewCurve& w) {
    for (int i = 0; i < 9; ++i) EXPECT_FALSE(w.m_UpDownArrows(i).Enabled());
    Press(w.m_UpDownArrows(0), true);
    fw::testing::Click(w.m_Reset1);
    fw::testing::Click(w.m_OK1);
  });
  Globals::gGamma = kept;
  EXPECT_EQ(window->mMsg, 0);
  EXPECT_TRUE(Messages().empty());
}

}  // namespace suites
