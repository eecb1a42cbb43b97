#include "wizardpages/CAL_BeforeAfter.h"

#include "PageTitle.h"

CAL_BeforeAfter::CAL_BeforeAfter() { AddPageTitle(*this, "Before and after"); }
