// Page 53 of the classic wizard: the display to work on, among several
// attached ones. The embedded display selector does the choosing (making the
// chosen display current and moving the wizard window onto it); the page
// sets it up, shows the wizard's Back button and, on every attempt to leave,
// keeps "suctionCup" False unless the current display is a CRT.
#pragma once

#include "classiccontrols/HelpControls.h"
#include "fw/controls.h"
#include "wizardframe/PageState.h"
#include "wizardframe/WizardSheet.h"
#include "wizardpages/SelectMonitorControl.h"

class TGT_Monitor : public WizardPage, public MultimonitorWizardPage {
 public:
  TGT_Monitor();

  fw::Label& ScreenTitle;
  fw::Label& BeforeYouBegin;
  HelpRectangle& m_SelectDisplayRect;
  SelectMonitorControl& m_selectMonitorControl;
  fw::Label& StaticText1;

  // The selector's opening, once, before the page's: this page is told of
  // its changes, and displays never calibrated carry "Uncalibrated".
  void m_selectMonitorControl_Open(SelectMonitorControl& control);

  // More than one display was attached at the last activation.
  bool multipleMonitors = false;

  // The panel shown, the selector entered and from then on switching at
  // once, the Back button shown; the base's focus step is not run.
  void OnSetActive() override;
  // Through the selector when several displays are attached (True with one);
  // "suctionCup" False unless CRT and the Back button shown, whatever the
  // answer.
  bool OnKillActive() override;
  bool IsMonitorChanged() override;
  // Nothing to show on this page.
  void OnMonitorSelectPopupChange() override {}

 protected:
  void Event_Opening() override;
  void Event_OnButtonClick(bool& cancel, Enums::ButtonClickType type);

 private:
  void ShowBackButton();
};
