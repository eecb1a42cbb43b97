#include "wizardpages/CAL_ProfileName.h"

#include "PageTitle.h"

CAL_ProfileName::CAL_ProfileName() { AddPageTitle(*this, "Name and save the profile"); }
