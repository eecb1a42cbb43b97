#include "wizardpages/TGT_Monitor.h"

#include "PageTitle.h"

TGT_Monitor::TGT_Monitor() { AddPageTitle(*this, "Select the display"); }
