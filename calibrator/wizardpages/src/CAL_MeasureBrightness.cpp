#include "wizardpages/CAL_MeasureBrightness.h"

#include "PageTitle.h"

CAL_MeasureBrightness::CAL_MeasureBrightness() { AddPageTitle(*this, "Brightness measurement"); }
