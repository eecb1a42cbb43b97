#include "wizardpages/CLR_KelvinSlider.h"

#include "PageTitle.h"

CLR_KelvinSlider::CLR_KelvinSlider() { AddPageTitle(*this, "Colour-temperature slider"); }
