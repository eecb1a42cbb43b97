// modalDisplayChange: the sheet that asks the user to confirm a switch to
// another display, telling that the application window will move there. It
// switches nothing and never closes itself: OK raises OnAction with
// {"action": true}, Cancel with {"action": false}, a new record for each
// press; the opener acts on it and closes the sheet. Escape does not
// cancel; Return confirms only through the OK button, which has the
// keyboard focus once the sheet is shown.
#pragma once

#include "globals/PluginClasses.h"
#include "toolkit/button.h"
#include "toolkit/containers.h"
#include "toolkit/labels.h"

class modalDisplayChange : public TavrelUI::OmbrixModalContainer {
 public:
  static constexpr int kWidth = 460, kHeight = 230;

  // The display to switch to; the body names it by its record's
  // "DisplayNameUser".
  explicit modalDisplayChange(const plugins::Lumtra& display);

  TavrelUI::OmbrixLabelContent& header() const { return *header_; }
  TavrelUI::OmbrixLabelContent& content() const { return *content_; }
  TavrelUI::OmbrixButton& buttonCancel() const { return *buttonCancel_; }
  TavrelUI::OmbrixButton& buttonOK() const { return *buttonOK_; }

  const plugins::Lumtra gammaObject;

  void buttonOK_Pressed();
  void buttonCancel_Pressed();

 protected:
  void Event_Shown() override;

 private:
  void Layout();
  void CreateControls();
  void _CreateControls0();

  TavrelUI::OmbrixLabelContent* header_ = nullptr;
  TavrelUI::OmbrixLabelContent* content_ = nullptr;
  TavrelUI::OmbrixButton* buttonCancel_ = nullptr;
  TavrelUI::OmbrixButton* buttonOK_ = nullptr;
};
