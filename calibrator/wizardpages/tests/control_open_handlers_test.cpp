// The pages' handlers of their controls' Open event: each runs once, when
// its control opens (a page's controls open before the page itself), and
// the page's own opening does not run it again. Each page is embedded on its
// own into an open wizard window, on the virtual display.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "controls/MultiPopupMenu.h"
#include "fw/controls.h"
#include "texts/ConsoleStrings.h"
#include "wizard_env.h"
#include "wizardpages/SelectMonitorControl.h"
#include "wizardpages/TGT_CalibrationSettings.h"
#include "wizardpages/TGT_ExpertCalibrationSettings.h"
#include "wizardpages/TGT_Monitor.h"
#include "wizardpages/TGT_MonitorType.h"
#include "wizardpages/TGT_RecalibrationSettings.h"

namespace {

using wizard_test::WizardTest;

struct OpenCase {
  std::string name;
  std::function<std::unique_ptr<WizardPage>()> make;
  std::string control;
  // Whether the handler's work is there on the page's control.
  std::function<bool(WizardPage& page, fw::Control& control)> done;
  // Takes that work away again.
  std::function<void(fw::Control& control)> undo;
};

std::ostream& operator<<(std::ostream& out, const OpenCase& c) { return out << c.name; }

template <class Page>
std::unique_ptr<WizardPage> Make() {
  return std::make_unique<Page>();
}

// The selector reports its changes to the page and marks displays never
// calibrated "Uncalibrated".
bool SelectorSetUp(WizardPage& page, fw::Control& control) {
  auto& selector = dynamic_cast<SelectMonitorControl&>(control);
  return selector.m_ownerPage == dynamic_cast<MultimonitorWizardPage*>(&page) &&
         selector.m_additionalText == "Uncalibrated";
}

void UndoSelector(fw::Control& control) {
  auto& selector = dynamic_cast<SelectMonitorControl&>(control);
  selector.m_ownerPage = nullptr;
  selector.m_additionalText.clear();
}

// The combined menu offers the gamma pop-up, then the curve pop-up.
bool CurveMenusAttached(WizardPage& page, fw::Control& control) {
  auto& menu = dynamic_cast<MultiPopupMenu&>(control);
  return menu.mMenus == std::vector<fw::PopupMenu*>{page.Find<fw::PopupMenu>("GammaPopup"),
                                                    page.Find<fw::PopupMenu>("CurvePopup")} &&
         menu.mMenuNames == std::vector<std::string>{ConsoleStrings::kGammaCurve(), ConsoleStrings::kNonGammaCurve()};
}

void UndoCurveMenus(fw::Control& control) {
  auto& menu = dynamic_cast<MultiPopupMenu&>(control);
  menu.mMenus.clear();
  menu.mMenuNames.clear();
}

class ControlOpenHandlers : public WizardTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(ControlOpenHandlers, RunOnceWhenTheirControlOpensAndNotAgainWithThePage) {
  const OpenCase& c = GetParam();
  Open();
  std::unique_ptr<WizardPage> made = c.make();
  WizardPage& page = *made;
  fw::Control* control = page.FindControl(c.control);
  ASSERT_NE(control, nullptr) << c.control;
  const std::function<void()> bound = control->onOpening;
  ASSERT_TRUE(bound) << c.control << "'s Open has no handler";
  int runs = 0;
  bool doneAtOpen = false;
  control->onOpening = [&] {
    ++runs;
    bound();
    doneAtOpen = c.done(page, *control);
    c.undo(*control);
  };
  wizard_->AddControl(std::move(made), "ProbedPage", fw::Rect{0, 0, 999, 677});
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(doneAtOpen) << "the handler's work, when the control opened";
  EXPECT_FALSE(c.done(page, *control)) << "done again after the control opened";
}

INSTANTIATE_TEST_SUITE_P(Pages, ControlOpenHandlers,
                         ::testing::Values(OpenCase{"ExpertSelector", Make<TGT_ExpertCalibrationSettings>,
                                                    "m_selectMonitorControl", SelectorSetUp, UndoSelector},
                                           OpenCase{"ExpertCurveMenu", Make<TGT_ExpertCalibrationSettings>,
                                                    "CombinedCurveMenu", CurveMenusAttached, UndoCurveMenus},
                                           OpenCase{"SelectDisplaySelector", Make<TGT_Monitor>,
                                                    "m_selectMonitorControl", SelectorSetUp, UndoSelector},
                                           OpenCase{"DisplayKindSelector", Make<TGT_MonitorType>,
                                                    "m_selectMonitorControl", SelectorSetUp, UndoSelector},
                                           OpenCase{"CalibrationSettingsSelector", Make<TGT_CalibrationSettings>,
                                                    "m_selectMonitorControl", SelectorSetUp, UndoSelector},
                                           OpenCase{"RecalibrationSettingsSelector", Make<TGT_RecalibrationSettings>,
                                                    "m_selectMonitorControl", SelectorSetUp, UndoSelector}),
                         [](const ::testing::TestParamInfo<OpenCase>& info) { return info.param.name; });

}  // namespace
