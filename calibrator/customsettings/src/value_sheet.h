// The layout that the custom gamma and custom brightness sheets share: on a
// content of 340 x 245 points a centred heading, the instructions below it,
// one centred value field and Cancel beside OK along the bottom, with the
// focus order field, Cancel, OK.
#pragma once

#include <string>

#include "toolkit/button.h"
#include "toolkit/containers.h"
#include "toolkit/labels.h"
#include "toolkit/text_input.h"

namespace customsettings {

constexpr int kValueSheetWidth = 340, kValueSheetHeight = 245;

struct ValueSheetControls {
  TavrelUI::OmbrixHeaderSmall* header = nullptr;
  TavrelUI::OmbrixLabelContent* subheader = nullptr;
  TavrelUI::OmbrixTextInputSingleLine* field = nullptr;
  TavrelUI::OmbrixButton* buttonCancel = nullptr;
  TavrelUI::OmbrixButton* buttonOK = nullptr;
};

// Sizes the content and adds the five controls with their texts, the field
// named `fieldName`, `fieldWidth` points wide, with the mask `mask`.
ValueSheetControls LayOutValueSheet(TavrelUI::OmbrixModalContainer& content, const std::string& headerText,
                                    const std::string& fieldName, int fieldWidth, const std::string& mask);

// Sets a value field's look: centred text of size 12 on a white field.
void StyleValueField(TavrelUI::OmbrixTextInputSingleLine& field, const std::string& mask);

}  // namespace customsettings
