// Rows of the form table (forms_table.h) for the periphery group.
#include "forms_table.h"

#include <cstdint>
#include <string>

#include "classiccontrols/CrossHair.h"
#include "controls/StatusIndicatorControl.h"
#include "dialogs/AlertDialog.h"
#include "dialogs/OKCancelDialog.h"
#include "dialogs/TextPromptWindowModal.h"
#include "fw/picture.h"
#include "infowindows/Information.h"

namespace forms_test {
namespace {

const FormCase kRows[] = {
    FormRow<OKCancelDialog>("OKCancelDialog", kLayoutAndOneBatch, std::string("Continue?")),
    FormRow<Information>("Information", kLayoutAndOneBatch),
    FormRow<StatusIndicatorControl>("StatusIndicatorControl",
                                    Steps{"_LinkCC", "Layout", "CreateControls", "_CreateControls0", "_CreateControls1"}),
    FormRow<CrossHair>("CrossHair", kLayoutAndControls),
    FormRow<AlertDialog>("AlertDialog", kLayoutAndOneBatch, std::string("Done."), true, fw::Picture(), true,
                         int64_t{0}, int64_t{-1}),
    FormRow<TextPromptWindowModal>("TextPromptWindowModal", kLayoutAndOneBatch, std::string("Save As..."),
                                   std::string("Save Display Profile:"), std::string(), std::string("Display"),
                                   fw::Picture(), int64_t{64}),
};
INSTANTIATE_TEST_SUITE_P(Periphery, EveryForm, ::testing::ValuesIn(kRows), RowName);

}  // namespace
}  // namespace forms_test
