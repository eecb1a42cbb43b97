// The classic wizard's page sheet and the base of its pages.
//
// The sheet is a container on the wizard window with 56 numbered panels, of
// which it shows one at a time; a page sits in the panel of its index. It
// makes its pages once, when it opens, through the table of page makers the
// wizard window's library fills (SetPageMaker), keeps the return stack that
// Back pops, the track under way (WizardSheetShared::mTrack) and the routing
// that picks the page after Next (NextPage).
//
// A page moves the wizard with its verbs WP_Next, WP_Back, WP_Go, WP_Help
// and WP_Action. The sheet changes panel and stack only after the page being
// left agreed (OnKillActive True); when the new page's OnSetActive throws,
// panel and stack are as they were before the move and the error goes on to
// the caller (at the top the application's unhandled-exception report).
// While a move is under way (the page's own step in OnKillActive, which may
// let events run, the routing, the new page's OnSetActive) a further Next or
// Back is not taken, so that a double-click moves the wizard once.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fw/controls.h"
#include "globals/WizardState.h"

namespace Enums {

// The wizard button a page is asked about in OnButtonClick.
enum class ButtonClickType : int64_t { Next = 0, Back = 1, Help = 2, Action = 3 };

}  // namespace Enums

class WizardSheet;

class WizardPage : public fw::ContainerControl {
 public:
  // A page's size inside the sheet, unless the page sets its own.
  static constexpr int kWidth = 999;
  static constexpr int kHeight = 630;

  WizardPage();

  // Made by the sheet: records the sheet (shared by every page), the index
  // and the help file of that index.
  virtual void FinishCreateSelf(WizardSheet& sheet, int64_t index);

  // The page's index in the sheet (-1 before FinishCreateSelf).
  int64_t mIndex = -1;
  // The page's help topic file.
  std::string fHelpFileName;
  // The one sheet every page belongs to; the verbs work on it.
  static inline WizardSheet* mSheet = nullptr;

  int64_t Index() const { return mIndex; }
  WizardSheet& Sheet() const { return *mSheet; }

  // Whether the display chosen on the page differs from the one current
  // before (False unless onIsMonitorChanged answers True).
  virtual bool IsMonitorChanged();
  // Whether the page may be left (True unless onKillActive answers False).
  virtual bool OnKillActive();
  // The page has become the current page: the sheet comes after the wizard's
  // Next button in the focus order and Next takes the focus; then
  // onSetActive.
  virtual void OnSetActive();

  // Enters the edit-display-information track: track 2, the return stack
  // cleared, then the display selection page (53) when several displays are
  // attached, else the display-type page (25).
  virtual void EditDisplayInformation();

  // The Go menu's "Full Calibration..." on the current page: a full
  // calibration is asked for, in the normal track, and the wizard jumps to
  // the display selection (53) when several displays are attached and the
  // program mode is not 0, else to the sensor placement (1). The page left
  // is left as by a shortcut jump (shortcutChanged); when it refuses, the
  // track stays as it was.
  virtual void MenuItemGoFullCalibration_Action();

  // The verbs, on the current page or on a page itself.
  void WP_Action();
  void WP_Back();
  void WP_Go(int64_t index);
  void WP_Help();
  void WP_Next();

  // The help file name of a page index; for an index without one the user
  // is told "WizardPage.TranslateHelpIndex - unknown index <index>" and the
  // answer is "".
  std::string TranslateHelpIndex(int64_t index);

  // A page takes over a wizard button by setting handled (it enters False).
  std::function<void(bool& handled, Enums::ButtonClickType type)> OnButtonClick;

  // The wizard window has become the active window again (after a modal
  // dialog closed, say); raised on every page of the sheet.
  virtual void Event_Activate() {}

  // For pages without behaviour of their own, and for tests.
  std::function<bool()> onKillActive;
  std::function<void()> onSetActive;
  std::function<bool()> onIsMonitorChanged;

 private:
  bool RaiseButtonClick(Enums::ButtonClickType type);
};

class WizardSheet : public fw::ContainerControl, public WizardSheetShared {
 public:
  static constexpr int64_t kPanels = 56;
  static constexpr int64_t kStackSize = 257;

  // The table of page makers: the page class of each index. The wizard
  // window's library fills it before the first sheet opens.
  using PageMaker = std::function<std::unique_ptr<WizardPage>()>;
  static void SetPageMaker(int64_t index, PageMaker maker);
  static bool HasPageMaker(int64_t index);
  // The order in which the sheet makes its pages: 54, 55, then the rest.
  static const std::vector<int64_t>& CreationOrder();

  WizardSheet();
  ~WizardSheet() override;

  // The page at each index; null where there is none.
  std::array<WizardPage*, 58> mPage{};
  // The return stack; the entry at mReturnTop is the top, -1 empty.
  std::array<int64_t, kStackSize> mReturnStack{};
  static inline int64_t mReturnTop = -1;
  // The display-controls steps of the calibration being prepared; position
  // 0 holds 1 and is never a target.
  std::vector<int64_t> controlsScreensList;

  // The matching run's displays: the one being calibrated and the one that
  // was current when page 49 was left. They keep their values for the run
  // of the application.
  static inline int64_t mCurMonitor = 0;
  static inline int64_t mainCorvasyncMonitor = 0;
  // Makes the matching's main display current again (the display list and
  // Globals::gGamma; the wizard window stays where it is), after a run of
  // the matching that did not complete: a later matching run, or the main
  // window the wizard gives way to, must not take the display last tried
  // for the main display. Nothing when that display is gone.
  static void MakeMainMatchingDisplayCurrent();

  // Raised by UpdateStatusBar with the page index.
  std::function<void(int64_t page)> OnUpdateStatusBar;
  // The wizard window's part of UpdateStatusBar: hiding its shortcuts
  // pop-up.
  std::function<void()> onHideShortcuts;
  // Run whenever a page shows or hides the Back button: the wizard window
  // fits what stands beside it.
  std::function<void()> onBackButtonShown;
  // Runs `press`, a wizard button that the page being left presses in its
  // own step (Back after a run that did not complete): that one Next or
  // Back is taken during the move.
  void PressDuringStep(const std::function<void()>& press);

  // The wizard window's Next button, which a page's OnSetActive focuses.
  fw::Control* nextButton = nullptr;
  // Its Back button, which some pages show or hide (SetBackButtonVisible).
  fw::Control* backButton = nullptr;
  void SetBackButtonVisible(bool visible) {
    if (!backButton) return;
    backButton->SetVisible(visible);
    if (onBackButtonShown) onBackButtonShown();
  }
  // Its Action button, which the before-and-after page moves away and hides
  // when it is left.
  fw::Control* actionButton = nullptr;
  // True only while the wizard window's shortcut pop-up or the Go menu's
  // "Full Calibration..." jumps: a page left by such a jump does not do what
  // leaving it forward does.
  bool shortcutChanged = false;

  // The pages of the table, in CreationOrder.
  void OpenMonitor();
  void AddSoftProofPages();

  // The page in the shown panel; null on an empty panel.
  WizardPage* CurrentPage() const;
  // The shown panel.
  int64_t CurrentIndex() const { return value_; }
  int64_t Value() const { return value_; }
  // Shows the panel (hiding the page shown before).
  void SetValue(int64_t index);
  // The page at the index; a plain page is made there when it holds none.
  WizardPage& Page(int64_t index);
  // Puts a page at its index in place of the one there.
  void SetPage(int64_t index, std::unique_ptr<WizardPage> page);

  void UpdateStatusBar(int64_t page);
  // The wizard window was activated: each page's Event_Activate.
  void ActivatePages();

  // When the stack is full, the oldest entry is dropped to make room.
  void PushReturn(int64_t page);
  // The top entry, taken off; on an empty stack a beep and the shown index.
  int64_t PopReturn();
  static void ClearReturn() { mReturnTop = -1; }
  // The stack from the bottom to the top.
  std::vector<int64_t> ReturnStack() const;

  // --- routing: the page after `current`, or -1 when the walk is done -------------------
  int64_t NextPage(int64_t current);
  int64_t NextPageNormal(int64_t current);
  int64_t NextPageEDI(int64_t current);
  int64_t ExitEDI(int64_t current);
  int64_t NextPageMMD(int64_t current);
  int64_t NextPageConCal(int64_t current);
  int64_t NextPageConVorpin(int64_t current);
  void FillControlsScreenList();
  // The current display is in the make-and-model list (its make and model
  // then stored in its record) and the Control key is not held.
  static bool SkipMakeAndModel();
  // The current display is a CRT or a projector, which have no backlight:
  // "-1" is then stored under "Gamut" and "Backlight" and the record
  // written before answering true.
  static bool SkipDisplayTechnology();
  // Page 52, or the page after it when the display has no backlight.
  int64_t DisplayTechnologyOrNext();

 protected:
  void Event_Opening() override;

 private:
  friend class WizardPage;
  // Leaves `from` for `to` the way the verbs do after the page agreed:
  // `push` the index left, show `to`, the help hook, `between` (Back's
  // track rules), OnSetActive; everything is put back when OnSetActive
  // throws.
  void ShowPage(int64_t to, bool push, const std::function<void()>& between);
  void MakePage(int64_t index);
  void EmbedPage(int64_t index, std::unique_ptr<WizardPage> page);
  void DropTwoReturns();
  int64_t FirstControlStep() const;
  int64_t ControlStepAfter(int64_t page) const;
  void MakeDisplayCurrent(int64_t index);

  // Whether a Next or Back may start: not during a move, unless the page
  // being left presses it itself (PressDuringStep).
  bool TakeNavigation();

  int64_t value_ = 0;
  bool opened_ = false;
  int moving_ = 0;
  bool ownPress_ = false;
  // Pages made by OpenMonitor until the opening embeds them.
  std::array<std::unique_ptr<WizardPage>, 58> made_;
};
