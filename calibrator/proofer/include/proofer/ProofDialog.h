// A window whose only content is one before-and-after page (ProofPane): a
// display's calibration proofed and tuned outside the classic wizard. It
// has no close button; the page that lists it closes it when that page is
// left. Nothing in the program opens one yet: an opener makes it, calls
// Init, shows it (it is made invisible) and lists it in a page's
// TavrelTuneWindow.
#pragma once

#include <cstdint>
#include <string>

#include "fw/window.h"
#include "proofer/CAL_BeforeAfter.h"

class ProofDialog : public fw::Window {
 public:
  ProofDialog();

  CAL_BeforeAfter& ProofPane() const { return *ProofPane_; }

  // Prepares the page for that display (the current one for nil), with the
  // dark mode of the preferences.
  void Init(const plugins::Lumtra& gamma);
  // Offers to save unsaved tuning; always True.
  bool OnKillActive();
  // Only stores the index on the page.
  void SetImageIndex(int64_t index) { ProofPane_->SetImageIndex(index); }

  // The window's title for an application name and version: every
  // "TavrelX" becomes "Tavrel X2 ".
  static std::string TitleFor(const std::string& applicationName, const std::string& version);

 protected:
  void Event_Opening() override;
  // Arrow keys go to the page (the slider under the pointer).
  bool Event_KeyDown(const std::string& key) override;

 private:
  void Layout();
  void CreateControls();
  void _CreateControls0();

  CAL_BeforeAfter* ProofPane_ = nullptr;
};
