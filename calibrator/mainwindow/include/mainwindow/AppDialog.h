// AppDialog, the classic wizard window: the single instance the application
// makes hidden on first reference, which registers itself with the
// application object while it is open (MainApp().AppDialog and
// AppDialogExists). It hosts the wizard's page sheet (PagePanel1), whose
// table of pages it fills with the classic page classes, the Back, Next and
// action buttons that hand the user's command to the page shown, and the
// "Click to learn more..." link to the display-matching help. The Help
// button, the step strip, the shortcuts pop-up and the docked-help column
// stay hidden.
//
// Coming forward, it closes a soft-proof window the application still
// holds (App.fSoftProofDialog).
//
// After a drag it re-places itself once the mouse button is up: pulled back
// inside the display being worked on while the display information is
// edited, centred on it while the sensor-placement page shows.
//
// When it closes it tells the installed main-window shell
// (MainWindowShell::ClassicWizardClosed), which forgets it, assigns every
// display's profile again and shows the main window.
#pragma once

#include <memory>
#include <string>

#include "classiccontrols/HelpControls.h"
#include "controls/StatusIndicatorControl.h"
#include "dialogs/WindowMovedTimer.h"
#include "fw/controls.h"
#include "fw/window.h"
#include "wizardframe/WizardSheet.h"

class AppDialog : public fw::Window, public WindowMovedTimer::Receiver {
 public:
  static constexpr int kOpenedWidth = 985;
  static constexpr int kDesignedWidth = 1280;
  static constexpr int kHeight = 677;
  // The link's colour while the mouse is over it.
  static constexpr fw::Color kLinkHover{102, 181, 255};
  // Between the link's right edge and the Back button while it shows.
  static constexpr int kLinkGap = 10;

  AppDialog();
  ~AppDialog() override;

  // The single instance: the open one, else a new one, made hidden with its
  // opening run.
  static std::shared_ptr<AppDialog> Instance();

  WizardSheet& PagePanel1() const { return *PagePanel1_; }
  // True only while the window's shortcut pop-up handles a change (the
  // sheet's flag, which its pages read).
  bool& shortcutChanged() const { return PagePanel1().shortcutChanged; }
  HelpPushButton& BackButton() const { return *BackButton_; }
  HelpPushButton& NextButton() const { return *NextButton_; }
  HelpPushButton& HelpButton() const { return *HelpButton_; }
  StatusIndicatorControl& StatusBar1() const { return *StatusBar1_; }
  HelpPushButton& ActionButton() const { return *ActionButton_; }
  fw::Label& ShortcutsLabel() const { return *ShortcutsLabel_; }
  HelpPopupMenu& ShortcutsCombo() const { return *ShortcutsCombo_; }
  fw::Label& btn_ClickToLearn() const { return *btn_ClickToLearn_; }
  fw::Label& txtInteractiveHelp() const { return *txtInteractiveHelp_; }
  fw::PushButton& DockHelpButton() const { return *DockHelpButton_; }
  fw::HTMLViewer& HelpViewer() const { return *HelpViewer_; }

  // The pending watcher of a drag; null when none is.
  std::unique_ptr<WindowMovedTimer> fWindowMovedTimer;

  // The address the link opens: the online help's with "-section-corvasync".
  static std::string HelpAddress();
  // The title for an application name and version: "TavrelX" becomes
  // "Tavrel X2 ".
  static std::string TitleFor(const std::string& name, const std::string& version);

  // A press of Next (Back) as the user's click makes it; nothing while the
  // button is disabled or hidden. The small-screen controls use these.
  void PressNextButton();
  void PressBackButton();

  void SetShortcutsVisibility();
  void UpdateTitle();
  // Widens the action button to its caption, keeping its right edge.
  void FitActionButton();
  void DoMovedEvent();
  void DoWindowsWindowMovedMouseUp() override;
  // The link at its place of the opening, 280 wide; while the Back button
  // shows, it ends clear of it.
  void PlaceClickToLearn();

 protected:
  void Event_Opening() override;
  void Event_Closing() override;
  void Event_Moved() override;
  void Event_Activate() override;
  bool Event_KeyDown(const std::string& key) override;

 private:
  void Layout();
  void CreateControls();
  void _CreateControls0();
  void Unregister();
  void OpenHelpLink();
  void ToCurrentPage(void (WizardPage::*verb)());
  void BackButton_Action();
  void NextButton_Action();
  void HelpButton_Action();
  void ActionButton_Action();
  void PagePanel1_OnUpdateStatusBar(int64_t page);
  // Hooks around a step of the wizard and after a status update; they do
  // nothing: the window freezes no redraw and shows no progress.
  void lockWindow(const fw::Window& window);
  void unlockWindow();
  void UpdateProgressStatusBarX(int64_t page);
  bool btn_ClickToLearn_MouseDown(int x, int y);
  void btn_ClickToLearn_MouseEnter();
  void btn_ClickToLearn_MouseExit();

  int linkWidth_ = 0;
  WizardSheet* PagePanel1_ = nullptr;
  HelpPushButton* BackButton_ = nullptr;
  HelpPushButton* NextButton_ = nullptr;
  HelpPushButton* HelpButton_ = nullptr;
  StatusIndicatorControl* StatusBar1_ = nullptr;
  HelpPushButton* ActionButton_ = nullptr;
  fw::Label* ShortcutsLabel_ = nullptr;
  HelpPopupMenu* ShortcutsCombo_ = nullptr;
  fw::Label* btn_ClickToLearn_ = nullptr;
  fw::Label* txtInteractiveHelp_ = nullptr;
  fw::PushButton* DockHelpButton_ = nullptr;
  fw::HTMLViewer* HelpViewer_ = nullptr;
};
