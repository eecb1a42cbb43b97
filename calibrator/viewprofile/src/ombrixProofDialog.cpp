#include "viewprofile/ombrixProofDialog.h"

#include <memory>

#include "mainwindow/TavrelUI_Strings.h"
#include "toolkit/labels.h"
#include "viewprofile/modalSaveTavrelTune.h"

ombrixProofDialog::ombrixProofDialog(const plugins::Lumtra& display) : display_(display) {
  SetKind(fw::WindowKind::Document);
  SetBounds(fw::Rect{0, 0, 1024, 640});
  SetTitle(TavrelUI::Strings::Common::TavrelProof());
  Add<TavrelUI::OmbrixHeaderLarge>("header", 32, 32, 960, 34).SetText("ombrixProofDialog");
  tuneSlider_ = &Add<TavrelUI::OmbrixSlider>("tuneSlider", 32, 100, 300, 30);
}

bool ombrixProofDialog::isDirty() const { return tuneSlider_->Value() != savedTune_; }

void ombrixProofDialog::showDirtyModal() {
  if (modal_) return;
  auto content = std::make_unique<modalSaveTavrelTune>();
  modalSaveTavrelTune* shown = content.get();
  auto sheet = std::make_unique<TavrelUI::OmbrixModal>(std::move(content));
  sheet->onHidden = [this] { saveTuneHidden(); };
  shown->onOnAction = [this](const fw::JSONItem& result) {
    if (result.Lookup("action", fw::Variant(false)).BooleanValue()) savedTune_ = tuneSlider_->Value();
    if (modal_) modal_->Close();
  };
  modal_ = TavrelUI::OmbrixModal::ShowIn(std::move(sheet), this);
}

void ombrixProofDialog::saveTuneHidden() {
  modal_ = nullptr;
  Close();
}

void ombrixProofDialog::Event_Closing() {
  if (onClosing) onClosing(*this);
}
