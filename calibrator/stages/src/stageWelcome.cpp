// The welcome stage: the two route tiles.

#include "mainwindow/TavrelUI_Strings.h"
#include "stages/StagePictures.h"
#include "stages/stages.h"

namespace {

constexpr int kHeaderLeft = 20, kHeaderTop = 51, kHeaderWidth = 1176, kHeaderHeight = 38;
constexpr int kSelectorLeft = 20, kSelectorTop = 140, kSelectorWidth = 1176, kSelectorHeight = 370;

}  // namespace

// Both constructors end in build, so the stage has the same two controls whether or not it was
// given flow data.
stageWelcome::stageWelcome() { build(); }

stageWelcome::stageWelcome(const fw::JSONItem& data) : OmbrixStageContainer(data) { build(); }

void stageWelcome::build() {
  header_ = &Add<TavrelUI::OmbrixHeaderLarge>("header", kHeaderLeft, kHeaderTop, kHeaderWidth, kHeaderHeight);
  header_->SetText(TavrelUI::Strings::Welcome::Header());
  routeSelector_ =
      &Add<TavrelUI::OmbrixPanelSelector>("routeSelector", kSelectorLeft, kSelectorTop, kSelectorWidth, kSelectorHeight);
  // The locks and both handlers are in place before the tiles exist: those are added only when the
  // selector raises onOpening.
  routeSelector_->SetLocks(true, true, true, true);
  routeSelector_->onOpening = [this] { routeSelector_Opening(); };
  routeSelector_->onSelectionChanged = [this] { routeSelector_SelectionChanged(); };
}

void stageWelcome::routeSelector_Opening() {
  namespace S = TavrelUI::Strings::Welcome;
  auto calibrate = std::make_shared<TavrelUI::OmbrixPanelSelectorItem>(
      image_welcome_calibrate(), S::CalibrateTitle(), S::CalibrateSubtitle(), false);
  // The tag names the route apart from its title, which comes from the string table and may read
  // differently in another language.
  calibrate->SetTag(fw::Variant("calibrate"));
  routeSelector_->AddItem(calibrate);

  auto softproof = std::make_shared<TavrelUI::OmbrixPanelSelectorItem>(
      image_welcome_softproof(), S::SoftproofTitle(), S::SoftproofSubtitle(), false);
  softproof->SetTag(fw::Variant("softproof"));
  routeSelector_->AddItem(softproof);

  // Raises SelectionChanged, so whoever listens (the main window's Next
  // button) learns of the choice before the user touches anything.
  routeSelector_->SetSelectedItem(calibrate);
}

void stageWelcome::routeSelector_SelectionChanged() {
  // Nobody need be listening: without this test, calling an empty handler would throw.
  if (onSelectionChanged) onSelectionChanged();
}

TavrelUI::OmbrixPanelSelector::Item stageWelcome::SelectedPanel() const { return routeSelector_->SelectedItem(); }

// The tile is matched as an item the selector holds, so pass one that SelectedPanel returned
// rather than a newly built one with the same texts.
void stageWelcome::SetSelectedPanel(const TavrelUI::OmbrixPanelSelector::Item& tile) {
  routeSelector_->SetSelectedItem(tile);
}
