// The proof tab of the view-profile stage's right card: a heading and the
// text that explains the calibrated and the uncalibrated view.
#pragma once

#include "toolkit/containers.h"
#include "toolkit/labels.h"

class viewProfileTavrelProof : public TavrelUI::OmbrixContainer {
 public:
  static constexpr int kWidth = 465, kHeight = 422;

  viewProfileTavrelProof();

  TavrelUI::OmbrixHeaderSmall& header() const { return *header_; }
  TavrelUI::OmbrixLabelContent& labelContent() const { return *labelContent_; }

 private:
  TavrelUI::OmbrixHeaderSmall* header_ = nullptr;
  TavrelUI::OmbrixLabelContent* labelContent_ = nullptr;
};
