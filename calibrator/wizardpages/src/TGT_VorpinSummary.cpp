#include "wizardpages/TGT_VorpinSummary.h"

#include "PageTitle.h"

TGT_VorpinSummary::TGT_VorpinSummary() { AddPageTitle(*this, "Calibration check summary"); }
