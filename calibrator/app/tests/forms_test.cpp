// Every form class of the main application builds itself through its form
// steps, in the order its class gives; the classic measuring windows' rows.
#include "forms_table.h"

#include "classicmeasuring/CalibrateDialog.h"
#include "classicmeasuring/PreCalDialog.h"
#include "classicmeasuring/ValidateDialog.h"

namespace forms_test {
namespace {

TEST_P(EveryForm, BuildsThroughItsFormStepsInTheirOrder) {
  const FormCase& c = GetParam();
  EXPECT_EQ(c.build(), c.steps) << c.form;
}

const FormCase kClassicMeasuring[] = {
    FormRow<PreCalDialog>("PreCalDialog", kLayoutAndOneBatch),
    FormRow<CalibrateDialog>("CalibrateDialog", kLayoutAndOneBatch),
    FormRow<ValidateDialog>("ValidateDialog", kLayoutAndOneBatch),
};
INSTANTIATE_TEST_SUITE_P(ClassicMeasuring, EveryForm, ::testing::ValuesIn(kClassicMeasuring), RowName);

}  // namespace
}  // namespace forms_test
