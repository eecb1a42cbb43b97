#include "wizardpages/TGT_AmbientMeasurement.h"

#include "PageTitle.h"

TGT_AmbientMeasurement::TGT_AmbientMeasurement() { AddPageTitle(*this, "Room-light measurement"); }
