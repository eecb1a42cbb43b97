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

#include "fw/json.h"
#include "globals/PluginClasses.h"
#include "toolkit/containers.h"
#include "toolkit/labels.h"
#include "toolkit/panel_selector.h"
#include "toolkit/slider.h"

// The part every stage has: the header label that names it.
class NamedStage : public TavrelUI::OmbrixStageContainer {
 protected:
  explicit NamedStage(const std::string& name);
  NamedStage(const std::string& name, const fw::JSONItem& data);

 private:
  void addHeader(const std::string& name);
};

// The route choice: two tiles, calibrating ("calibrate") and soft proofing
// ("softproof"); the first is selected when the selector opens.
class stageWelcome : public NamedStage {
 public:
  stageWelcome();
  // The selected route tile.
  TavrelUI::OmbrixPanelSelector::Item SelectedPanel() const;
  std::function<void()> onSelectionChanged;

 private:
  TavrelUI::OmbrixPanelSelector* selector_ = nullptr;
};

// The workflow choice: tiles 0 step-by-step calibration, 1 display matching,
// 2 display analysis.
class stageWorkflow : public NamedStage {
 public:
  explicit stageWorkflow(const fw::JSONItem& data);
  TavrelUI::OmbrixPanelSelector& workflowSelector() const { return *workflowSelector_; }
  std::function<void()> onSelectionChanged;

 private:
  TavrelUI::OmbrixPanelSelector* workflowSelector_ = nullptr;
};

class stageDisplaySetup : public NamedStage {
 public:
  explicit stageDisplaySetup(const fw::JSONItem& data);
  // The display chosen for calibration changed.
  std::function<void()> onDisplayChanged;
};

class stageCalibrationSettings : public NamedStage {
 public:
  explicit stageCalibrationSettings(const fw::JSONItem& data);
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

// The preview of the new profile. Its tune tab is one slider here: moving it
// makes tuning that is not saved.
class stageViewProfile : public NamedStage {
 public:
  explicit stageViewProfile(const fw::JSONItem& data);
  void SetGammaObject(const plugins::Lumtra& display) { gammaObject_ = display; }
  const plugins::Lumtra& GammaObject() const { return gammaObject_; }
  bool isDirty() const;
  // Keeps the tuning as saved; True on success.
  bool SaveTune();
  // Drops unsaved slider changes and reads the saved tuning again.
  void UpdateTune();
  TavrelUI::OmbrixSlider& tuneSlider() const { return *tuneSlider_; }

 private:
  plugins::Lumtra gammaObject_;
  TavrelUI::OmbrixSlider* tuneSlider_ = nullptr;
  double savedTune_ = 0;
};

class stageOverview : public NamedStage {
 public:
  stageOverview();
};
