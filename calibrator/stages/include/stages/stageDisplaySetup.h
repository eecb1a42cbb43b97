// The display-setup stage: the three panels of the display-setup screens
// side by side, the display chooser (display), the backlight technology
// (backlight) and the display's controls (identifyControls), under the
// stage's header. The panels do the work and write it into the current
// display object, its record and the flow data; the stage hands the
// backlight and controls panels their sub-objects of the flow data
// ("backlight", "controls"), keeps the panels consistent by refreshing the
// others when one reports a change, refreshes all three each time it is
// shown and tells the main window when the current display changed. It
// never hides or disables a panel.
#pragma once

#include <functional>
#include <vector>

#include "displaysetup/displaySetupBacklight.h"
#include "displaysetup/displaySetupChooser.h"
#include "displaysetup/displaySetupControls.h"
#include "fw/graphics.h"
#include "fw/json.h"
#include "toolkit/containers.h"
#include "toolkit/labels.h"

class stageDisplaySetup : public TavrelUI::OmbrixStageContainer {
 public:
  static constexpr int kWidth = 1216, kHeight = 551;

  explicit stageDisplaySetup(const fw::JSONItem& data);

  TavrelUI::OmbrixHeaderLarge& header() const { return *header_; }
  displaySetupChooser& display() const { return *display_; }
  displaySetupBacklight& backlight() const { return *backlight_; }
  displaySetupControls& identifyControls() const { return *identifyControls_; }

  // DisplayChanged: the display panel made another display the current one
  // (raised before the other panels refresh).
  std::function<void()> onDisplayChanged;

  // The display panel's Changed: DisplayChanged, then the backlight and
  // the controls panels refresh.
  void display_Changed(displaySetupChooser& panel);
  // The backlight panel's Changed: the controls, then the display panel
  // refresh.
  void backlight_Changed(displaySetupBacklight& panel);

 protected:
  // The chooser, then the controls, then the backlight panel refresh.
  void Event_Shown() override;
  // Runs once, when the stage is embedded: the flow data's "backlight" and
  // "controls" objects (made empty when absent) go to their panels.
  void Event_Opening() override;
  // The backings with their drop shadows under the three panels.
  void Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>& areas) override;

 private:
  TavrelUI::OmbrixHeaderLarge* header_ = nullptr;
  displaySetupChooser* display_ = nullptr;
  displaySetupBacklight* backlight_ = nullptr;
  displaySetupControls* identifyControls_ = nullptr;
};
