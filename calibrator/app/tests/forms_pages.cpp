// Rows of the form table (forms_table.h) for the pages group.
#include "forms_table.h"

#include "wizardpages/CAL_PlaceSensor.h"
#include "wizardpages/CAL_ProfileCreated.h"
#include "wizardpages/CLR_KelvinPreset.h"
#include "wizardpages/CLR_KelvinSlider.h"
#include "wizardpages/INF_SoftProofStart.h"
#include "wizardpages/TGT_AdvancedCalibrationSettings5.h"
#include "wizardpages/TGT_CalibrationSettings.h"
#include "wizardpages/TGT_Curve.h"
#include "wizardpages/TGT_ExpertCalibrationSettings.h"

namespace forms_test {
namespace {

const FormCase kRows[] = {
    FormRow<INF_SoftProofStart>("INF_SoftProofStart", kLayoutAndControls),
    FormRow<CLR_KelvinPreset>("CLR_KelvinPreset", kLayoutAndControls),
    FormRow<CLR_KelvinSlider>("CLR_KelvinSlider", kLayoutAndControls),
    FormRow<CAL_PlaceSensor>("CAL_PlaceSensor", kLayoutAndControls),
    FormRow<CAL_ProfileCreated>("CAL_ProfileCreated", Steps{"_LinkCC", "Layout", "CreateControls", "_CreateControls0"}),
    FormRow<TGT_CalibrationSettings>("TGT_CalibrationSettings", kLayoutAndControls),
    FormRow<TGT_Curve>("TGT_Curve", kLayoutAndControls),
    FormRow<TGT_AdvancedCalibrationSettings5>("TGT_AdvancedCalibrationSettings5", kLayoutAndControls),
    FormRow<TGT_ExpertCalibrationSettings>("TGT_ExpertCalibrationSettings", kLayoutAndControls),
};
INSTANTIATE_TEST_SUITE_P(Pages, EveryForm, ::testing::ValuesIn(kRows), RowName);

}  // namespace
}  // namespace forms_test
