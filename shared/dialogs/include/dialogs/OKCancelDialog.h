// The main application's one modal question box: a message beside the
// program icon, OK, an optional Cancel and an optional "Don't show again"
// box bound to a Boolean preference of the main preference file
// (Globals::gNewPrefs). DoModal shows the box at once and answers the button
// pressed; DoTimer schedules the same box 250 ms later and returns at once,
// for callers in the middle of building a page or window.
//
// The box's preference key, by convention "dontShowAgain_" + topic, is read
// before the box shows (when the box is offered: True skips it) and written
// with the tick state whenever a button is pressed. With it the box also
// remembers the pressed button under key + "_answer" ("1" OK, "2" Cancel;
// empty while the box is not ticked), so that a skipped box answers what the
// user answered when ticking it, or 1 when nothing is remembered.
//
// Movable modal without title-bar buttons, not resizable, in the classic
// colours, sized to its message: the designed 540 × 280 layout shrinks or
// grows around the message wrapped to at most the designed width, so that a
// one-line note comes in a small box and a long one shows all its lines.
// Delayed boxes show one at a time, in the order they were requested.
// Return presses the default button, Escape the button with the cancel role
// (Cancel, or OK when Cancel is hidden).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "classiccontrols/StaticTextEX.h"
#include "dialogs/HackWindow.h"
#include "dialogs/WindowMovedTimer.h"
#include "fw/canvas.h"
#include "fw/controls.h"
#include "fw/timer.h"

class OKCancelDialog : public HackWindow, public WindowMovedTimer::Receiver, public fw::ActionNotificationReceiver {
 public:
  OKCancelDialog();
  explicit OKCancelDialog(const std::string& message);

  fw::Label& m_Message() const { return *message_; }
  fw::Canvas& Canvas1() const { return *canvas1_; }
  fw::PushButton& m_OK() const { return *ok_; }
  fw::PushButton& m_Cancel() const { return *cancel_; }
  fw::CheckBox& m_DontShowAgain() const { return *dontShowAgain_; }
  StaticTextEX& m_DontShowAgainLabel() const { return *dontShowAgainLabel_; }

  std::string fMsgStr;                  // the message the box is sized to
  bool fUpdateControlPosition = false;  // the next paint sizes the box again
  std::unique_ptr<WindowMovedTimer> fWindowMovedTimer;  // the move in progress
  int64_t mMsg = 0;                     // 0 until a button is pressed, then 1 (OK) or 2 (Cancel)
  std::string mDontShowAgainIndex;      // the key the check box is written to; "" for none

  // A delayed box's request (mDontShowAgainIndex holds its key) and its
  // single-shot timer.
  std::string mStr;
  bool mShowCancel = false;
  std::string mCancelCaption;
  std::string mOKCaption;
  bool mDontShowAgain = false;
  int64_t mDefaultTabIndex = 0;
  uint32_t mPositionOnDevice = 0;
  int64_t mPositionWindow = 0;
  std::unique_ptr<fw::Timer> mTimer;
  bool mDue = false;  // its timer has fired; it shows when the boxes requested before it have closed

  // The box of the most recent delayed request.
  static inline std::shared_ptr<OKCancelDialog> mDial;

  // The request arguments, in this order: the message; whether Cancel is
  // shown; the Cancel caption ("cancel" in any letter case: the localised
  // Cancel); the OK caption ("ok" likewise); whether the "Don't show again"
  // box is offered (and the key read first); the preference key ("" writes
  // nothing); the default button (2: Cancel, any other value: OK); the
  // display id (0: the main screen); the placement code of
  // Utils::PositionWindowOnThisDevice.
  //
  // DoModal creates a box with the message, shows it (DoModal_) and closes
  // it: 1 when OK was pressed or the box was skipped (a skipped box answers
  // its remembered answer when it has one), 2 when Cancel was pressed, 0 when
  // the box closed without a button. Errors (no preference file, ...) pass to
  // the caller.
  static int64_t DoModal(const std::string& message, bool showCancel, const std::string& cancelCaption,
                         const std::string& okCaption, bool showCheckBox, const std::string& preferenceKey,
                         int64_t defaultButton, uint32_t displayID, int64_t placement);
  // Prepares the given box and shows it modally; its answer.
  static int64_t DoModal_(OKCancelDialog& box, const std::string& message, bool showCancel,
                          const std::string& cancelCaption, const std::string& okCaption, bool showCheckBox,
                          const std::string& preferenceKey, int64_t defaultButton, uint32_t displayID,
                          int64_t placement);
  // Makes a hidden box with the request, remembered in mDial, and shows it
  // 250 ms later from its own single-shot timer (after the caller's handler
  // has finished), or, while a delayed box requested before it is still up
  // or waiting, as soon as that one has closed: two notes raised together
  // come one after the other, in the order raised. The answer is not
  // reported; only the preference records it.
  static void DoTimer(const std::string& message, bool showCancel, const std::string& cancelCaption,
                      const std::string& okCaption, bool showCheckBox, const std::string& preferenceKey,
                      int64_t defaultButton, uint32_t displayID, int64_t placement);

  // The preferences dialog's reset of one key: False, and no remembered answer.
  static void ResetDontShowAgain(const std::string& preferenceKey);
  // The key under which a box remembers the answer given with the box ticked.
  static std::string AnswerKey(const std::string& preferenceKey) { return preferenceKey + "_answer"; }

  // The delayed box's timer fired: DoModal_ with the stored request when
  // its turn has come.
  void PerformAction() override;
  // The move tracker: the user released the box after moving it.
  void DoWindowsWindowMovedMouseUp() override;
  // The next paint sizes the box again.
  void DoMovedEvent();

  // Sizes the box to fMsgStr as its buttons and check box stand: the
  // message wrapped to at most the designed 423 points and as wide as its
  // widest line; the window as wide as the message and the bottom row need
  // and as tall as the message plus four button heights, never less than the
  // icon over the buttons. The box keeps its centre.
  void FitToMessage();

 protected:
  void Open() override;
  void Paint(fw::Graphics& g, const std::vector<fw::Rect>& areas) override;
  void Event_Moved() override;

 private:
  void Layout();
  void CreateControls();
  void _CreateControls0();
  // Shows the first waiting delayed box when its time has come and no
  // delayed box is up.
  static void ShowNextDelayedBox();
  void Pressed(int64_t answer);
  void m_OK_Action() { Pressed(1); }
  void m_Cancel_Action() { Pressed(2); }

  fw::Label* message_ = nullptr;
  fw::Canvas* canvas1_ = nullptr;
  fw::PushButton* ok_ = nullptr;
  fw::PushButton* cancel_ = nullptr;
  fw::CheckBox* dontShowAgain_ = nullptr;
  StaticTextEX* dontShowAgainLabel_ = nullptr;
};
