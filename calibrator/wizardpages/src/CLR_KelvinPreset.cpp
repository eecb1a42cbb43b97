#include "wizardpages/CLR_KelvinPreset.h"

#include "texts/Vask3_10_WizardStrings.h"

CLR_KelvinPreset::CLR_KelvinPreset()
    : KelvinPage({Vask3_10_WizardStrings::IDS_CLR_KelvinPreset(), &Vask3_10_WizardStrings::IDS_CLR_KelvinPreset1,
                  "Canvas2", fw::Rect{185, 183, 418, 421}, "Canvas3", "KelvinPresets"}),
      Canvas2(Panel),
      Canvas3(Picture) {}
