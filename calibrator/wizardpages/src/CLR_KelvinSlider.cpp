#include "wizardpages/CLR_KelvinSlider.h"

#include "texts/Vask3_10_WizardStrings.h"

CLR_KelvinSlider::CLR_KelvinSlider()
    : KelvinPage({Vask3_10_WizardStrings::IDS_CLR_KelvinSlider(), &Vask3_10_WizardStrings::IDS_CLR_KelvinSlider1,
                  "Rectangle1", fw::Rect{185, 185, 429, 422}, "Canvas1", "KelvinSliders"}),
      Rectangle1(Panel),
      Canvas1(Picture) {}
