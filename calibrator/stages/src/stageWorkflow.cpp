// The workflow stage: the three workflow tiles.

#include "mainwindow/TavrelUI_Strings.h"
#include "stages/StagePictures.h"
#include "stages/stages.h"

namespace {

constexpr int kHeaderLeft = 20, kHeaderTop = 20, kHeaderWidth = 1176, kHeaderHeight = 38;
constexpr int kSelectorLeft = 20, kSelectorTop = 138, kSelectorWidth = 1176, kSelectorHeight = 370;

}  // namespace

// Takes the flow data in its only constructor. The tiles wait for onOpening, so right after
// construction the selector has nothing selected by this class.
stageWorkflow::stageWorkflow(const fw::JSONItem& data) : OmbrixStageContainer(data) {
  header_ = &Add<TavrelUI::OmbrixHeaderLarge>("header", kHeaderLeft, kHeaderTop, kHeaderWidth, kHeaderHeight);
  header_->SetText(TavrelUI::Strings::Workflow::Header());
  workflowSelector_ = &Add<TavrelUI::OmbrixPanelSelector>("workflowSelector", kSelectorLeft, kSelectorTop,
                                                          kSelectorWidth, kSelectorHeight);
  workflowSelector_->onOpening = [this] { workflowSelector_Opening(); };
  workflowSelector_->onSelectionChanged = [this] { workflowSelector_SelectionChanged(); };
}

void stageWorkflow::workflowSelector_SelectionChanged() {
  // Passes the change on without the tile; a listener has to ask for the selection itself. An
  // empty handler is skipped.
  if (onSelectionChanged) onSelectionChanged();
}

void stageWorkflow::workflowSelector_Opening() {
  namespace S = TavrelUI::Strings::Workflow;
  // The index of a tile is what the main window acts on: the order is fixed.
  auto stepByStep = std::make_shared<TavrelUI::OmbrixPanelSelectorItem>(
      image_workflow_stepbystep(), S::StepByStepTitle(), S::StepByStepSubtitle(), false);
  workflowSelector_->AddItem(stepByStep);
  // Selected while it is still the only tile, so a listener told of this first choice must not
  // count on the other two being there yet.
  workflowSelector_->SetSelectedItem(stepByStep);
  // The indexes come out as 0 for step by step, 1 for this tile and 2 for the expert console.
  // These tiles carry no tag, so a tile put in between would shift the ones after it.
  workflowSelector_->AddItem(std::make_shared<TavrelUI::OmbrixPanelSelectorItem>(
      image_workflow_corvasync(), S::CorvasyncTitle(), S::CorvasyncSubtitle(), false));
  workflowSelector_->AddItem(std::make_shared<TavrelUI::OmbrixPanelSelectorItem>(
      image_workflow_expertconsole(), S::ExpertConsoleTitle(), S::ExpertConsoleSubtitle(), false));
}
