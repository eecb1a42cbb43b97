#include "wizardpages/TGT_CalibrationSettings.h"

#include "PageTitle.h"

TGT_CalibrationSettings::TGT_CalibrationSettings() { AddPageTitle(*this, "Calibration settings"); }
