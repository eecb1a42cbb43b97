// The results overview's table panel: a pop-up of the displays (the one
// being worked on selected), the calibration results of the selected
// display and the print button ("Print Report"), whose press raises
// PrintPressed for the stage that prints.
#pragma once

#include <functional>
#include <vector>

#include "globals/PluginClasses.h"
#include "toolkit/button.h"
#include "toolkit/containers.h"
#include "toolkit/labels.h"
#include "ui/popup_menu.h"

class overviewInformation : public TavrelUI::OmbrixContainer {
 public:
  static constexpr int kWidth = 401, kHeight = 449;

  overviewInformation();

  TavrelUI::OmbrixPopupMenu& menuDisplay() const { return *menuDisplay_; }
  TavrelUI::OmbrixButton& buttonPrint() const { return *buttonPrint_; }
  // The value labels, in the row order of DisplayResults.
  TavrelUI::OmbrixLabelValue& value(int row) const { return *values_.at(row); }

  // The print button was pressed.
  std::function<void(overviewInformation& sender)> onPrintPressed;

 protected:
  void Event_Update() override;

 private:
  void reloadDisplays();
  void showResults(const plugins::Lumtra& display);

  TavrelUI::OmbrixHeaderSmall* header_ = nullptr;
  TavrelUI::OmbrixPopupMenu* menuDisplay_ = nullptr;
  std::vector<plugins::Lumtra> displays_;
  std::vector<TavrelUI::OmbrixLabelName*> names_;
  std::vector<TavrelUI::OmbrixLabelValue*> values_;
  TavrelUI::OmbrixButton* buttonPrint_ = nullptr;
};
