#include "wizardpages/TGT_CorvasyncSettings.h"

#include "PageTitle.h"

TGT_CorvasyncSettings::TGT_CorvasyncSettings() { AddPageTitle(*this, "Matching settings"); }
