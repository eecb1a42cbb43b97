/*
 * Runs the shared Kelvin layout and then the shared control creation from its constructor,
 * supplying just the texts, names and rectangle that belong to this page.
 */
#include "wizardpages/CLR_KelvinSlider.h"

#include "fw/form.h"
#include "texts/Vask3_10_WizardStrings.h"

CLR_KelvinSlider::CLR_KelvinSlider() {
  Layout();
  CreateControls();
}

void CLR_KelvinSlider::Layout() {
  fw::FormStep(this, __func__);
  LayoutKelvinPage();
}

void CLR_KelvinSlider::CreateControls() {
  fw::FormStep(this, __func__);
  CreateKelvinControls({Vask3_10_WizardStrings::IDS_CLR_KelvinSlider(), &Vask3_10_WizardStrings::IDS_CLR_KelvinSlider1,
                        "Rectangle1", fw::Rect{185, 185, 429, 422}, "Canvas1", "KelvinSliders"});
}
