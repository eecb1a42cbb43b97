#include "wizardpages/CAL_ProfileOverview.h"

#include "PageTitle.h"

CAL_ProfileOverview::CAL_ProfileOverview() { AddPageTitle(*this, "Profile overview"); }
