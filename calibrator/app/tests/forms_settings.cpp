// Rows of the form table (forms_table.h) for the settings group: the
// classic wizard window, the profiling window, the classic settings
// dialogs and the name prompts.
#include "classicmeasuring/ProfileDialog.h"
#include "forms_table.h"
#include "mainwindow/AppDialog.h"
#include "settingsdialogs/AdvancedSettings.h"
#include "settingsdialogs/CustomColorTemperatureDialog.h"
#include "settingsdialogs/CustomValueDialogs.h"
#include "settingsdialogs/ManufDialog.h"
#include "settingsdialogs/PreferencesDialog.h"
#include "settingsdialogs/ProfileName.h"
#include "settingsdialogs/RenameDisplay.h"

namespace forms_test {
namespace {

const FormCase kRows[] = {
    FormRow<AppDialog>("AppDialog", kLayoutAndOneBatch),
    FormRow<ProfileDialog>("ProfileDialog", kLayoutAndOneBatch),
    FormRow<AdvancedSettings>("AdvancedSettings", kLayoutAndTwoBatches),
    FormRow<CustomGammaDialog>("CustomGammaDialog", kLayoutAndOneBatch),
    FormRow<CustomLuminanceDialog>("CustomLuminanceDialog", kLayoutAndOneBatch),
    FormRow<CustomColorTemperatureDialog>("CustomColorTemperatureDialog", kLayoutAndOneBatch),
    FormRow<ManufDialog>("ManufDialog", kLayoutAndOneBatch),
    FormRow<PreferencesDialog>("PreferencesDialog", kLayoutAndTwoBatches),
    FormRow<ProfileName>("ProfileName", kLayoutAndOneBatch),
    FormRow<RenameDisplay>("RenameDisplay", kLayoutAndOneBatch),
};
INSTANTIATE_TEST_SUITE_P(Settings, EveryForm, ::testing::ValuesIn(kRows), RowName);

}  // namespace
}  // namespace forms_test
