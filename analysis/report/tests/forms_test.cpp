// Every form class of the analysis application builds itself through its
// form steps, in the order its class gives: the patch window, the main
// window and the report window.
#include <gtest/gtest.h>

#include <functional>

#include "analysis_mainwindow/wndMain.h"
#include "analysis_report/wndReport.h"
#include "analysis_windows/wndPatch.h"
#include "fw/form_table.h"
#include "test_world/world.h"

namespace forms_test {
namespace {

using fw::testing::FormCase;
using fw::testing::FormRow;
using fw::testing::kLayoutAndControls;
using fw::testing::Steps;

class EveryForm : public test_world::WorldTest, public ::testing::WithParamInterface<FormCase> {
 protected:
  test_world::Options WorldOptions() const override { return {.description = "two-displays.json", .tracker = true}; }
};

TEST_P(EveryForm, BuildsThroughItsFormStepsInTheirOrder) {
  const FormCase& c = GetParam();
  EXPECT_EQ(c.build(), c.steps) << c.form;
}

const FormCase kRows[] = {
    FormRow<wndPatch>("wndPatch", kLayoutAndControls),
    FormRow<wndMain>("wndMain", kLayoutAndControls, std::function<void()>{}),
    FormRow<wndReport>("wndReport",
                       Steps{"Layout", "CreateControls", "_CreateControls0", "_CreateControls1", "_CreateControls2"}),
};
INSTANTIATE_TEST_SUITE_P(Analysis, EveryForm, ::testing::ValuesIn(kRows), fw::testing::RowName);

}  // namespace
}  // namespace forms_test
