// The room-light measurement sheet. Confirming applies the measured room
// light and raises OnAction with "action" True and the keys "success",
// "roomLightLevel", "roomLightWhiteLevel" and "roomLightWhitePoint";
// cancelling raises it with "action" False. Until the sheet measures there
// is no reading to apply: "success" is False and the three values are 0.
#pragma once

#include "toolkit/question_content.h"

class modalAmbientMeasurement : public TavrelUI::QuestionContent {
 public:
  modalAmbientMeasurement();

 protected:
  fw::JSONItem Confirmed() override;
};
