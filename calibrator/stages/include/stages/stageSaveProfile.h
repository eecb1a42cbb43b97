// The save stage: the user names the new profile of the display being
// worked on, picks how often the menu-bar utility reminds them to
// recalibrate, and saves. Saving writes and assigns the ICC profile,
// carries the tuning of the display's previous profile over, writes the
// room-light level into the utility's preference file, brings the display
// record up to date, sends a diagnostic report when sharing is allowed,
// quits a one-click run and shows the profile-saved notice, whose
// acknowledgement lets the user go on (src/stageSaveProfile.cpp).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "fw/date.h"
#include "fw/json.h"
#include "toolkit/button.h"
#include "toolkit/containers.h"
#include "toolkit/labels.h"
#include "toolkit/modal.h"
#include "toolkit/panel_selector.h"
#include "toolkit/text_input.h"

namespace fw {
class Window;
}
class TavrelTune;

class stageSaveProfile : public TavrelUI::OmbrixStageContainer {
 public:
  // The reminder tiles' intervals in days, in tile order: Never, Often,
  // Fairly Often, Regularly, Sparingly.
  static constexpr std::array<int64_t, 5> kReminderDays = {0, 7, 14, 30, 180};
  // The longest file name a profile gets, its ".icc" included, in bytes.
  static constexpr size_t kMaxFileNameBytes = 255;

  explicit stageSaveProfile(const fw::JSONItem& data);

  // Display id → True once a profile was saved for it from this stage.
  // Entries are only ever added.
  std::map<uint32_t, bool> isProfileSaved;
  // The profile-saved notice's sheet while it is up.
  TavrelUI::OmbrixModal* modalControl = nullptr;
  // Raised twice in every Shown (False, then whether the display's profile
  // was saved from here) and with True when the notice is acknowledged.
  std::function<void(stageSaveProfile& stage, bool value)> onSelectionChanged;

  TavrelUI::OmbrixHeaderLarge& header() const { return *header_; }
  TavrelUI::OmbrixTextInputSingleLine& valueName() const { return *valueName_; }
  TavrelUI::OmbrixButton& buttonSave() const { return *buttonSave_; }
  TavrelUI::OmbrixHeaderSmall& labelReminder() const { return *labelReminder_; }
  TavrelUI::OmbrixPanelSelector& reminderSelector() const { return *reminderSelector_; }

  // The Save button's Pressed: the whole save. Nothing while a save runs.
  void buttonSave_Pressed();

  // --- the rules, for the stage and the calibrating stage's silent save ------------------------

  // The proposal from a display-record value: the characters no file name
  // takes removed, a final ".icc" or ".icm" in any letter case dropped.
  static std::string ProposedName(const std::string& recordValue);

  // A typed name made fit to be a file in the profile folder.
  struct CleanedName {
    std::string name;       // empty: nothing may be saved
    bool droppedWide;       // characters above code 127 were removed
    std::string wideKept;   // the name after that removal alone
  };
  // Removes characters above code 127, the characters no file name takes,
  // control characters and leading dots; "." and ".." become empty; the
  // result, with ".icc" in place of a final ".icc"/".icm", fits in
  // kMaxFileNameBytes (shortened at a character boundary).
  static CleanedName CleanTypedName(const std::string& typed);
  // The same without the removal of characters above code 127: what the
  // classic wizard's one-click save makes of a name.
  static std::string SafeFileName(const std::string& name);

  // Writes the calibration of Globals::gGamma as the profile `name` (the
  // MV02 text, one gamma value per channel unless the target gamma is -1 or
  // 0) and makes it the display's profile; the library's status, 0 for
  // success.
  static int64_t WriteProfile(const std::string& name);
  // After a written profile: "LastCalibrated" and "LastVorpin" = `when`;
  // after a full calibration also "CalibrationMode" "Mandix" and
  // "LastMandix" = `when` (Globals::gFullCalibration then becomes False);
  // the record brought up to date and written; the diagnostic report
  // written and sent when "shareInformation" is True.
  static void RecordSavedProfile(const fw::Date& when);
  // Its two halves: the stamps with the record brought up to date and
  // written, and the diagnostic report written and sent when
  // "shareInformation" is True.
  static void StampSavedProfile(const fw::Date& when);
  static void SendSaveReport();

  // The typed name cleaned for saving: the notice when wide characters
  // were dropped, `showName` given the cleaned name when it differs (may be
  // empty), a beep when nothing is left. Empty: nothing may be saved.
  static std::string NameForSaving(const std::string& typed,
                                   const std::function<void(const std::string& cleaned)>& showName);

  // The tuning of the display's present profile (Globals::gGamma), taken
  // before a save and carried into the profile the save writes: the same
  // slider and adjustment values, and the display's table tuned by them as
  // the new profile's vcgt. Nothing when the present profile holds none.
  class CarriedTuning {
   public:
    CarriedTuning();
    ~CarriedTuning();
    CarriedTuning(const CarriedTuning&) = delete;
    CarriedTuning& operator=(const CarriedTuning&) = delete;
    bool Tuned() const { return tune_ != nullptr; }
    // Into the display's profile, which is now the one just written.
    void ApplyToSavedProfile();

   private:
    std::unique_ptr<TavrelTune> tune_;
    std::vector<int64_t> sliders_ = std::vector<int64_t>(4);
    std::vector<double> adjustments_ = std::vector<double>(5);
  };

  // WriteProfile under the window's wait cursor (may be null), events let
  // through once after; the library's status.
  static int64_t SaveProfile(const std::string& name, fw::Window* window);
  // After a profile was written and assigned: the tuning carried over, the
  // room-light level handed to the utility unless the display is a
  // projector, then RecordSavedProfile(when).
  static void FinishSavedProfile(CarriedTuning& tuning, const fw::Date& when);

  // The whole save of a typed name for the display of Globals::gGamma, for
  // this stage and the classic wizard's save panel: the name cleaned (the
  // notice when wide characters were dropped; `showName` gets the cleaned
  // name when it differs, before anything is written; a beep when nothing
  // is left), the profile written and assigned under the wait cursor of
  // `window` (may be null), the previous profile's tuning carried over, the
  // utility's information and the record brought up to date. Any status but
  // 0 is reported and counts as not written. A one-click run whose profile
  // was written then asks the application to quit (which comes once the
  // caller has returned); after a failed save it stays open, the measurement
  // kept for another try. True when a profile was written.
  static bool SaveTypedName(const std::string& typed, fw::Window* window,
                            const std::function<void(const std::string& cleaned)>& showName);

 protected:
  // The stage opens, once: no profile saved from it yet.
  void Event_Opening() override;
  void Event_Shown() override;

 private:
  // The saving: whether a profile was written (a one-click run has then
  // asked the application to quit).
  bool doSave();
  void onAction(TavrelUI::OmbrixModalContainer& container, const fw::JSONItem& result);
  void reminderSelector_Opening();
  void reminderSelector_SelectionChanged();
  // The last tile whose interval is at most `days`; none for a negative one.
  TavrelUI::OmbrixPanelSelector::Item tileFor(int64_t days) const;
  void raiseSelectionChanged(bool value);

  TavrelUI::OmbrixHeaderLarge* header_ = nullptr;
  TavrelUI::OmbrixTextInputSingleLine* valueName_ = nullptr;
  TavrelUI::OmbrixButton* buttonSave_ = nullptr;
  TavrelUI::OmbrixHeaderSmall* labelReminder_ = nullptr;
  TavrelUI::OmbrixPanelSelector* reminderSelector_ = nullptr;
  bool saving_ = false;
};
