#include "wizardpages/CAL_SaveTarget.h"

#include "PageTitle.h"

CAL_SaveTarget::CAL_SaveTarget() { AddPageTitle(*this, "Save the target"); }
