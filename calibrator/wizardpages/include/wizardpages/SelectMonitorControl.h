// The display selection panel of the classic settings pages: a pop-up of the
// attached displays under their users' names (marked when never
// calibrated), through which the wizard's current display (Globals::gGamma)
// is switched. In the edit-display-information track it also offers
// "Rename...". A display that is not known well enough sends the wizard into
// that track; leaving the page moves the wizard window onto the chosen
// display, asking first unless it is the display list's first.
//
// Rows stand for the display list's entries by position. While the pop-up
// is hidden its selection changes switch nothing (except in a one-click
// calibration): that is how filling it and putting a row back stay quiet.
#pragma once

#include <cstdint>
#include <string>

#include "classiccontrols/StaticTextEX.h"
#include "fw/controls.h"

// A page that holds the panel: told when the current display changed.
class MultimonitorWizardPage {
 public:
  virtual ~MultimonitorWizardPage() = default;
  virtual void OnMonitorSelectPopupChange() = 0;
};

class SelectMonitorControl : public fw::ContainerControl {
 public:
  static constexpr int kWidth = 300;
  static constexpr int kHeight = 20;

  SelectMonitorControl();

  fw::CheckBox& m_CalibrateThisDisplay;
  fw::PopupMenu& m_Monitor;
  StaticTextEX& StaticTextEX1;

  void m_CalibrateThisDisplay_Action();
  void m_Monitor_Change();

  // A display chosen in the pop-up has not yet been confirmed.
  bool IsMonitorChanged();
  // Confirms the chosen display (moving the wizard window there, asking
  // first unless it is the first display) or, when the user declines, puts
  // the confirmed one back and answers False.
  bool OnKillActive();
  // Prepares the panel each time its page is entered.
  void OnSetActive();
  // Selects the current display's row (a user's choice when it changes).
  void SetToCurrentDisplay();
  // Rebuilds the display rows, repairing names, and selects the current one.
  void SetupSelectedDisplayPopup();
  void SetWidth(int width);
  // The panel's opening on a page: the page owns it, and a display never
  // calibrated is listed as its name, " - " and "Uncalibrated".
  void BindOwner(MultimonitorWizardPage& owner);

  int64_t mSelectedMonitor = 0;
  int64_t m_oldGammaIndex = 0;
  std::string m_additionalText;
  MultimonitorWizardPage* m_ownerPage = nullptr;
  bool m_switchImmidiately = false;

 private:
  // Makes the display list's entry current and brings the tool windows and
  // the hidden check box in line with it.
  void MakeCurrent(int64_t index);
  void TickCalibrateThisDisplay();
  // Whether the newly chosen display must be identified first.
  bool NeedsIdentification() const;
  // Shows the pop-up's row without a display switch (hidden while it moves).
  void SelectQuietly(int64_t row);
};

// Puts a panel on a page at (left, top) in the page's coordinates. The page
// binds it to itself in the handler of the panel's Open.
SelectMonitorControl& AddSelectMonitorControl(fw::ContainerControl& page, int left, int top,
                                              int width = SelectMonitorControl::kWidth);
