// The workflow stages: their header, their choices and the events the main
// window handles.

#include "stages/stages.h"

#include "mainwindow/TavrelUI_Strings.h"

namespace {

constexpr int kStageWidth = 1216;
constexpr int kHeaderHeight = 34;
constexpr int kSelectorTop = 80;
constexpr int kSelectorHeight = 300;

TavrelUI::OmbrixPanelSelector::Item Tile(const std::string& title, const std::string& description,
                                         const std::string& tag) {
  auto tile = std::make_shared<TavrelUI::OmbrixPanelSelectorItem>(fw::Picture(), title, description, false);
  tile->SetTag(fw::Variant(tag));
  return tile;
}

}  // namespace

NamedStage::NamedStage(const std::string& name) { addHeader(name); }

NamedStage::NamedStage(const std::string& name, const fw::JSONItem& data) : OmbrixStageContainer(data) {
  addHeader(name);
}

void NamedStage::addHeader(const std::string& name) {
  Add<TavrelUI::OmbrixHeaderLarge>("header", 0, 0, kStageWidth, kHeaderHeight).SetText(name);
}

stageWelcome::stageWelcome() : NamedStage("stageWelcome") {
  namespace S = TavrelUI::Strings::Welcome;
  selector_ = &Add<TavrelUI::OmbrixPanelSelector>("panelSelector", 0, kSelectorTop, kStageWidth, kSelectorHeight);
  selector_->AddItem(Tile(S::CalibrateTitle(), S::CalibrateSubtitle(), "calibrate"));
  selector_->AddItem(Tile(S::SoftproofTitle(), S::SoftproofSubtitle(), "softproof"));
  selector_->onOpening = [this] {
    selector_->SetLockUpdate(true);
    selector_->SetSelectedItem(selector_->ItemAt(0));
    selector_->SetLockUpdate(false);
  };
  selector_->onSelectionChanged = [this] {
    if (onSelectionChanged) onSelectionChanged();
  };
}

TavrelUI::OmbrixPanelSelector::Item stageWelcome::SelectedPanel() const { return selector_->SelectedItem(); }

stageWorkflow::stageWorkflow(const fw::JSONItem& data) : NamedStage("stageWorkflow", data) {
  namespace S = TavrelUI::Strings::Workflow;
  workflowSelector_ =
      &Add<TavrelUI::OmbrixPanelSelector>("workflowSelector", 0, kSelectorTop, kStageWidth, kSelectorHeight);
  workflowSelector_->AddItem(Tile(S::StepByStepTitle(), S::StepByStepSubtitle(), ""));
  workflowSelector_->AddItem(Tile(S::CorvasyncTitle(), S::CorvasyncSubtitle(), ""));
  workflowSelector_->AddItem(Tile(S::ExpertConsoleTitle(), S::ExpertConsoleSubtitle(), ""));
  workflowSelector_->onSelectionChanged = [this] {
    if (onSelectionChanged) onSelectionChanged();
  };
}

stageDisplaySetup::stageDisplaySetup(const fw::JSONItem& data) : NamedStage("stageDisplaySetup", data) {}

stageCalibrationSettings::stageCalibrationSettings(const fw::JSONItem& data)
    : NamedStage("stageCalibrationSettings", data) {}

stageCalibrating::stageCalibrating(const fw::JSONItem& data) : NamedStage("stageCalibrating", data) {}

stageSaveProfile::stageSaveProfile(const fw::JSONItem& data) : NamedStage("stageSaveProfile", data) {}

stageViewProfile::stageViewProfile(const fw::JSONItem& data) : NamedStage("stageViewProfile", data) {
  tuneSlider_ = &Add<TavrelUI::OmbrixSlider>("tuneSlider", 0, kSelectorTop, 300, 30);
}

bool stageViewProfile::isDirty() const { return tuneSlider_->Value() != savedTune_; }

bool stageViewProfile::SaveTune() {
  savedTune_ = tuneSlider_->Value();
  return true;
}

void stageViewProfile::UpdateTune() {
  tuneSlider_->SetLockUpdate(true);
  tuneSlider_->SetValue(savedTune_);
  tuneSlider_->SetLockUpdate(false);
}

stageOverview::stageOverview() : NamedStage("stageOverview") {}
