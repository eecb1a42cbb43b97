// The proof window on another display: it proofs and tunes that display's
// profile. The user may close it at any time (Closing is raised); with
// unsaved tuning it asks through its own save-tuning sheet, and closes itself
// once that sheet has slid out. Its tune tab is one slider here: moving it
// makes tuning that is not saved; confirming the sheet keeps it as saved.
#pragma once

#include <functional>

#include "globals/PluginClasses.h"
#include "toolkit/modal.h"
#include "toolkit/slider.h"
#include "toolkit/window.h"

class ombrixProofDialog : public TavrelUI::OmbrixWindow {
 public:
  explicit ombrixProofDialog(const plugins::Lumtra& display);

  const plugins::Lumtra& GammaObject() const { return display_; }
  // Tuning on its tune tab that is not saved.
  bool isDirty() const;
  TavrelUI::OmbrixSlider& tuneSlider() const { return *tuneSlider_; }
  // Its own save-tuning sheet is shown.
  bool isModalVisible() const { return modal_ != nullptr; }
  // Shows its save-tuning sheet; the window closes itself once the sheet
  // has slid out (saveTuneHidden).
  void showDirtyModal();
  void saveTuneHidden();

  std::function<void(ombrixProofDialog& window)> onClosing;

 protected:
  void Event_Closing() override;

 private:
  plugins::Lumtra display_;
  TavrelUI::OmbrixModal* modal_ = nullptr;
  TavrelUI::OmbrixSlider* tuneSlider_ = nullptr;
  double savedTune_ = 0;
};
