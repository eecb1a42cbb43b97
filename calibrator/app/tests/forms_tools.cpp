// Rows of the form table (forms_table.h) for the tools group.
#include "colorimeter/Colorimeter.h"
#include "curves/Curves.h"
#include "curves/CurvesEdit.h"
#include "forms_table.h"
#include "history/HistoryWindow.h"
#include "online/ConsentPrompts.h"
#include "online/SoftwareUpdateAvailable.h"
#include "online/SoftwareUpdateCheckDialog.h"
#include "online/SoftwareUpdateCurrent.h"
#include "online/TextPromptWindow.h"

namespace forms_test {
namespace {

// Pairs each tool window and online prompt with the build steps it is expected to run through. The
// EveryForm test compares what a row's build() returns with the steps listed here, so a form whose
// step order changes needs its row changed too. SoftwareUpdateUpgrade spells out its four steps
// instead of using a shared constant.
const FormCase kRows[] = {
    FormRow<HistoryWindow>("HistoryWindow", kLayoutAndOneBatch),
    FormRow<Colorimeter>("Colorimeter", kLayoutAndTwoBatches),
    FormRow<Curves>("Curves", kLayoutAndOneBatch),
    FormRow<CurvesEdit>("CurvesEdit", kLayoutAndOneBatch),
    FormRow<SoftwareUpdateCheckDialog>("SoftwareUpdateCheckDialog", kLayoutAndOneBatch),
    FormRow<SoftwareUpdateCurrent>("SoftwareUpdateCurrent", kLayoutAndOneBatch),
    FormRow<SoftwareUpdateAvailable>("SoftwareUpdateAvailable", kLayoutAndOneBatch),
    FormRow<SoftwareUpdateUpgrade>("SoftwareUpdateUpgrade",
                                   Steps{"_LinkCC", "Layout", "CreateControls", "_CreateControls0"}),
    FormRow<SoftwareUpdatePrompt>("SoftwareUpdatePrompt", kLayoutAndOneBatch),
    FormRow<ShareInformationPrompt>("ShareInformationPrompt", kLayoutAndOneBatch),
    FormRow<TextPromptWindow>("TextPromptWindow", kLayoutAndOneBatch, std::string("Notice"), false),
};
// The prefix Tools keeps these cases apart from the other groups that instantiate EveryForm, so it
// must stay unique among them.
INSTANTIATE_TEST_SUITE_P(Tools, EveryForm, ::testing::ValuesIn(kRows), RowName);

}  // namespace
}  // namespace forms_test
