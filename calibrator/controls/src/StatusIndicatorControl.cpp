/*
 * A step bar built on a fixed set of picture canvases and text labels, created hidden.
 * AddStatusBars fills the next free slots from the given steps and shows them; mIndex and mTop
 * carry over between calls, so a further call appends below. ClearAll hides the controls and
 * starts again at slot 0.
 */
#include "controls/StatusIndicatorControl.h"

#include <cmath>
#include <string>

#include "controls/StepPictures.h"
#include "fw/exceptions.h"
#include "fw/form.h"

namespace {

// Pictures count pixels, the layout counts points: 44 pixels at factor 2 are 22 points. A factor
// of 0 or less counts as 1.
double PointWidth(const fw::Picture& p) { return p.Width() / (p.ScaleFactor() > 0 ? p.ScaleFactor() : 1.0); }
double PointHeight(const fw::Picture& p) { return p.Height() / (p.ScaleFactor() > 0 ? p.ScaleFactor() : 1.0); }

}  // namespace

StatusIndicatorControl::StatusIndicatorControl() {
  _LinkCC();
  Layout();
  CreateControls();
}

void StatusIndicatorControl::_LinkCC() {
  fw::FormStep(this, __func__);
  // The framework's container adopts each control as it is added: there is
  // nothing to tie beforehand.
}

void StatusIndicatorControl::Layout() {
  fw::FormStep(this, __func__);
  SetTransparent(true);
  SetAllowFocus(false);
}

void StatusIndicatorControl::CreateControls() {
  fw::FormStep(this, __func__);
  _CreateControls0();
  _CreateControls1();
}

void StatusIndicatorControl::_CreateControls0() {
  fw::FormStep(this, __func__);
  for (int i = 0; i < kSlots; ++i) {
    // The members share one name and are told apart by their index. The positions are provisional,
    // since AddStatusBars places the rows it uses.
    IndicatorCanvas& canvas = Add<IndicatorCanvas>("Indicator", 0, 26 * i, 22, 22);
    canvas.SetIndex(i);
    canvas.SetVisible(false);
    canvas.SetTransparent(true);
    canvas.SetAllowFocus(false);
    indicator_[static_cast<size_t>(i)] = &canvas;
  }
}

void StatusIndicatorControl::_CreateControls1() {
  fw::FormStep(this, __func__);
  for (int i = 0; i < kSlots; ++i) {
    TextLabel& label = Add<TextLabel>("Text", 26, 4 + 26 * i, 134, 20);
    label.SetIndex(i);
    label.SetVisible(false);
    label.SetTransparent(true);
    label.SetMultiline(true);
    label.SetSelectable(false);
    label.SetText("Untitled");
    label.SetTextColor(fw::Color{0, 0, 0, 0});
    text_[static_cast<size_t>(i)] = &label;
  }
}

fw::Label& StatusIndicatorControl::Text(int index) const {
  if (index < 0 || index >= kSlots) throw fw::OutOfBoundsException("StatusIndicatorControl: no slot " + std::to_string(index));
  return *text_[static_cast<size_t>(index)];
}

fw::Canvas& StatusIndicatorControl::Indicator(int index) const {
  if (index < 0 || index >= kSlots) throw fw::OutOfBoundsException("StatusIndicatorControl: no slot " + std::to_string(index));
  return *indicator_[static_cast<size_t>(index)];
}

// Lays out the visible steps one below the other. An error part way leaves the rows already placed
// on show and counted in mIndex.
void StatusIndicatorControl::AddStatusBars(const std::vector<std::shared_ptr<StatusBar>>& bars) {
  fNewStatusBarArrayItems = bars;
  const fw::Picture current = ProgressBarCurrentTask();
  // This picture's size sets the spacing of all rows, so it is needed even when no step is the
  // current one.
  if (!current) throw fw::NilObjectException("StatusIndicatorControl: the picture ProgressBarCurrentTask is missing");
  const auto W = static_cast<int64_t>(PointWidth(current));
  const double P = PointHeight(current);
  int64_t A = W;
  const int64_t H = Text(0).Height();
  for (const std::shared_ptr<StatusBar>& step : bars) {
    if (!step || !step->visible) continue;
    // Checked after hidden steps are skipped, so those use up no slot.
    if (mIndex >= kSlots)
      throw fw::OutOfBoundsException("StatusIndicatorControl: more than " + std::to_string(kSlots) + " steps");
    // Moves the picture along with an indented caption: offset 30 with a 22 wide picture gives 8 -
    // 7 = 1.
    const int64_t L = step->CaptionOffsetX > 0
                          ? static_cast<int64_t>(std::fabs(static_cast<double>(step->CaptionOffsetX - W))) - 7
                          : 0;
    fw::Canvas& canvas = Indicator(static_cast<int>(mIndex));
    fw::Label& label = Text(static_cast<int>(mIndex));
    // With labels 20 high and pictures 22 high, this adds 15 before a row and P / 2 adds 11 after
    // it: tops at 15, 41, 67.
    mTop += H - 5;
    canvas.SetVisible(false);
    label.SetVisible(false);
    switch (step->ProgressBarState) {
      case 0:
      case 1:
      case 2: {
        const fw::Picture picture = step->ProgressBarState == 0   ? ProgressBarIncompleteTask()
                                    : step->ProgressBarState == 1 ? current
                                                                  : ProgressBarCompletedTask();
        canvas.SetBackdrop(picture);
        canvas.SetLeft(static_cast<int>(L));
        canvas.SetTop(static_cast<int>(mTop));
        label.SetTextColor(step->ProgressBarState == 1 ? step->ForeColorCurrent : step->ForeColor);
        break;
      }
      case 3:
        label.SetTextColor(step->ForeColor);
        // A is not set back within the call, so the captions of later steps also start from 4.
        A = 4;
        break;
      case 4:
        label.SetTextColor(step->ForeColorCurrent);
        A = 4;
        break;
      default:
        // An unknown state still gets its text and place, with the label's colour left as it is.
        break;
    }
    label.SetFontName(step->FontName);
    label.SetFontSize(static_cast<double>(step->FontSize));
    label.SetBold(step->FontBold);
    label.SetText(step->Caption);
    label.SetLeft(static_cast<int>(A + step->CaptionOffsetX));
    label.SetTop(static_cast<int>(mTop + 3));
    canvas.SetVisible(true);
    label.SetVisible(true);
    mTop = static_cast<int64_t>(static_cast<double>(mTop) + P / 2);
    ++mIndex;
  }
}

void StatusIndicatorControl::ClearAll() {
  // Goes through all child controls and hides labels and canvases; their text and pictures stay
  // until a slot is filled again.
  for (int i = 0; i < ControlCount(); ++i) {
    fw::Control* c = ControlAt(i);
    if ((dynamic_cast<fw::Label*>(c) || dynamic_cast<fw::Canvas*>(c)) && c->Visible()) c->SetVisible(false);
  }
  mTop = 0;
  mIndex = 0;
}
