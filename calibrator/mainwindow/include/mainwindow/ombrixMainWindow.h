// ombrixMainWindow, the newer interface's main window: a fixed 1280 × 768
// document window that shows one of the eight workflow stages at a time in
// its stage area (32, 132, 1216 × 551), under a breadcrumb of numbered steps
// and above Help, Back and Next. Every move between stages goes through
// SetcurrentStage: it may first stop at a question sheet; once nothing stops
// it, the outgoing stage slides out and the incoming one in over 500 ms.
//
// The window owns the stage list (stack, in flow order, with the breadcrumb
// item of each at the same index), the flow's JSON object that stages 1 to 6
// share, and the animator of the slide. A move that goes through while a
// slide runs first finishes that slide at once (both stages snapped to their
// ends, its completions run), so every move that finishes leaves the stages
// at rest in their places.
//
// The breadcrumb items of the calibrating, save and view-profile stages, and
// the two operations of a slide, carry their stage as its index in stack.
//
// The application shell is reached through MainWindowShell
// (RunningShell()); the preference store and the display being worked on
// through Globals. Everything runs on the main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fw/json.h"
#include "fw/menu.h"
#include "graffiti/animator.h"
#include "stages/stages.h"
#include "toolkit/alert.h"
#include "toolkit/alert_controller.h"
#include "toolkit/breadcrumb.h"
#include "toolkit/button.h"
#include "toolkit/containers.h"
#include "toolkit/desktop_menubar.h"
#include "toolkit/help_button.h"
#include "toolkit/icon.h"
#include "toolkit/modal.h"
#include "toolkit/separator.h"
#include "toolkit/window.h"
#include "viewprofile/ombrixProofDialog.h"

class ombrixMainWindow : public TavrelUI::OmbrixWindow {
 public:
  using Stage = TavrelUI::OmbrixStageContainer;

  // The workflow chosen on the workflow stage: the index of its tile.
  enum class Workflows : int64_t { StepByStep = 0, Corvasync = 1, ExpertConsole = 2 };

  static constexpr int kWidth = 1280, kHeight = 768;
  // Where a stage at rest lies.
  static constexpr int kStageLeft = 32, kStageTop = 132, kStageWidth = 1216, kStageHeight = 551;
  static constexpr int64_t kSlideMilliseconds = 500;

  // Lays the window out: the settings and the controls in creation order.
  ombrixMainWindow();
  ~ombrixMainWindow() override;

  // --- controls -------------------------------------------------------------------------
  TavrelUI::OmbrixBreadcrumb& breadcrumb() const { return *breadcrumb_; }
  TavrelUI::OmbrixButtonHelp& helpButton() const { return *helpButton_; }
  TavrelUI::OmbrixButton& nextButton() const { return *nextButton_; }
  TavrelUI::OmbrixButton& backButton() const { return *backButton_; }
  TavrelUI::OmbrixSeparator& bottomSeparator() const { return *bottomSeparator_; }
  stageWelcome& stepWelcome() const { return *stepWelcome_; }
  TavrelUI::OmbrixAlertController& alertController() const { return *alertController_; }
  TavrelUI::OmbrixIcon& imageProductLogo() const { return *imageProductLogo_; }
  TavrelUI::OmbrixIcon& imageMorvaleen() const { return *imageMorvaleen_; }
  TavrelUI::OmbrixSeparator& topSeparator() const { return *topSeparator_; }

  // --- state ----------------------------------------------------------------------------
  // The flow's shared data; a new, empty object at opening.
  fw::JSONItem data;
  // The stage list in flow order; filled at opening, never changed after.
  std::vector<Stage*> stack;
  // The stage shown (nullptr before the window has opened).
  Stage* currentStage() const { return mcurrentStage; }
  // Asks for a move to the stage; the move may stop at a sheet.
  void SetcurrentStage(Stage* stage);
  Stage* mcurrentStage = nullptr;

  stageWorkflow* workflowStage = nullptr;
  stageDisplaySetup* displaySetupStage = nullptr;
  stageCalibrating* calibrationStage = nullptr;
  stageSaveProfile* saveStage = nullptr;
  stageViewProfile* viewProfileStage = nullptr;
  // Drives both halves of every slide; made at the first move.
  std::unique_ptr<graffiti::GraffitiAnimator> animator;
  // Where the last move out of the view-profile stage, or the last move
  // stopped by the lookup-table-reset sheet, was heading.
  Stage* afterModalMoveTo = nullptr;
  bool bypassKelvinReset = false;
  bool bypassAmbientMeasurement = false;
  bool bypassLUTsReset = false;
  bool bypassSaveTune = false;
  bool kelvinModalResult = false;
  // The open sheets; each pointer is valid while its sheet is on the window.
  TavrelUI::OmbrixModal* modalStartup = nullptr;
  TavrelUI::OmbrixModal* modalKelvinReset = nullptr;
  TavrelUI::OmbrixModal* modalAmbient = nullptr;
  TavrelUI::OmbrixModal* modalResetLUTs = nullptr;
  TavrelUI::OmbrixModal* modalTuneSave = nullptr;
  Workflows selectedWorkflow = Workflows::StepByStep;
  bool mRoomLightOnHack = false;
  bool mCorvasyncHack = false;
  // The proof windows open on other displays.
  std::vector<std::shared_ptr<ombrixProofDialog>> tavrelTuneWindows;
  // The token of the display-list observer the proof windows need (0: none).
  int proofDisplaysObserver_ = 0;
  // The window's own menu bar, built at opening.
  fw::MenuItem fMenuBar;
  fw::MenuItem mLaunchUtilityMenuItem;

  // --- moves ----------------------------------------------------------------------------
  // A move to the stage at the index (nothing outside the list); the
  // breadcrumb then shows that item selected, also when the move stopped.
  void stepTo(int64_t index);
  // To the next stage; nothing on the last.
  void stepForward();
  // To the previous stage, passing over the calibrating stage, and from the
  // view-profile stage over the save stage too; nothing on the first.
  void stepBack();
  // The animator's AnimationProgress and AnimationComplete. Operations
  // other than the two of the slide under way are passed over.
  void slideProgress(graffiti::GraffitiAnimator& animator, const graffiti::AnimatorOperation& operation, double percent,
                     double value);
  void slideComplete(graffiti::GraffitiAnimator& animator, const graffiti::AnimatorOperation& operation);

  // --- routing, sheets, notes, help, menu bar and title -----------------------------------
  void breadcrumb_SelectionChanged();
  void helpButton_Pressed();
  void nextButton_Pressed();
  void backButton_Pressed();
  void stepWelcome_SelectionChanged();
  void alertController_NotePressed(TavrelUI::OmbrixAlert& note);
  void alertController_NoteHidden(TavrelUI::OmbrixAlert& note);
  void imageProductLogo_Opening();
  void buildMenuBar();
  bool IsRoomLightOnHack() const { return mRoomLightOnHack; }
  // The way into the calibrating stage from outside the flow (a one-click
  // run); JumpIntoCalibrationCalls counts its calls.
  void JumpIntoCalibration();
  int64_t JumpIntoCalibrationCalls() const { return jumpIntoCalibrationCalls_; }
  void JumpIntoTavrelProof();
  void PressBackButton();
  void PressNextButton();
  void SetImageProductLogo();
  void UpdateTitle();

  void workflowSelectionChanged();
  void displayChanged();
  void calibrationComplete(stageCalibrating& stage, bool profilesSaved);
  void calibrationCanceled(stageCalibrating& stage);
  void saveProfileSelectionChanged(stageSaveProfile& stage, bool value);

  void startupAction(TavrelUI::OmbrixModalContainer& content, const fw::JSONItem& result);
  void startupHidden();
  void kelvinResetAction(TavrelUI::OmbrixModalContainer& content, const fw::JSONItem& result);
  void kelvinResetHidden();
  void ambientAction(TavrelUI::OmbrixModalContainer& content, const fw::JSONItem& result);
  void resetLUTsAction(TavrelUI::OmbrixModalContainer& content, const fw::JSONItem& result);
  void resetLUTsHidden();
  void saveTuneAction(TavrelUI::OmbrixModalContainer& content, const fw::JSONItem& result);
  void saveTuneHidden();
  // Closes the proof windows on the other displays; False when one of them
  // holds unsaved tuning (it stays open and asks).
  bool unproofOtherDisplays();
  void proofOtherDisplays();

  // --- sheet answers, help, menu bar, title: what they build on ---------------------------
  // The help link (a localised text); a section's page is the link,
  // "-section-" and the section's name, the user guide the link and
  // "-userguide".
  static std::string HelpLink();
  // The help section of a stage by its class: "welcome", "workflow",
  // "displaysetup", "settings", "save", "verify", "result"; "" for the
  // calibrating stage and anything else.
  static std::string HelpSection(const Stage* stage);
  // Opens an https address in the default browser; anything else is not
  // opened (False).
  static bool OpenHelpAddress(const std::string& address);
  // The save stage's gate of Next: the new profile of the display being
  // worked on has been saved.
  bool SaveStageAllowsNext() const;
  // The Learn More caption ("Tavrel5" made "Tavrel X2") and the title (the
  // application's name and version, "TavrelX" made "Tavrel X2 ").
  static std::string LearnMoreText(std::string text);
  static std::string TitleText();
  static std::string TitleFor(const std::string& applicationName, const std::string& version);
  // The About caption: "About", a blank and the name as it is.
  static std::string AboutText(const std::string& applicationName);
  // The application's menu bar, as every window of the application carries
  // it (the main window and each proof window): File (hidden), Tools, Help.
  // `launchUtility` receives the launch-utility item, whose state its window
  // keeps (EnableLaunchUtility). The About item reads `aboutText`: the main
  // window names the application in it, a proof window does not.
  static fw::MenuItem BuildApplicationMenuBar(fw::MenuItem& launchUtility, const std::string& aboutText);
  // Registers the bar's commands on a window, one handler per item name.
  static void AddApplicationMenuHandlers(fw::Window& window);
  // The launch item is enabled exactly while the menu-bar utility does not
  // run; a nil item is left alone.
  static void EnableLaunchUtility(fw::MenuItem& launchUtility);
  // The menu handlers, one per item name; each answers True once its
  // command has run.
  static bool _MenuItemAbout_Action();
  static bool _MenuItemColorimeter_Action();
  static bool _MenuItemCurves_Action();
  static bool _MenuItemEditCurves_Action();
  static bool _MenuItemHistory_Action();
  static bool _MenuItemInformation_Action();
  static bool _MenuItemLaunchUtility_Action();
  static bool _MenuItemLearnMore_Action();
  static bool _MenuItemPreferences_Action();
  static bool _MenuItemQuit_Action();
  static bool _MenuItemSaveTargetAs_Action();
  static bool _MenuItemSoftwareUpdate_Action();
  static bool _MenuItemUserGuide_Action();
  static bool _MenuItemWhatsNew_Action();

  // --- routing and hand-offs (MainWindowRouting.cpp) ---------------------------------------
  // A proof window opened by proofOtherDisplays has closed while attached.
  void displayUnproofed(ombrixProofDialog& window);
  // The display list changed: a proof window whose display went away is
  // closed without a question, and a held move goes on once none is left.
  void proofDisplaysChanged();
  // True while a move away from the view-profile stage waits for a proof
  // window that held unsaved tuning: displayUnproofed then repeats the move
  // to afterModalMoveTo. Cleared, with afterModalMoveTo, by every move that
  // goes through, so a proof window closed by hand never moves the window.
  bool proofMovePending = false;

 protected:
  // The window never refuses to close: it quits the application (once).
  bool Event_CancelClosing(bool appQuitting) override;
  void Event_Closing() override;

 private:
  // stepForward for Next; Next comes back at once when the move stopped
  // without opening a sheet, so that it can be tried again.
  void nextStepForward();
  // The hand-off of display matching to the classic wizard.
  void handOffDisplayMatching();
  // The sheets open on the window now.
  int openSheets() const;

  // --- end of routing and hand-offs ---------------------------------------------------------

 protected:
  // Registers the menu bar's commands, one handler per item name.
  void AddMenuHandlers() override;
  void Event_Opening() override;
  // Updates the launch item before each use of the bar.
  void Event_MenuBarSelected() override;

 private:
  void Layout();
  void CreateControls();
  void _CreateControls0();
  int indexOf(const Stage* stage) const;
  // Adds stage i of the list at opening: its breadcrumb item, the stage
  // (hidden, at 0, 0 with its designed size) and its place in stack.
  template <class S>
  S& addStage(std::unique_ptr<S> stage, const std::string& name, const std::string& itemText, bool itemEnabled,
              bool taggedItem);
  // Shows a new sheet with the content in the window; its OnAction goes to
  // `action`, its Hidden to `hidden` (none for nullptr).
  using SheetAction = void (ombrixMainWindow::*)(TavrelUI::OmbrixModalContainer&, const fw::JSONItem&);
  TavrelUI::OmbrixModal* showSheet(std::unique_ptr<TavrelUI::OmbrixModalContainer> content, SheetAction action,
                                   void (ombrixMainWindow::*hidden)());
  // The room-light sheet of the settings-to-calibrating checks.
  void showAmbientSheet();
  // Ends the slide under way at once: both stages at their ends, then the
  // completions that have not run yet, in order.
  void finishSlide();
  void completeOperation(const graffiti::AnimatorOperation& operation);
  Stage* stageOfTag(const graffiti::AnimatorOperation& operation) const;

  TavrelUI::OmbrixBreadcrumb* breadcrumb_ = nullptr;
  TavrelUI::OmbrixButtonHelp* helpButton_ = nullptr;
  TavrelUI::OmbrixButton* nextButton_ = nullptr;
  TavrelUI::OmbrixButton* backButton_ = nullptr;
  TavrelUI::OmbrixSeparator* bottomSeparator_ = nullptr;
  stageWelcome* stepWelcome_ = nullptr;
  TavrelUI::OmbrixAlertController* alertController_ = nullptr;
  TavrelUI::OmbrixIcon* imageProductLogo_ = nullptr;
  TavrelUI::OmbrixIcon* imageMorvaleen_ = nullptr;
  TavrelUI::OmbrixSeparator* topSeparator_ = nullptr;

  // The two operations of the slide under way (nil when none) and whether
  // each has completed.
  graffiti::AnimatorOperation slideOld_, slideNew_;
  bool slideOldDone_ = false, slideNewDone_ = false;
  int64_t jumpIntoCalibrationCalls_ = 0;
};
