#include "wizardpages/CLR_KelvinPreset.h"

#include "PageTitle.h"

CLR_KelvinPreset::CLR_KelvinPreset() { AddPageTitle(*this, "Colour-temperature preset"); }
