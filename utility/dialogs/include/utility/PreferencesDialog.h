// The utility's preferences dialog: ten of its settings on the pages of a
// page panel under a row of tab buttons, with Cancel and OK. Every control
// loads its setting from the utility's preference file when the dialog
// opens and, unless Cancel ended it, stores it back when the dialog closes,
// each store re-reading and rewriting the shared file under its lock. The
// stores of the room-light, certification and reminder periods re-arm
// their jobs and reset the matching status texts and icon levels.
//
// 870 × 300, dark at creation, switched to the utility's light colours when
// it opens. "Video Card" and "Startup" have no visible tab: their controls
// still load and store.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "fw/canvas.h"
#include "fw/controls.h"
#include "fw/exceptions.h"
#include "fw/window.h"

namespace utility {

class PreferencesDialog : public fw::Window {
 public:
  // The class of the start-up dialogs set's members, told apart by their
  // index. The accessor of the same name hides it inside the dialog, where
  // it is named `class StartupDialogs`.
  class StartupDialogs : public fw::RadioButton {
   public:
    explicit StartupDialogs(int64_t index) { SetIndex(static_cast<int>(index)); }
    // A member made at run time: the first member's design, the dialog's
    // Open and Close handlers and Index 0; the dialog's Add registers it
    // as "StartupDialogs".
    explicit StartupDialogs(PreferencesDialog& dialog);
  };

  // Built hidden: the window's settings, then its controls in creation
  // order (the member order below), then the reminder pop-up's five rows.
  PreferencesDialog();

  // Set by Cancel: no Close handler stores anything then.
  bool fCancelled = false;

  // --- the controls, in creation order ------------------------------------------------
  fw::PushButton& CancelButton;
  fw::PushButton& OKButton;
  fw::PushButton& TabButton1;
  fw::PushButton& TabButton2;
  fw::PushButton& TabButton3;
  fw::PushButton& TabButton4;
  fw::PushButton& TabButton5;
  fw::PushButton& TabButton6;
  fw::Rectangle& RoundRectangle1;
  fw::PagePanel& PagePanel1;
  fw::PopupMenu& mDismissDialogs;
  fw::Label& StaticText7;
  fw::PopupMenu& mAmbientPeriod;
  fw::Label& StaticText3;
  fw::Label& StaticText2;
  fw::PopupMenu& mLUTLoadPeriod;
  fw::PopupMenu& mCertifiedMandix;
  fw::Label& StaticText5;
  fw::PopupMenu& mCertifiedVorpin;
  fw::Label& StaticText6;
  fw::PopupMenu& mCertificationPeriod;
  fw::Label& StaticText8;
  fw::PopupMenu& mRecalibrationNotification;
  fw::Label& StaticText9;
  fw::PopupMenu& mRecalibrationPeriod;
  fw::Label& StaticText1;
  fw::Label& StaticText11;
  fw::Rectangle& WellRect11;

 private:
  class StartupDialogs& startup0_;
  class StartupDialogs& startup1_;

 public:
  fw::Label& StaticText15;

 private:
  class StartupDialogs& startup2_;

 public:
  fw::Label& StaticText16;
  fw::Label& StaticText17;
  fw::CheckBox& ShowNotificationsBox;
  fw::Label& ShowNotificationsText;
  fw::Canvas& Logo;

  // Members 0 ("Never"), 1 ("Always") and 2 ("Only on error");
  // fw::OutOfBoundsException for another index.
  class StartupDialogs& StartupDialogs(int64_t index) const;

  // The stored values of a pop-up's rows, in row order.
  using ValueTable = std::vector<int64_t>;
  // The value a row stands for; a row outside the table stands for the
  // table's last value.
  static int64_t RowValue(const ValueTable& table, int row);
  // The row shown for the whole number v in a pop-up of `rows` rows: row 0,
  // then each row k whose predecessor's value v exceeds.
  static int RowForValue(const ValueTable& table, int64_t v, int rows);

 protected:
  void Event_Opening() override;
  void Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>& areas) override;
  // The close box is no Cancel here: the dialog closes and, as after OK,
  // every control stores its value.
  bool Event_CancelClosing(bool appQuitting) override;

 private:
  // The window's own settings; runs first in the build.
  void Layout();
  // Every control, in creation order.
  void CreateControls();
  // The control CreateControls made under that name (and set index).
  template <class C>
  C& Made(const char* name, int index = -1) const {
    C* found = Find<C>(name, index);
    if (!found) throw fw::NilObjectException(std::string("PreferencesDialog: no control ") + name);
    return *found;
  }
  // Each control's handlers, after every control exists.
  void ConnectEvents();

  void CancelButton_Action();
  void OKButton_Action();
  void TabButton1_Action();
  void TabButton2_Action();
  void TabButton3_Action();
  void TabButton4_Action();
  void TabButton5_Action();
  void TabButton6_Action();
  void PagePanel1_Change();
  // The eight pop-ups load and store through these two.
  void Popup_Open(fw::PopupMenu& menu, const char* key, const ValueTable& values);
  // False when cancelled (nothing stored); else `stored` is the value written.
  bool Popup_Close(fw::PopupMenu& menu, const char* key, const ValueTable& values, int64_t& stored);
  bool Popup_Close(fw::PopupMenu& menu, const char* key, const ValueTable& values);
  void mDismissDialogs_Open();
  void mAmbientPeriod_Open();
  void mLUTLoadPeriod_Open();
  void mCertificationPeriod_Open();
  void mCertifiedVorpin_Open();
  void mCertifiedMandix_Open();
  void mRecalibrationPeriod_Open();
  void mRecalibrationNotification_Open();
  void mDismissDialogs_Close();
  void mAmbientPeriod_Close();
  void mLUTLoadPeriod_Close();
  void mCertificationPeriod_Close();
  void mCertifiedVorpin_Close();
  void mCertifiedMandix_Close();
  void mRecalibrationPeriod_Close();
  void mRecalibrationNotification_Close();
  void StartupDialogs_Open(class StartupDialogs& member);
  void StartupDialogs_Close(class StartupDialogs& member);
  void ShowNotificationsBox_Open();
  void ShowNotificationsBox_Close();
  bool StaticText15_MouseDown(int x, int y);
  bool StaticText16_MouseDown(int x, int y);
  bool StaticText17_MouseDown(int x, int y);
  bool ShowNotificationsText_MouseDown(int x, int y);
};

}  // namespace utility
