/*
 * Builds a fixed panel, a small header over a multiline text block; its constructor sets both
 * texts and nothing here changes them later.
 */
#include "viewprofile/viewProfileTavrelProof.h"

#include "mainwindow/TavrelUI_Strings.h"

namespace S = TavrelUI::Strings;

viewProfileTavrelProof::viewProfileTavrelProof() {
  header_ = &Add<TavrelUI::OmbrixHeaderSmall>("header", 11, 0, 447, 53);
  header_->SetText(S::Common::TavrelProof());
  labelContent_ = &Add<TavrelUI::OmbrixLabelContent>("labelContent", 11, 49, 447, 353);
  labelContent_->SetMultiline(true);
  labelContent_->SetText(S::ProfileView::ProofTune::ProofContent2025());
}
