// The save-tuning sheet: the tune controls hold changes that are not saved.
// Confirming raises OnAction with "action" True, cancelling with False.
#pragma once

#include "toolkit/question_content.h"

class modalSaveTavrelTune : public TavrelUI::QuestionContent {
 public:
  modalSaveTavrelTune();
};
