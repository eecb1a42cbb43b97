// The workflow's own sheets shown by the main window: the start-up checklist
// (modalStartup) and the question whether to leave the save stage without
// saving, which resets the lookup tables (modalLUTsReset). Both answer
// through OnAction.
#pragma once

#include "fw/json.h"
#include "toolkit/button.h"
#include "toolkit/containers.h"
#include "toolkit/option_box.h"
#include "toolkit/question_content.h"

// The start-up checklist. Its confirming button stores its do-not-show-again
// box under the preference "startupDontShowAgain" and raises OnAction with
// the flow's JSON object.
class modalStartup : public TavrelUI::OmbrixModalContainer {
 public:
  explicit modalStartup(const fw::JSONItem& data);
  TavrelUI::OmbrixOptionBox& dontShowAgain() const { return *dontShowAgain_; }
  TavrelUI::OmbrixButton& confirmButton() const { return *confirm_; }

 private:
  fw::JSONItem data_;
  TavrelUI::OmbrixOptionBox* dontShowAgain_ = nullptr;
  TavrelUI::OmbrixButton* confirm_ = nullptr;
};

// Leaving the save stage without saving: confirming raises OnAction with
// "action" True, cancelling with "action" False.
class modalLUTsReset : public TavrelUI::QuestionContent {
 public:
  modalLUTsReset();
};
