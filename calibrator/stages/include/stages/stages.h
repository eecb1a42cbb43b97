// The eight workflow stages of the main window, in flow order: welcome,
// workflow, display setup, calibration settings, calibrating, save, view
// profile and overview. Each is a TavrelUI.OmbrixStageContainer that shows
// its name as a header, with the events and members the main window uses;
// the screens themselves grow on these.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "fw/canvas.h"
#include "fw/date.h"
#include "fw/display_list_watch.h"
#include "fw/json.h"
#include "globals/PluginClasses.h"
#include "settingschooser/calibrationSettingsChooser.h"
#include "toolkit/containers.h"
#include "toolkit/labels.h"
#include "toolkit/modal.h"
#include "toolkit/panel_selector.h"
#include "ui/popup_menu.h"

namespace TavrelUI {
class OmbrixCoreSampleDialog;
}

// The route choice: two tiles in one row, calibrating ("calibrate") and soft
// proofing ("softproof"), built when the selector opens, the first then
// selected. Reads and writes no flow data; showing and hiding change nothing.
class stageWelcome : public TavrelUI::OmbrixStageContainer {
 public:
  stageWelcome();
  explicit stageWelcome(const fw::JSONItem& data);

  // The selected route tile (its Tag holds the route); none only before the
  // tiles are built. Setting selects it as a click does.
  TavrelUI::OmbrixPanelSelector::Item SelectedPanel() const;
  void SetSelectedPanel(const TavrelUI::OmbrixPanelSelector::Item& tile);

  TavrelUI::OmbrixHeaderLarge& header() const { return *header_; }
  TavrelUI::OmbrixPanelSelector& routeSelector() const { return *routeSelector_; }

  // Raised on every selection of the selector, by a click or from code.
  std::function<void()> onSelectionChanged;

 private:
  void build();
  void routeSelector_Opening();
  void routeSelector_SelectionChanged();

  TavrelUI::OmbrixHeaderLarge* header_ = nullptr;
  TavrelUI::OmbrixPanelSelector* routeSelector_ = nullptr;
};

// The workflow choice: tiles 0 step-by-step calibration, 1 display matching,
// 2 display analysis, in that order whatever the language, the first
// selected when the selector opens. Reads and writes no flow data.
class stageWorkflow : public TavrelUI::OmbrixStageContainer {
 public:
  explicit stageWorkflow(const fw::JSONItem& data);
  TavrelUI::OmbrixPanelSelector& workflowSelector() const { return *workflowSelector_; }
  TavrelUI::OmbrixHeaderLarge& header() const { return *header_; }
  // Raised on every selection of the selector, by a click or from code.
  std::function<void()> onSelectionChanged;

 private:
  void workflowSelector_Opening();
  // The selector's choice is raised as the stage's SelectionChanged.
  void workflowSelector_SelectionChanged();

  TavrelUI::OmbrixHeaderLarge* header_ = nullptr;
  TavrelUI::OmbrixPanelSelector* workflowSelector_ = nullptr;
};

#include "stages/stageDisplaySetup.h"

// The choice of the kind of run (full calibration, recalibration, check of
// the existing calibration), three facts about the display being worked on
// and the calibration settings panel. The choice lives in the flow data key
// "type" and in Globals::gFullCalibration and Globals::gVorpin; the three
// lines are read afresh each time the stage is shown, and the profile line
// again when the display worked on is attached again while the stage shows
// (shown while it was away, the line could not name its profile).
class stageCalibrationSettings : public TavrelUI::OmbrixStageContainer {
 public:
  explicit stageCalibrationSettings(const fw::JSONItem& data);
  ~stageCalibrationSettings() override;

  // Sets the two global flags for a type code: gVorpin True for 2 only;
  // gFullCalibration True for 0, False for 1 and 2, unchanged otherwise.
  static void setCalTypeGlobals(int64_t type);
  // The line of the backlight list for a display record's backlight code:
  // 0 General (2), 1 Standard LED (1), 2 Wide LED (0), 3 GB LED (3),
  // 4 High Brightness Mode (4), any other code (-1 included) Wide LED (0).
  static int64_t firmwareIndexToItemIndex(int64_t code);

  TavrelUI::OmbrixHeaderLarge& header() const { return *header_; }
  TavrelUI::OmbrixPopupMenu& valueType() const { return *valueType_; }
  TavrelUI::OmbrixHeaderControl& labelBacklight() const { return *labelBacklight_; }
  TavrelUI::OmbrixLabelContentSmall& labelLast() const { return *labelLast_; }
  TavrelUI::OmbrixLabelContentSmall& labelProfileName() const { return *labelProfileName_; }
  fw::Canvas& canvasPlaceholder() const { return *canvasPlaceholder_; }
  calibrationSettingsChooser& calibrationSettings() const { return *calibrationSettings_; }

 protected:
  void Event_DataChanged() override;
  void Event_Shown() override;

 private:
  void valueType_Opening();
  void valueType_SelectionChanged();
  // The profile line from the profile the display worked on has now.
  void fillProfileName();
  // The display list changed (main thread): the display worked on, back
  // while the stage shows, has its profile line read again.
  void displaysChanged();

  TavrelUI::OmbrixHeaderLarge* header_ = nullptr;
  TavrelUI::OmbrixHeaderControl* headerType_ = nullptr;
  TavrelUI::OmbrixPopupMenu* valueType_ = nullptr;
  TavrelUI::OmbrixHeaderControl* labelBacklight_ = nullptr;
  TavrelUI::OmbrixLabelContentSmall* labelLast_ = nullptr;
  TavrelUI::OmbrixLabelContentSmall* labelProfileName_ = nullptr;
  fw::Canvas* canvasPlaceholder_ = nullptr;
  calibrationSettingsChooser* calibrationSettings_ = nullptr;
  // Whether the display worked on was attached at the last look.
  bool displayAttached_ = true;
  std::unique_ptr<fw::DisplayListWatch> displaysWatch_;
};

// The measuring stage. Its own data (apart from the base's) is set by the
// main window each time the stage becomes current; showing it starts a run
// (src/stageCalibrating.cpp).
class stageCalibrating : public TavrelUI::OmbrixStageContainer {
 public:
  explicit stageCalibrating(const fw::JSONItem& data);
  ~stageCalibrating() override;
  fw::JSONItem data;
  // A run completed (profilesSaved: nothing is left for the save stage:
  // a confirmed check, or a room-light calibration that saved its
  // profiles); a run was cancelled or its check declined.
  std::function<void(stageCalibrating& stage, bool profilesSaved)> onCalibrationComplete;
  std::function<void(stageCalibrating& stage)> onCalibrationCanceled;

  // --- the run -----------------------------------------------------------------------------
  // The calibration window of the last hand-over (kept after it closed).
  std::shared_ptr<TavrelUI::OmbrixCoreSampleDialog> calibrationWindow;
  // The check summary's sheet while it is open.
  TavrelUI::OmbrixModal* modalControl = nullptr;
  // The keep-awake assertion of the run (0 when none is held).
  uint64_t refCon = 0;

  // The window handlers the stage binds (callable directly, as the windows
  // do): the pre-calibration completed (nullptr: none was needed), any
  // window cancelled, the check completed, the check summary answered (a
  // null result declines), the calibration completed.
  void onPreCalComplete(TavrelUI::OmbrixCoreSampleDialog* dialog);
  void onCancel(TavrelUI::OmbrixCoreSampleDialog& dialog);
  void onVorpinComplete(TavrelUI::OmbrixCoreSampleDialog& dialog);
  void onVorpinModalAction(TavrelUI::OmbrixModalContainer& container, const fw::JSONItem* result);
  void onComplete(TavrelUI::OmbrixCoreSampleDialog& dialog);

  // Whether a run of `type` (0 full, 1 recalibration) is a full
  // calibration: always without a last full calibration ("LastMandix" empty)
  // or with one that is no local SQL date-time; for type 0 always; else when
  // `now` lies more than the interval after it, strictly. The interval is
  // the number "certifyMandix" begins with, in days, taken as it stands (a
  // negative one makes every calibration a full one); 0, empty or no number
  // is 180 days.
  static bool FullCalibrationDue(int64_t type, const std::string& lastMandix, const std::string& certifyMandix,
                                 const fw::Date& now);
  // The name of the silent save of a one-click run: the file-name-safe
  // form with every character above code 127 removed.
  static std::string CleanProfileName(const std::string& name);
  // The brightness notice's text for target T and reached Y, or "" when
  // none is due (T or Y -1, or Y within a tenth of T, the tenth included).
  static std::string BrightnessNotice(double target, double reached);
  // The name of the silent save for the display of Globals::gGamma:
  // "ProfileName" cleaned, else "DisplayNameUser" cleaned; "" when neither
  // leaves a name. The classic wizard's save (`keepWide`) keeps the
  // characters above code 127, which only this stage's save removes.
  static std::string OneClickProfileName(bool keepWide = false);
  // After a completed calibration in measured-luminance mode without
  // room-light switching: when the corrected white missed the luminance
  // target (BrightnessNotice), tells the user on the display `displayID`
  // and makes the floored reading the white target.
  static void AdjustMissedBrightnessTarget(uint32_t displayID);

  // The silent save of a one-click run without a name prompt: saves the
  // calibration under the name and makes it the display's profile;
  // its status (0 success). Empty: the save stage's writing of the profile
  // (stageSaveProfile::WriteProfile). After a success the stage brings the
  // record up to date and sends the report as the save stage does
  // (stageSaveProfile::RecordSavedProfile).
  std::function<int64_t(const std::string& name)> silentSave;

  // Set, it takes the place of the run that showing the stage starts: for a
  // world that has the main window but no measuring application (the main
  // window's own tests), where the measuring windows cannot open.
  static inline std::function<void(stageCalibrating& stage)> runWithoutMeasuring;

 protected:
  void Event_Shown() override;

 private:
  void shown();
  // The run's keep-awake assertion released.
  void letDisplaySleep();
  // Out of a measuring window that ended: the display let go to sleep, the
  // main window shown, the window closed.
  void backFromMeasuring(TavrelUI::OmbrixCoreSampleDialog& dialog);
  void closeLater(std::shared_ptr<TavrelUI::OmbrixCoreSampleDialog> dialog);
  // The pre-calibration and check windows of the run, held until the next
  // run so that a window closed from its own event outlives that event.
  std::shared_ptr<TavrelUI::OmbrixCoreSampleDialog> preCalWindow_, vorpinWindow_;
  std::vector<std::shared_ptr<TavrelUI::OmbrixCoreSampleDialog>> closed_;
  TavrelUI::OmbrixHeaderLarge* headerCalibrating_ = nullptr;
};

#include "stages/stageSaveProfile.h"

#include "stages/stageViewProfile.h"
#include "stages/stageOverview.h"
