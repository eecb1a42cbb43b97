// The start-up checklist the main window shows over itself while it opens:
// warm the display up, keep intense light off it, reset its own controls,
// plug the colorimeter into the computer itself; a link to the help page on
// display calibration and a do-not-show-again box. Continue, Return and
// Escape all confirm: the box's state is stored under the preference
// "startupDontShowAgain", then OnAction is raised with the very flow-data
// object the checklist was made with. The opener closes the sheet.
#pragma once

#include <string>

#include "fw/json.h"
#include "toolkit/button.h"
#include "toolkit/containers.h"
#include "toolkit/icon.h"
#include "toolkit/labels.h"
#include "toolkit/link.h"
#include "toolkit/option_box.h"

class modalStartup : public TavrelUI::OmbrixModalContainer {
 public:
  static constexpr int kWidth = 686, kHeight = 727;

  // The bulleted lines of the display section, one control set.
  class contentDisplayList : public TavrelUI::OmbrixLabelContent {
   public:
    contentDisplayList() : contentDisplayList(0) {}
    explicit contentDisplayList(int index) { SetIndex(index); }
  };

  explicit modalStartup(const fw::JSONItem& data);

  // The extra width of the option box for a language code (compared in
  // upper case): 65 for "DEU", "ITA" and "RUS", 30 for "ESP", else 0.
  static int OptionExtraWidth(const std::string& languageCode);

  const fw::JSONItem& data() const { return data_; }
  TavrelUI::OmbrixIcon& iconHeader() const { return *iconHeader_; }
  TavrelUI::OmbrixLink& learnMoreLink() const { return *learnMoreLink_; }
  contentDisplayList& displayLine(int index) const { return *contentDisplayList_[index]; }
  TavrelUI::OmbrixButton& confirmButton() const { return *confirmButton_; }
  TavrelUI::OmbrixOptionBox& dontShowOption() const { return *dontShowOption_; }

 protected:
  void Event_Shown() override;
  void Event_EnterKeyPressed() override;
  void Event_EscapeKeyPressed() override;

 private:
  void confirmButton_Pressed();
  void learnMoreLink_Pressed();

  fw::JSONItem data_;
  TavrelUI::OmbrixIcon* iconHeader_ = nullptr;
  TavrelUI::OmbrixLink* learnMoreLink_ = nullptr;
  contentDisplayList* contentDisplayList_[3] = {};
  TavrelUI::OmbrixButton* confirmButton_ = nullptr;
  TavrelUI::OmbrixOptionBox* dontShowOption_ = nullptr;
};
