#include "wizardpages/CAL_ProfileCreated.h"

#include "PageTitle.h"

CAL_ProfileCreated::CAL_ProfileCreated() { AddPageTitle(*this, "Profile created"); }
