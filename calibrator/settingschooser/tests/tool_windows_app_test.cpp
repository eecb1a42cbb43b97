// The classic curves viewer and curve editor, open beside the newer
// interface, follow what its panels change: a tone curve chosen in the
// settings panel, and a display chosen in the display chooser.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "curves/Curve.h"
#include "curves/Curves.h"
#include "curves/CurvesEdit.h"
#include "displayinfo/DisplayInfo.h"
#include "displaysetup/displaySetupChooser.h"
#include "fw/ui_testing.h"
#include "globals/Globals.h"
#include "settingschooser/calibrationSettingsChooser.h"
#include "shell_env.h"
#include "toolkit/window.h"

namespace {

class ToolWindowsAppTest : public shell_test::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    window = fw::NewWindow<TavrelUI::OmbrixWindow>();
    window->SetBounds(fw::Rect{40, 40, calibrationSettingsChooser::kWidth, calibrationSettingsChooser::kHeight});
    window->Show();
  }
  void TearDown() override {
    for (fw::Window* open : {Globals::gCurves, Globals::gCurvesEdit})
      if (open) open->Close();
    window->Close();
    window.reset();
    ShellTest::TearDown();
  }
  template <class Panel>
  Panel& Embed(int width, int height) {
    auto& panel = dynamic_cast<Panel&>(fw::EmbedWithin(std::make_unique<Panel>(), *window, "panel", 0, 0, width, height));
    fw::testing::ProcessEvents();
    return panel;
  }
  Curves& OpenViewer() {
    app_.DoMenuItemCurves();
    fw::testing::ProcessEvents();
    return dynamic_cast<Curves&>(*Globals::gCurves);
  }
  CurvesEdit& OpenEditor() {
    app_.DoMenuItemEditCurves();
    fw::testing::ProcessEvents();
    return dynamic_cast<CurvesEdit&>(*Globals::gCurvesEdit);
  }
  // The red target series of a chart against the display's own target.
  static void ExpectRedTargetOf(GraphCanvas& chart, const plugins::Lumtra& display, const std::string& which) {
    ASSERT_FALSE(chart.getSets().empty()) << which;
    const DataSet& red = *chart.getSets()[0];
    ASSERT_EQ(red.name(), Curve::SeriesName(Curve::CurveKind::Target, 0)) << which;
    Curve::CurveBuffer target{};
    ASSERT_TRUE(display.GetTarget(0, Curve::kPoints, target.data()));
    for (int i = 0; i < Curve::kPoints; ++i) EXPECT_EQ(red.yvalue(i), target[i] * 255) << which << " point " << i;
  }

  std::shared_ptr<TavrelUI::OmbrixWindow> window;
};

TEST_F(ToolWindowsAppTest, AToneCurveChosenInTheSettingsPanelRedrawsTheOpenCurveWindows) {
  auto& panel = Embed<calibrationSettingsChooser>(calibrationSettingsChooser::kWidth, calibrationSettingsChooser::kHeight);
  panel.Update();
  Curves& viewer = OpenViewer();
  CurvesEdit& editor = OpenEditor();
  ASSERT_NE(Globals::gGamma.GetTargetGamma(), 1.8);

  TavrelUI::OmbrixPopupMenu::Item gamma18;
  for (int i = 0; i <= panel.menuGammaCurve->LastItemIndex(); ++i) {
    const auto item = panel.menuGammaCurve->ItemAt(i);
    if (item->Tag().GetType() == fw::Variant::Type::Double && item->Tag().DoubleValue() == 1.8) gamma18 = item;
  }
  ASSERT_TRUE(gamma18);
  // Chosen as a user's pick: the pop-up is not locked.
  panel.menuGammaCurve->SetSelectedItem(gamma18);
  ASSERT_DOUBLE_EQ(Globals::gGamma.GetTargetGamma(), 1.8);

  ExpectRedTargetOf(viewer.m_GraphView(), Globals::gGamma, "viewer");
  ExpectRedTargetOf(editor.m_GraphView(), Globals::gGamma, "editor");
}

TEST_F(ToolWindowsAppTest, ADisplayChosenInTheDisplayChooserIsShownByTheOpenViewer) {
  const plugins::Lumtra first = Globals::gGammaTracker.GetGammaObject(0);
  const plugins::Lumtra second = Globals::gGammaTracker.GetGammaObject(1);
  ASSERT_FALSE(first.IsNil() || second.IsNil());
  const std::string firstName = DisplayInfo::GetValue(first, "DisplayNameUser", "");
  ASSERT_NE(firstName, DisplayInfo::GetValue(second, "DisplayNameUser", ""));
  // The second display is being worked on; the first is chosen, which needs
  // no confirmation.
  Globals::gGamma = second;
  Globals::gGammaTracker.SetCurrentGammaObject(second);
  Curves& viewer = OpenViewer();
  auto& chooser = Embed<displaySetupChooser>(displaySetupChooser::kWidth, displaySetupChooser::kHeight);
  ASSERT_NE(viewer.m_TxtDisplayName().Text(), firstName);

  for (int i = 0; i <= chooser.menuDisplay().LastItemIndex(); ++i)
    if (DisplayMenuItem::TagOf(chooser.menuDisplay().ItemAt(i)) == first)
      chooser.menuDisplay().SetSelectedItem(chooser.menuDisplay().ItemAt(i));
  ASSERT_TRUE(Globals::gGamma == first);

  EXPECT_EQ(viewer.m_TxtDisplayName().Text(), firstName);
  ExpectRedTargetOf(viewer.m_GraphView(), first, "viewer");
}

}  // namespace
