// Page 55 of the classic wizard, the start of soft proofing: three cards
// explain proofing for a home printer, a retail printer and a tablet; the
// page installs printer profiles the user picks into the user's profile
// folder and opens the soft-proof help. While it is current the wizard's
// Next button reads "SoftProof": pressing it offers the sample profiles and
// opens the soft-proof window instead of going on.
#pragma once

#include <string>

#include "classiccontrols/HelpControls.h"
#include "fw/canvas.h"
#include "fw/color.h"
#include "fw/controls.h"
#include "wizardframe/WizardSheet.h"

class INF_SoftProofStart : public WizardPage {
 public:
  INF_SoftProofStart();

  // Aligns the page's buttons with the wizard's, shows Install Profiles,
  // widens Next for the languages whose caption is long (once until the page
  // is left) and relabels Next "SoftProof".
  void OnSetActive() override;
  // Gives Next back its caption and, when widened, its place and width and
  // Back its place; the page is always left.
  bool OnKillActive() override;

  // Lets the user pick profiles and copies those that are ICC profiles into
  // the user's profile folder, never replacing one there; tells the result.
  void DoInstallProfiles();

  void InstallProfilesButton_Action();
  // The link line's handlers: white while the mouse is over it; a press
  // opens the printer-profiling product page.
  void HomePrinterBody2_MouseEnter();
  void HomePrinterBody2_MouseExit();
  bool HomePrinterBody2_MouseDown(int x, int y);
  void InstructionsButton_Action();

  // The product page's address when the deployment setting holds a web
  // address; "" otherwise.
  static std::string PrinterProfilingPage();

  bool fSoftProofUIUpdated = false;
  bool fNextButtonResized = false;
  int fSavedBackButtonLeft = 0;
  int fSavedNextButtonLeft = 0;
  int fSavedNextButtonWidth = 0;
  std::string fSavedNextButtonCaption;
  bool fNextCaptionSaved = false;
  fw::Color fSavedHomePrinterBodyColor{};

  fw::Label& ScreenTitle;
  fw::Label& SoftProofPrompt;
  HelpPushButton& InstallProfilesButton;
  HelpRectangle& HelpRectangle2;
  fw::Label& RetailPrinterHeader;
  fw::Label& RetailPrinterBody;
  fw::Canvas& RetailPrinterIcon;
  HelpRectangle& HelpRectangle1;
  fw::Label& HomePrinterHeader;
  fw::Canvas& CalibrateMonitorIcon1;
  fw::Label& HomePrinterBody;
  fw::Label& HomePrinterBody2;
  HelpRectangle& HelpRectangle3;
  fw::Label& TabletSimulationHeader;
  fw::Label& TabletSimulationBody;
  fw::Canvas& TabletSimulationIcon;
  HelpPushButton& InstructionsButton;

 protected:
  void Event_Opening() override;

 private:
  void Event_OnButtonClick(bool& handled, Enums::ButtonClickType type);
};
