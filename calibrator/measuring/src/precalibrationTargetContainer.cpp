/*
 * Builds the target panel of the pre-calibration window: a move button, the canvas of the balance
 * bars, three blocks of labels for colour, Kelvin and brightness, and an update button. The
 * constructor creates, labels and wires the controls. After that the owner talks to the panel
 * through text properties, which read and write the value labels directly, so the labels
 * themselves hold the state. Button presses go out through callbacks the owner may leave unset.
 * Painting the canvas is passed on to Canvas1_Paint, which works on the tolerance rectangle
 * renewed at opening.
 */
#include "measuring/precalibrationTargetContainer.h"

#include "fw/picture.h"
#include "mainwindow/TavrelUI_Strings.h"
#include "periphery/Pictures.h"

namespace {

using namespace TavrelUI;
namespace Strings = TavrelUI::Strings;

// Shared by headings, row names and values, so each is a single line the user cannot select;
// callers differ in alignment and text alone.
void SetUpLabel(fw::Label& label, fw::TextAlignment alignment, const std::string& text) {
  label.SetAlignment(alignment);
  label.SetMultiline(false);
  label.SetSelectable(false);
  label.SetText(text);
}

}  // namespace

// Name labels span x 20 to 158 and the values start at 170, which leaves a gap of 12 between the
// two columns.
precalibrationTargetContainer::precalibrationTargetContainer()
    : buttonMove(Add<OmbrixButtonIcon>("buttonMove", 5, 5, 24, 24)),
      Canvas1(Add<fw::Canvas>("Canvas1", 51, 41, kCanvasWidth, kCanvasHeight)),
      valueColorTarget(Add<OmbrixLabelValue>("valueColorTarget", 170, 220, 143, 20)),
      valueColorCurrent(Add<OmbrixLabelValue>("valueColorCurrent", 170, 244, 143, 20)),
      differenceLabel(Add<OmbrixLabelName>("differenceLabel", 20, 267, 138, 20)),
      valueColorDifference(Add<OmbrixLabelValue>("valueColorDifference", 170, 267, 143, 20)),
      valueKelvinTarget(Add<OmbrixLabelValue>("valueKelvinTarget", 170, 321, 143, 20)),
      valueKelvinCurrent(Add<OmbrixLabelValue>("valueKelvinCurrent", 170, 345, 143, 20)),
      valueBrightnessTarget(Add<OmbrixLabelValue>("valueBrightnessTarget", 170, 402, 143, 20)),
      valueBrightnessCurrent(Add<OmbrixLabelValue>("valueBrightnessCurrent", 170, 426, 143, 20)),
      buttonUpdate(Add<OmbrixButton>("buttonUpdate", 117, 463, 100, 38)) {
  // The three blocks' headings and row names, by block.
  const int headerTop[3] = {199, 299, 377}, targetTop[3] = {220, 321, 402}, currentTop[3] = {244, 345, 426};
  // Index i ties a heading to its rows. For i = 1 the Kelvin heading sits at 299 and its names at
  // 321 and 345, the same tops as valueKelvinTarget and valueKelvinCurrent above; moving a row
  // means changing both places.
  const std::string headings[3] = {Strings::Common::ColorText(), Strings::Common::KelvinText(),
                                   Strings::Common::BrightnessText()};
  const std::string target = Strings::Common::TargetLabel(), current = Strings::Common::CurrentLabel();
  for (int i = 0; i < 3; ++i) {
    // The three headings share one control name and are told apart by their index. The class
    // keyword makes the lookup find the type even where a non-type of the same name is in scope.
    headers_[i] = &Add<class header>("header", 20, headerTop[i], 293, 20);
    headers_[i]->SetIndex(i);
    SetUpLabel(*headers_[i], fw::TextAlignment::Left, headings[i]);
    targetLabels_[i] = &Add<class targetLabel>("targetLabel", 20, targetTop[i], 138, 20);
    targetLabels_[i]->SetIndex(i);
    SetUpLabel(*targetLabels_[i], fw::TextAlignment::Right, target);
    currentLabels_[i] = &Add<class currentLabel>("currentLabel", 20, currentTop[i], 138, 20);
    currentLabels_[i]->SetIndex(i);
    SetUpLabel(*currentLabels_[i], fw::TextAlignment::Right, current);
  }
  // Only the colour block has a difference row, so its name label is set up outside the loop.
  SetUpLabel(differenceLabel, fw::TextAlignment::Right, Strings::Common::DifferenceLabel());
  // Values start empty, so the getters below return an empty text until the owner sets one.
  for (OmbrixLabelValue* value : {&valueColorTarget, &valueColorCurrent, &valueColorDifference, &valueKelvinTarget,
                                  &valueKelvinCurrent, &valueBrightnessTarget, &valueBrightnessCurrent})
    SetUpLabel(*value, fw::TextAlignment::Left, "");

  buttonMove.SetIcon(rotate());
  buttonMove.onPressed = [this] { buttonMove_Pressed(); };

  Canvas1.SetAllowFocus(false);
  // The event brings the graphics and areas but no canvas, while Canvas1_Paint takes its width and
  // height from one; hence Canvas1 is handed over here.
  Canvas1.onPaint = [this](fw::Graphics& g, const std::vector<fw::Rect>& areas) { Canvas1_Paint(Canvas1, g, areas); };

  buttonUpdate.SetType(OmbrixButton::Types::RedFill);
  buttonUpdate.SetIsPulsing(false);
  buttonUpdate.SetText(Strings::Common::UpdateText());
  buttonUpdate.onPressed = [this] { buttonUpdate_Pressed(); };
}

// --- properties -------------------------------------------------------------------------------------

std::string precalibrationTargetContainer::TargetColor() const { return valueColorTarget.Text(); }
// No copy of the text is kept in a member: what the getter returns is whatever the label shows
// now. The other text properties work the same way.
void precalibrationTargetContainer::SetTargetColor(const std::string& text) { valueColorTarget.SetText(text); }
std::string precalibrationTargetContainer::ValueColor() const { return valueColorCurrent.Text(); }
void precalibrationTargetContainer::SetValueColor(const std::string& text) { valueColorCurrent.SetText(text); }
std::string precalibrationTargetContainer::DifferenceColor() const { return valueColorDifference.Text(); }
void precalibrationTargetContainer::SetDifferenceColor(const std::string& text) {
  valueColorDifference.SetText(text);
}
std::string precalibrationTargetContainer::TargetKelvin() const { return valueKelvinTarget.Text(); }
void precalibrationTargetContainer::SetTargetKelvin(const std::string& text) { valueKelvinTarget.SetText(text); }
std::string precalibrationTargetContainer::ValueKelvin() const { return valueKelvinCurrent.Text(); }
void precalibrationTargetContainer::SetValueKelvin(const std::string& text) { valueKelvinCurrent.SetText(text); }
std::string precalibrationTargetContainer::TargetBrightness() const { return valueBrightnessTarget.Text(); }
void precalibrationTargetContainer::SetTargetBrightness(const std::string& text) {
  valueBrightnessTarget.SetText(text);
}
std::string precalibrationTargetContainer::ValueBrightness() const { return valueBrightnessCurrent.Text(); }
void precalibrationTargetContainer::SetValueBrightness(const std::string& text) {
  valueBrightnessCurrent.SetText(text);
}
// The button's enabled state is the flag itself, so the two cannot drift apart.
bool precalibrationTargetContainer::CanUpdate() const { return buttonUpdate.Enabled(); }
void precalibrationTargetContainer::SetCanUpdate(bool on) { buttonUpdate.SetEnabled(on); }

// --- events -------------------------------------------------------------------------------------------

void precalibrationTargetContainer::buttonUpdate_Pressed() {
  // Without a handler the press does nothing.
  if (onUpdatePressed) onUpdatePressed(*this);
}

// The panel does not move itself; it reports the press and leaves the move to its owner.
void precalibrationTargetContainer::buttonMove_Pressed() {
  if (onMovePressed) onMovePressed(*this);
}

// Each opening starts with a fresh rectangle. A paint that comes earlier is covered too, since
// Canvas1_Paint makes one when the pointer is empty.
void precalibrationTargetContainer::Event_Opening() {
  mToleranceRect = std::make_shared<ToleranceRect>();
  OmbrixContainer::Event_Opening();
}

// The outline is drawn first, so whatever the base class paints lies on top of it.
void precalibrationTargetContainer::Paint(fw::Graphics& g) {
  g.SetDrawingColor(kOutline);
  g.DrawRectangle(0, 0, g.Width(), g.Height());
  OmbrixContainer::Paint(g);
}
