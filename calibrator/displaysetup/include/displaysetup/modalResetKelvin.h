// The colour-temperature-preset sheet: before a display that has such
// presets is calibrated, the user sets the preset that matches the target
// white. Confirming raises OnAction with "action" True, cancelling with False.
#pragma once

#include "toolkit/question_content.h"

class modalResetKelvin : public TavrelUI::QuestionContent {
 public:
  modalResetKelvin();
};
