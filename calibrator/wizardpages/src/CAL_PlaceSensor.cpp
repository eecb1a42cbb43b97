#include "wizardpages/CAL_PlaceSensor.h"

#include "PageTitle.h"

CAL_PlaceSensor::CAL_PlaceSensor() { AddPageTitle(*this, "Place the colorimeter and measure"); }
