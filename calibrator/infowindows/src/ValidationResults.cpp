/*
 * Shows the colour differences of white and 50% grey from their targets in a modal window. The
 * constructor lays out the controls with a placeholder text; Open then computes the differences
 * from the current calibration object and puts the text from ResultText in its place. ResultText
 * works from its arguments and the string tables alone, so it can be called without a window.
 */
#include "infowindows/ValidationResults.h"

#include <cmath>

#include "CheckDeltas.h"
#include "app/App.h"
#include "dialogs/DefaultPlace.h"
#include "fw/format.h"
#include "globals/Globals.h"
#include "texts/DialogStrings.h"
#include "texts/Vask3_10_Strings.h"

namespace S = Vask3_10_Strings;

namespace {

constexpr int kWidth = 600, kHeight = 300;
constexpr const char* kEOL = "\n";

// The value with one decimal; "na" for one that is no number (an
// unmeasured colour normalises to not-a-number or infinity).
std::string OneDecimal(double value) { return std::isfinite(value) ? fw::Format(value, "#0.0") : S::IDS_NotApplicable(); }

// The text with its first `marker` replaced.
std::string ReplaceFirst(std::string text, const std::string& marker, const std::string& value) {
  // A text without the marker comes back unchanged; calling replace with npos would throw.
  if (const size_t at = text.find(marker); at != std::string::npos) text.replace(at, marker.size(), value);
  return text;
}

}  // namespace

ValidationResultsDialog::ValidationResultsDialog()
    : PB_OK1(Add<fw::PushButton>("PB_OK1", 500, 260, 80, 22)),
      GroupBox1(Add<fw::GroupBox>("GroupBox1", 110, 100, 280, 90)),
      m_DeltaE(Add<fw::Label>("m_DeltaE", 130, 120, 240, 50)),
      TargetLumValuesGroupText1(Add<fw::Label>("TargetLumValuesGroupText1", 110, 72, 280, 22)),
      Canvas1(Add<fw::Canvas>("Canvas1", 20, 20, 64, 64)),
      settingsApplied_(ApplySettings()) {}

// Writes to the button, labels and canvas, so it must run after they have been made.
bool ValidationResultsDialog::ApplySettings() {
  SetKind(fw::WindowKind::MovableModal);
  SetTitleBarButtons(false, false, false, false);
  SetResizable(false);
  // The size has to stand before the centring below, which depends on it.
  SetBounds(fw::Rect{0, 0, kWidth, kHeight});
  SetTitle(S::IDS_ValidationResults());
  // Centred on the screen of the window it comes up over.
  dialogs_internal::CentreOnParentScreen(*this);

  PB_OK1.SetCaption(DialogStrings::IDS_OK());
  PB_OK1.onAction = [this] { PB_OK1_Action(); };
  m_DeltaE.SetParent(&GroupBox1);
  m_DeltaE.SetMultiline(true);
  m_DeltaE.SetAlignment(fw::TextAlignment::Right);
  m_DeltaE.SetText("Delta E values");
  TargetLumValuesGroupText1.SetText(S::IDS_DeltaE());
  TargetLumValuesGroupText1.SetFontSize(13);
  Canvas1.SetAllowFocus(false);
  return true;
}

std::shared_ptr<ValidationResultsDialog> ValidationResultsDialog::Instance() {
  return fw::ImplicitInstance<ValidationResultsDialog>();
}

// The white value goes in before the second line is joined on. The grey value counts only for a
// neutral target grey: 2.46 and 2.46 with greyNeutral 0 give "2.5" and "na".
std::string ValidationResultsDialog::ResultText(double whiteDelta, double greyDelta, int64_t greyNeutral) {
  const std::string text = ReplaceFirst(S::IDS_ValidationDeltaE1(), "#1", OneDecimal(whiteDelta)) + kEOL +
                           S::IDS_ValidationDeltaE2();
  return ReplaceFirst(text, "#2", greyNeutral == 1 ? OneDecimal(greyDelta) : S::IDS_NotApplicable());
}

void ValidationResultsDialog::Open() {
  Canvas1.SetBackdrop(MainApp().GetTavrelIcon());
  const CheckDeltas deltas = ComputeCheckDeltas(Globals::gGamma);
  m_DeltaE.SetText(ResultText(deltas.white, deltas.grey, deltas.greyNeutral));
  Refresh();
}

void ValidationResultsDialog::PB_OK1_Action() { Close(); }

bool ValidationResultsDialog::Event_KeyDown(const std::string& key) { return Globals::ProcessKeyDown(*this, key); }
