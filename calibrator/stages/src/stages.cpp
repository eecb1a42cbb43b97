// The workflow stages: their header, their choices and the events the main
// window handles.

#include "stages/stages.h"

#include "mainwindow/TavrelUI_Strings.h"
#include "toolkit/lock_update.h"

namespace {

constexpr int kStageWidth = 1216;
constexpr int kHeaderHeight = 34;
constexpr int kSelectorTop = 80;

}  // namespace

NamedStage::NamedStage(const std::string& name) { addHeader(name); }

NamedStage::NamedStage(const std::string& name, const fw::JSONItem& data) : OmbrixStageContainer(data) {
  addHeader(name);
}

void NamedStage::addHeader(const std::string& name) {
  Add<TavrelUI::OmbrixHeaderLarge>("header", 0, 0, kStageWidth, kHeaderHeight).SetText(name);
}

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
  TavrelUI::ScopedLockUpdate lock(*tuneSlider_);
  tuneSlider_->SetValue(savedTune_);
}

stageOverview::stageOverview() : NamedStage("stageOverview") {}

stageOverview::stageOverview(const fw::JSONItem& data) : NamedStage("stageOverview", data) {}
