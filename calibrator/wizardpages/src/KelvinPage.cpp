/*
 * Shows the target white point's colour temperature in an instruction text on a panel, with a
 * title, a line and a picture around it. CreateKelvinControls builds the controls from a variant
 * and keeps its text function, which OnSetActive calls at each showing to fill in the temperature
 * from TargetKelvin. The controls must therefore be created before the page opens or is shown.
 */
#include "wizardpages/KelvinPage.h"

#include "PageParts.h"
#include "colour/conversions.h"
#include "colour/integer.h"
#include "globals/ClassicColours.h"
#include "globals/Globals.h"
#include "globals/PluginClasses.h"
#include "texts/Vask3_10_Strings.h"
#include "wizardpages/OptionCards.h"

using namespace wizardpages;

namespace {

fw::Line& AddPanelLine(fw::ControlHost& page, fw::Control& panel) {
  auto& line = page.Add<fw::Line>("Line1", panel.Left(), panel.Top(), 2, panel.Height());
  line.SetParent(&panel);
  line.SetPoints(0, 0, 0, 450);
  line.SetLineColor(fw::ColorFromHex(0x000000));
  line.SetThickness(2);
  return line;
}

}  // namespace

void KelvinPage::LayoutKelvinPage() { SetAllowFocus(false); }

void KelvinPage::CreateKelvinControls(const Variant& v) {
  ScreenTitle_ = &AddFormLabel(*this, nullptr, "ScreenTitle", 174, 81, 798, 28, v.title, 20, false);
  // The panel comes before the instructions and the line, which both take it as their parent.
  Panel_ =
      &AddFormPanel(*this, v.panelName, 171, 169, 450, 450, fw::ColorFromHex(0x4D4D4D), fw::ColorFromHex(0x2F2F2F), 1);
  m_Instructions_ = &AddFormLabel(*this, &Panel(), "m_Instructions", v.instructionBounds.left, v.instructionBounds.top,
                                  v.instructionBounds.width, v.instructionBounds.height, v.instructions({}), 14, true);
  Line1_ = &AddPanelLine(*this, Panel());
  StaticText2_ = &AddFormLabel(*this, nullptr, "StaticText2", 182, 135, 790, 24,
                               Vask3_10_Strings::IDS_CLR_AdjustWhitepoint(), 16, false);
  Picture_ = &AddFormPicture(*this, nullptr, v.pictureName, 654, 170, 288, 288, v.picture);
  instructions_ = v.instructions;
  ScreenTitle().SetTextColor(fw::ColorFromHex(0xFFFEFE));
  m_Instructions().SetTextColor(fw::ColorFromHex(0xBCBCBC));
  StaticText2().SetTextColor(fw::ColorFromHex(0xFFFFFF));
}

void KelvinPage::Event_Opening() {
  WizardPage::Event_Opening();
  // This replaces the label colours given at creation with the classic text colour.
  ApplyClassicPageOpening(*this);
  Panel().SetFillColor(ClassicColours::kRect);
}

int64_t KelvinPage::TargetKelvin(const plugins::Lumtra& display) {
  const int64_t k = display.GetTargetKelvin();
  // -1 must be tested before the sign is dropped at the end, or it would come out as 1 instead of
  // 6500. Other negative values lose their sign, so -5000 gives 5000, and 0 means that the
  // temperature is worked out from the target white's XYZ.
  if (k == -1) return 6500;
  if (k == 0) {
    plugins::XYZColor target;
    display.GetTargetWhitePoint(target);
    const XYZColor white{target.X, target.Y, target.Z};
    // A white whose chromaticity has no temperature (black, or off the
    // formula's range) names 0 rather than an undefined integer.
    return colour::CheckedTruncToInt64(ColorSpaces::XYZ2KelvinValue(white)).value_or(0);
  }
  return k < 0 ? -k : k;
}

void KelvinPage::OnSetActive() {
  // The template afresh, so that "#1" is there again at every showing.
  std::string text = instructions_({});
  const size_t at = text.find("#1");
  // A template without the placeholder is shown unchanged.
  if (at != std::string::npos) text.replace(at, 2, std::to_string(TargetKelvin(Globals::gGamma)));
  m_Instructions().SetText(text);
  if (onSetActive) onSetActive();
}
