// Page 54 of the classic wizard, its start page: calibrate the displays
// (card 0) or soft proof (card 1). The choice is kept in the preference
// "SoftproofAtStartup", which the routing reads to go on to page 12 or 55.
#pragma once

#include "classiccontrols/HelpControls.h"
#include "fw/canvas.h"
#include "fw/controls.h"
#include "wizardframe/WizardSheet.h"
#include "wizardpages/OptionCards.h"

class INF_SoftProofWorkflow : public WizardPage {
 public:
  INF_SoftProofWorkflow();

  // Chooses the stored card and hides the wizard's Back button.
  void OnSetActive() override;
  // Stores the choice (rewriting the preference file) and lets the page go.
  bool OnKillActive() override;

  void SelectRect(int64_t index) { cards.SelectRect(index); }
  void UnselectRects(int64_t index) { cards.UnselectRects(index); }
  bool AttachmentRect_MouseDown(HelpRectangle& rect, int x, int y);
  void AttachmentRadio_Action(fw::RadioButton& radio);

  fw::Label& ScreenTitle;
  fw::Label& BeforeYouBegin;
  HelpRectangle& AttachmentRect0;
  HelpRectangle& AttachmentRect1;
  fw::RadioButton& AttachmentRadio0;
  fw::Canvas& CalibrateMonitorIcon;
  fw::Label& CalibrateMyMonitorsText;
  fw::Label& CalibrateMyMonitorsText1;
  fw::RadioButton& AttachmentRadio1;
  fw::Canvas& SoftProofIcon;
  fw::Label& SoftProofingText;
  fw::Label& SoftProofingText1;
  OptionCards cards;

 protected:
  void Event_Opening() override;
};
