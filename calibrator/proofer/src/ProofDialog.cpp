/*
 * Builds the proof window around one embedded pane and hands the real work to that pane. The
 * constructor lays out the window and creates the pane, so ProofPane_ is set before Init, key or
 * deactivation calls reach it. Init then gives the pane its display and dark-mode state, and key
 * presses go straight through to it.
 */
#include "proofer/ProofDialog.h"

#include <memory>

#include "fw/form.h"
#include "globals/Globals.h"
#include "prefs/Utils.h"
#include "prefs/XmlPreferences.h"

ProofDialog::ProofDialog() {
  Layout();
  CreateControls();
}

void ProofDialog::Layout() {
  fw::FormStep(this, __func__);
  SetKind(fw::WindowKind::Document);
  SetTitleBarButtons(false, true, false, false);
  SetResizable(false);
  SetMinimumSize(64, 64);
  SetMaximumSize(32000, 32000);
  SetMenuBarVisible(true);
  SetBackgroundColor(fw::RGB(47, 47, 47));
  SetHasBackgroundColor(true);
  // Keeps the current position and takes only the size from the pane, which is embedded at 0, 0
  // with the same width and height and so fills the window.
  SetBounds({Bounds().left, Bounds().top, CAL_BeforeAfter::kWidth, CAL_BeforeAfter::kHeight});
  SetVisible(false);
}

void ProofDialog::CreateControls() {
  fw::FormStep(this, __func__);
  _CreateControls0();
}

void ProofDialog::_CreateControls0() {
  fw::FormStep(this, __func__);
  auto& pane = static_cast<CAL_BeforeAfter&>(fw::EmbedWithin(std::make_unique<CAL_BeforeAfter>(), *this, "ProofPane",
                                                              0, 0, CAL_BeforeAfter::kWidth,
                                                              CAL_BeforeAfter::kHeight));
  pane.SetLocks(true, true, false, false);
  pane.SetTransparent(true);
  pane.SetAllowFocus(false);
  // The unique_ptr was given away to EmbedWithin, so this is a plain pointer that must not be
  // deleted here.
  ProofPane_ = &pane;
}

std::string ProofDialog::TitleFor(const std::string& applicationName, const std::string& version) {
  std::string title = applicationName + " " + version;
  const std::string from = "TavrelX", to = "Tavrel X2 ";
  // The search resumes after the inserted text. "TavrelXPro" with version "1.0" becomes "Tavrel X2
  // Pro 1.0".
  for (size_t at = title.find(from); at != std::string::npos; at = title.find(from, at + to.size()))
    title.replace(at, from.size(), to);
  return title;
}

void ProofDialog::Event_Opening() {
  if (HasBackgroundColor()) SetHasBackgroundColor(false);
  SetTitle(TitleFor(Utils::GetApplicationName(false), Utils::GetApplicationVersion()));
}

bool ProofDialog::Event_KeyDown(const std::string& key) { return ProofPane_->Event_KeyDown(key); }

// A nil gamma falls back to Globals::gGamma. The checkbox and fLastProofTuneButton are set before
// the pane's own Init runs, and missing preferences count as dark mode off.
void ProofDialog::Init(const plugins::Lumtra& gamma) {
  const plugins::Lumtra display = gamma.IsNil() ? plugins::Lumtra(Globals::gGamma) : gamma;
  ProofPane_->DarkModeBox().SetValue(Globals::gNewPrefs && Globals::gNewPrefs->GetValueBoolean("Dark_Mode"));
  ProofPane_->DarkModeLabel().SetVisible(true);
  ProofPane_->DarkModeBox().SetVisible(true);
  ProofPane_->fLastProofTuneButton = -1;
  ProofPane_->Init(display);
}

// Returns true whatever the check for unsaved changes does.
bool ProofDialog::OnKillActive() {
  ProofPane_->CheckForUnsavedChanges();
  return true;
}
