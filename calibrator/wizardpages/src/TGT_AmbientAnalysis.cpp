#include "wizardpages/TGT_AmbientAnalysis.h"

#include "PageTitle.h"

TGT_AmbientAnalysis::TGT_AmbientAnalysis() { AddPageTitle(*this, "Room-light analysis"); }
