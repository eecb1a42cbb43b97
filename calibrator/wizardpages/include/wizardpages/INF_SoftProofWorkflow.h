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
  // The cards' panels, members of the set AttachmentRect.
  class AttachmentRect : public HelpRectangle {
   public:
    // A member made by the page, which then gives it its place and handler.
    explicit AttachmentRect(int64_t index) { SetIndex(static_cast<int>(index)); }
    // Member 0 whole: the form's design of card 0 and the page's MouseDown
    // handler; the page's Add registers it as "AttachmentRect" at its place
    // (172, 170, 800 x 225).
    explicit AttachmentRect(INF_SoftProofWorkflow& page);
  };
  // The cards' radio buttons, members of the set AttachmentRadio (no
  // captions, off in the form).
  class AttachmentRadio : public fw::RadioButton {
   public:
    explicit AttachmentRadio(int64_t index) { SetIndex(static_cast<int>(index)); }
    // Member 0 whole, with the page's Action handler; the page's Add
    // registers it as "AttachmentRadio" at 191, 274, 16 x 16.
    explicit AttachmentRadio(INF_SoftProofWorkflow& page);
  };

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
  AttachmentRect& AttachmentRect0;
  AttachmentRect& AttachmentRect1;
  AttachmentRadio& AttachmentRadio0;
  fw::Canvas& CalibrateMonitorIcon;
  fw::Label& CalibrateMyMonitorsText;
  fw::Label& CalibrateMyMonitorsText1;
  AttachmentRadio& AttachmentRadio1;
  fw::Canvas& SoftProofIcon;
  fw::Label& SoftProofingText;
  fw::Label& SoftProofingText1;
  OptionCards cards;

 protected:
  void Event_Opening() override;
};
