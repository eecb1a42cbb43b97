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

  fw::Label& ScreenTitle() const { return *ScreenTitle_; }
  fw::Label& SoftProofPrompt() const { return *SoftProofPrompt_; }
  HelpPushButton& InstallProfilesButton() const { return *InstallProfilesButton_; }
  HelpRectangle& HelpRectangle2() const { return *HelpRectangle2_; }
  fw::Label& RetailPrinterHeader() const { return *RetailPrinterHeader_; }
  fw::Label& RetailPrinterBody() const { return *RetailPrinterBody_; }
  fw::Canvas& RetailPrinterIcon() const { return *RetailPrinterIcon_; }
  HelpRectangle& HelpRectangle1() const { return *HelpRectangle1_; }
  fw::Label& HomePrinterHeader() const { return *HomePrinterHeader_; }
  fw::Canvas& CalibrateMonitorIcon1() const { return *CalibrateMonitorIcon1_; }
  fw::Label& HomePrinterBody() const { return *HomePrinterBody_; }
  fw::Label& HomePrinterBody2() const { return *HomePrinterBody2_; }
  HelpRectangle& HelpRectangle3() const { return *HelpRectangle3_; }
  fw::Label& TabletSimulationHeader() const { return *TabletSimulationHeader_; }
  fw::Label& TabletSimulationBody() const { return *TabletSimulationBody_; }
  fw::Canvas& TabletSimulationIcon() const { return *TabletSimulationIcon_; }
  HelpPushButton& InstructionsButton() const { return *InstructionsButton_; }

 protected:
  void Event_Opening() override;

 private:
  void Event_OnButtonClick(bool& handled, Enums::ButtonClickType type);

 private:
  void Layout();
  void CreateControls();
  fw::Label* ScreenTitle_ = nullptr;
  fw::Label* SoftProofPrompt_ = nullptr;
  HelpPushButton* InstallProfilesButton_ = nullptr;
  HelpRectangle* HelpRectangle2_ = nullptr;
  fw::Label* RetailPrinterHeader_ = nullptr;
  fw::Label* RetailPrinterBody_ = nullptr;
  fw::Canvas* RetailPrinterIcon_ = nullptr;
  HelpRectangle* HelpRectangle1_ = nullptr;
  fw::Label* HomePrinterHeader_ = nullptr;
  fw::Canvas* CalibrateMonitorIcon1_ = nullptr;
  fw::Label* HomePrinterBody_ = nullptr;
  fw::Label* HomePrinterBody2_ = nullptr;
  HelpRectangle* HelpRectangle3_ = nullptr;
  fw::Label* TabletSimulationHeader_ = nullptr;
  fw::Label* TabletSimulationBody_ = nullptr;
  fw::Canvas* TabletSimulationIcon_ = nullptr;
  HelpPushButton* InstructionsButton_ = nullptr;
};
