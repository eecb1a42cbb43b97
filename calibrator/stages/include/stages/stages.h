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

#include "fw/canvas.h"
#include "fw/json.h"
#include "globals/PluginClasses.h"
#include "settingschooser/calibrationSettingsChooser.h"
#include "toolkit/containers.h"
#include "toolkit/labels.h"
#include "toolkit/panel_selector.h"
#include "ui/popup_menu.h"

// The part every stage has: the header label that names it.
class NamedStage : public TavrelUI::OmbrixStageContainer {
 protected:
  explicit NamedStage(const std::string& name);
  NamedStage(const std::string& name, const fw::JSONItem& data);

 private:
  void addHeader(const std::string& name);
};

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

  TavrelUI::OmbrixHeaderLarge* header_ = nullptr;
  TavrelUI::OmbrixPanelSelector* workflowSelector_ = nullptr;
};

class stageDisplaySetup : public NamedStage {
 public:
  explicit stageDisplaySetup(const fw::JSONItem& data);
  // The display chosen for calibration changed.
  std::function<void()> onDisplayChanged;
};

// The choice of the kind of run (full calibration, recalibration, check of
// the existing calibration), three facts about the display being worked on
// and the calibration settings panel. The choice lives in the flow data key
// "type" and in Globals::gFullCalibration and Globals::gVorpin; the three
// lines are read afresh each time the stage is shown.
class stageCalibrationSettings : public TavrelUI::OmbrixStageContainer {
 public:
  explicit stageCalibrationSettings(const fw::JSONItem& data);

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

  TavrelUI::OmbrixHeaderLarge* header_ = nullptr;
  TavrelUI::OmbrixHeaderControl* headerType_ = nullptr;
  TavrelUI::OmbrixPopupMenu* valueType_ = nullptr;
  TavrelUI::OmbrixHeaderControl* labelBacklight_ = nullptr;
  TavrelUI::OmbrixLabelContentSmall* labelLast_ = nullptr;
  TavrelUI::OmbrixLabelContentSmall* labelProfileName_ = nullptr;
  fw::Canvas* canvasPlaceholder_ = nullptr;
  calibrationSettingsChooser* calibrationSettings_ = nullptr;
};

// The measuring stage. Its own data (apart from the base's) is set by the
// main window each time the stage becomes current.
class stageCalibrating : public NamedStage {
 public:
  explicit stageCalibrating(const fw::JSONItem& data);
  fw::JSONItem data;
  // A run completed (profilesSaved: the three room-light profiles were
  // saved); a run was cancelled.
  std::function<void(stageCalibrating& stage, bool profilesSaved)> onCalibrationComplete;
  std::function<void(stageCalibrating& stage)> onCalibrationCanceled;
};

class stageSaveProfile : public NamedStage {
 public:
  explicit stageSaveProfile(const fw::JSONItem& data);
  // Display id → True once that display's new profile is saved.
  std::map<uint32_t, bool> isProfileSaved;
  // Raised with False when shown, with the enabled state of the name field
  // and save button while being shown, and with True once the saved-profile
  // notice is confirmed.
  std::function<void(stageSaveProfile& stage, bool value)> onSelectionChanged;
};

#include "stages/stageViewProfile.h"
#include "stages/stageOverview.h"
