// The calibration settings panel (white point, brightness, tone curve,
// target, room light, grey balance) that the calibration-settings stage
// hosts. The stage hands it the flow data and, each time it is shown, asks
// it to refresh itself from the display being worked on through Update
// (TavrelUI::OmbrixContainer::Update raises its Update event, onUpdate).
#pragma once

#include "fw/json.h"
#include "toolkit/containers.h"

class calibrationSettingsChooser : public TavrelUI::OmbrixContainer {
 public:
  static constexpr int kWidth = 908, kHeight = 465;

  calibrationSettingsChooser();

  // The flow data; setting it only stores the object (no copy).
  fw::JSONItem data() const { return data_; }
  void SetData(const fw::JSONItem& data) { data_ = data; }

 private:
  fw::JSONItem data_;
};
