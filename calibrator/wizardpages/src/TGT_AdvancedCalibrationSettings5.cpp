#include "wizardpages/TGT_AdvancedCalibrationSettings5.h"

#include "PageTitle.h"

TGT_AdvancedCalibrationSettings5::TGT_AdvancedCalibrationSettings5() { AddPageTitle(*this, "Advanced calibration settings"); }
