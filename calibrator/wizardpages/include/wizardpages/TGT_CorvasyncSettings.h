// Page 41 of the classic wizard, the common settings of display matching:
// the displays taking part with their measured maximum brightness (and the
// other computers' lowest), a proposed common brightness that none of them
// falls short of, and one gamma and white point. Leaving forward writes
// that target into the calibration object of every display taking part.
#pragma once

#include <array>
#include <cstdint>

#include "classiccontrols/HelpControls.h"
#include "dialogs/CopyPasteTextField.h"
#include "fw/canvas.h"
#include "fw/controls.h"
#include "globals/PluginClasses.h"
#include "wizardframe/WizardSheet.h"

class TGT_CorvasyncSettings : public WizardPage {
 public:
  // Six displays taking part and the other computers' row.
  static constexpr int kRows = 7;
  static constexpr int kRowHeight = 24;

  TGT_CorvasyncSettings();

  // Rebuilds the rows, the lowest maximum and the proposal; fills the
  // white-point pop-up on the first entry; both pop-ups show the current
  // target.
  void OnSetActive() override;
  // Hides the pop-ups, applies the common target to every display taking
  // part and refreshes the information window; always True.
  bool OnKillActive() override;
  // The pop-ups show the current target again (when this page is shown).
  void Event_Activate() override;

  void m_ListGamma_Change();
  void m_ListWhitePoint_Change();
  void ActivateGamma();
  void ActivateWhitePoint();
  // The source's gamma (its curves with it), curve name, white point and
  // kelvin, measured mode and the common brightness into every display
  // taking part, in the order of the display list.
  void SetAllDisplaysToTheseTargetValues(const plugins::Lumtra& source);

  fw::Label& Name(int64_t row) const { return *names_.at(static_cast<size_t>(row)); }
  fw::Label& Brightness(int64_t row) const { return *brightness_.at(static_cast<size_t>(row)); }

  double mLowestMax = 0;
  // The brightness proposed on entry, whole cd/m²: what is applied when the
  // field holds no usable value.
  int64_t mProposal = 0;
  bool m_popupsSet = false;
  bool m_supressHit = false;

  fw::Label& ScreenTitle;
  fw::Label& StaticText2;
  HelpRectangle& Rect;
  fw::Label& Title1;
  HelpRectangle& Rectangle1;
  HelpRectangle& Rectangle2;
  fw::Label& StaticText3;
  fw::Label& StaticText1;
  CopyPasteTextField& m_LuminanceTargetValue;
  HelpRectangle& RectangleGamma;
  fw::Label& StaticTextGamma;
  fw::PopupMenu& m_ListGamma;
  HelpRectangle& RectangleWhitePoint;
  fw::Label& StaticTextWhitePoint;
  fw::PopupMenu& m_ListWhitePoint;
  fw::Canvas& CorvasyncIcon;
  fw::Line& Line1;

 protected:
  void Event_Opening() override;

 private:
  // The common brightness the field asks for, lowered to the lowest
  // maximum; the proposal when the field holds no value of at least 2.
  double CommonBrightness() const;

  std::array<fw::Label*, kRows> names_{};
  std::array<fw::Label*, kRows> brightness_{};
};
