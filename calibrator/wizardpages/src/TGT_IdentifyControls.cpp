#include "wizardpages/TGT_IdentifyControls.h"

#include "PageTitle.h"

TGT_IdentifyControls::TGT_IdentifyControls() { AddPageTitle(*this, "Identify the display's controls"); }
