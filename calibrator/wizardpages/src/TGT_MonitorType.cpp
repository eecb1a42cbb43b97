#include "wizardpages/TGT_MonitorType.h"

#include "PageTitle.h"

TGT_MonitorType::TGT_MonitorType() { AddPageTitle(*this, "Display type"); }
