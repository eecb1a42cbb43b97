/*
 * Builds a Kelvin page from its constructor, layout first and controls second, handing its own
 * texts, names and rectangle to the shared CreateKelvinControls.
 */
#include "wizardpages/CLR_KelvinPreset.h"

#include "fw/form.h"
#include "texts/Vask3_10_WizardStrings.h"

CLR_KelvinPreset::CLR_KelvinPreset() {
  Layout();
  CreateControls();
}

void CLR_KelvinPreset::Layout() {
  fw::FormStep(this, __func__);
  LayoutKelvinPage();
}

void CLR_KelvinPreset::CreateControls() {
  fw::FormStep(this, __func__);
  CreateKelvinControls({Vask3_10_WizardStrings::IDS_CLR_KelvinPreset(), &Vask3_10_WizardStrings::IDS_CLR_KelvinPreset1,
                        "Canvas2", fw::Rect{185, 183, 418, 421}, "Canvas3", "KelvinPresets"});
}
