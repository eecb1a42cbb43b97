// The display-setup stage: its header and three panels, and the order in
// which the panels refresh.

#include "stages/stageDisplaySetup.h"

#include "mainwindow/TavrelUI_Strings.h"
#include "stages/FlowData.h"
#include "toolkit/graphics_methods.h"

namespace {

// The header spans 20 to 58, which leaves 12 points above the panels at 70. The left margin is
// also taken off the right edge when the header's width is set.
constexpr int kHeaderLeft = 20, kHeaderTop = 20, kHeaderHeight = 38;
// The three panels, of one size, 14 points apart.
constexpr int kPanelTop = 70, kPanelWidth = 396, kPanelHeight = 461, kPanelPitch = kPanelWidth + 14;

// The panels are placed with the shared constants, not with their own sizes. If a panel class
// changes its size, the build stops here until the constants and the spacing are adjusted.
static_assert(displaySetupChooser::kWidth == kPanelWidth && displaySetupChooser::kHeight == kPanelHeight);
static_assert(displaySetupBacklight::kWidth == kPanelWidth && displaySetupBacklight::kHeight == kPanelHeight);
static_assert(displaySetupControls::kWidth == kPanelWidth && displaySetupControls::kHeight == kPanelHeight);

}  // namespace

stageDisplaySetup::stageDisplaySetup(const fw::JSONItem& data) : OmbrixStageContainer(data) {
  SetWidth(kWidth);
  SetHeight(kHeight);
  SetHasBackgroundColor(true);
  SetBackgroundColor(fw::ColorGroup(fw::ColorFromHex(0xFFFFFF)));
  header_ = &Add<TavrelUI::OmbrixHeaderLarge>("header", kHeaderLeft, kHeaderTop, kWidth - 2 * kHeaderLeft,
                                              kHeaderHeight);
  header_->SetText(TavrelUI::Strings::DisplaySetup::Header());
  header_->SetTextColor(TavrelUI::kLabelTextColor);

  display_ = &Add<displaySetupChooser>("display", 0, kPanelTop, kPanelWidth, kPanelHeight);
  display_->SetHasShadow(true);
  display_->onChanged = [this] { display_Changed(*display_); };

  backlight_ = &Add<displaySetupBacklight>("backlight", kPanelPitch, kPanelTop, kPanelWidth, kPanelHeight);
  backlight_->SetHasShadow(true);
  backlight_->onChanged = [this] { backlight_Changed(*backlight_); };

  // With a pitch of 396 + 14 = 410, the third panel starts at 820 and ends at 1216.
  identifyControls_ =
      &Add<displaySetupControls>("identifyControls", 2 * kPanelPitch, kPanelTop, kPanelWidth, kPanelHeight);
  identifyControls_->SetHasShadow(true);
}

// Both panels get their part of the stage's data before the base class handles the opening. The
// chooser is given none here.
void stageDisplaySetup::Event_Opening() {
  backlight_->SetData(FlowData::ChildObject(data(), FlowData::kBacklight));
  identifyControls_->SetData(FlowData::ChildObject(data(), FlowData::kControls));
  OmbrixStageContainer::Event_Opening();
}

// The backing goes first because whatever the base class paints must lie over it.
void stageDisplaySetup::Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>& areas) {
  TavrelUI::GraphicsMethods::drawControlBacking(&g, this);
  OmbrixStageContainer::Event_Paint(g, areas);
}

void stageDisplaySetup::Event_Shown() {
  display_->Update();
  identifyControls_->Update();
  backlight_->Update();
  OmbrixStageContainer::Event_Shown();
}

// The outside handler runs before the two panels refresh, so they update after whatever it
// changes. The chooser raised the change and is not refreshed again.
void stageDisplaySetup::display_Changed(displaySetupChooser&) {
  if (onDisplayChanged) onDisplayChanged();
  backlight_->Update();
  identifyControls_->Update();
}

// Mirrors display_Changed with the sender left out, but onDisplayChanged is not raised, since the
// display is still the same.
void stageDisplaySetup::backlight_Changed(displaySetupBacklight&) {
  identifyControls_->Update();
  display_->Update();
}
