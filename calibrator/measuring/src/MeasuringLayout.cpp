/*
 * Places the progress panel, the optional movable panel and the sensor picture inside a measuring
 * window, and stretches the patch over it. Opening reads a stored place and the move button steps
 * to the next; both go through SetTargetPosition, which records the place and runs
 * positionElements. That run may itself pick another place when the panels would collide, so the
 * recorded place can differ from the requested one.
 */
#include "measuring/MeasuringLayout.h"

#include <algorithm>
#include <cstdint>

#include "globals/Globals.h"
#include "infowindows/Patch.h"
#include "measuring/calibrationProgressContainer.h"
#include "prefs/XmlPreferences.h"

namespace TavrelUI {

namespace {

// Halves are taken in floating point and truncated toward zero.
int Half(int v) { return static_cast<int>(v / 2.0); }

}  // namespace

// Keeps references to the window and its controls, so they must outlive this object; a null
// movable leaves only the progress panel and the picture to place.
MeasuringLayout::MeasuringLayout(Window kind, fw::Window& window, Patch& patch,
                                 calibrationProgressContainer& progress, fw::Control& imageSensor,
                                 fw::Control* movable)
    : kind_(kind), window_(window), patch_(patch), progress_(progress), imageSensor_(imageSensor),
      movable_(movable) {}

std::string MeasuringLayout::PreferenceKey(Window kind) {
  switch (kind) {
    case Window::PreCalibration: return "precalTargetPosition";
    case Window::Calibration: return "brightnessTargetPosition";
    case Window::Check: break;
  }
  return "";
}

void MeasuringLayout::positionElements() {
  const int W = window_.Width(), H = window_.Height();
  // The progress panel goes first, since the other two are placed relative to its edges.
  progress_.SetLeft(Half(W - progress_.Width()));
  progress_.SetTop(H - kMargin - progress_.Height());
  const int pL = progress_.Left(), pT = progress_.Top(), pW = progress_.Width();

  if (movable_) {
    const int tW = movable_->Width(), tH = movable_->Height();
    const int bottomRow = H - kMargin - tH;
    int S = kMargin, U = bottomRow;
    switch (mtargetPosition) {
      case Positions::BottomLeft: S = kMargin, U = bottomRow; break;
      case Positions::TopLeft: S = kMargin, U = kMargin; break;
      case Positions::TopRight: S = W - kMargin - tW, U = kMargin; break;
      case Positions::BottomRight: S = W - kMargin - tW, U = bottomRow; break;
      case Positions::RightOfProgress: S = pL + pW + kMargin, U = bottomRow; break;
      case Positions::LeftOfProgress: S = pL - tW - kMargin, U = bottomRow; break;
    }
    // Each return below hands over to a nested full run, which also places the picture and
    // refreshes the window.
    if (U > kMargin) {
      // Reaching into the progress panel from the left: top right. Starting
      // inside it or too close right of it: top left. Places 1 and 2 lie on
      // the top row, so the layout run again ends there.
      if (S < pL && pL < S + tW) return SetTargetPosition(Positions::TopRight);
      // The comparison is strict, so RightOfProgress, which starts exactly one margin past the
      // panel, stays where it is.
      if (pL < S && S < pL + pW + kMargin) return SetTargetPosition(Positions::TopLeft);
    }
    movable_->SetLeft(S);
    movable_->SetTop(U);
  }

  if (imageSensor_.Visible()) {
    const int iW = imageSensor_.Width(), iH = imageSensor_.Height();
    imageSensor_.SetLeft(Half(W - iW));
    int y = Half(H - iH);
    // The picture is lifted to keep a margin above the progress panel; in a low window the top
    // edge wins and the two may overlap.
    if (pT < y + iH + kMargin) y = pT - iH - kMargin;
    imageSensor_.SetTop(std::max(y, 0));
  }
  if (kind_ == Window::Check) progress_.SetCanCancel(true);
  window_.Refresh();
}

void MeasuringLayout::PositionControlsOnThisDevice() {
  if (kind_ == Window::PreCalibration) patch_.SetVisible(true);
  patch_.SetBounds(fw::Rect{0, 0, window_.Width(), window_.Height()});
  if (kind_ == Window::Calibration) window_.Refresh(true);
  if (kind_ == Window::Check) patch_.SetVisible(true);
}

void MeasuringLayout::SetTargetPosition(Positions position) {
  mtargetPosition = position;
  positionElements();
}

void MeasuringLayout::OpenAtStoredPosition() {
  int64_t stored = 0;
  if (Globals::gNewPrefs) stored = Globals::gNewPrefs->GetValueInteger(PreferenceKey(kind_));
  // An out-of-range preference falls back to place 0 before the cast to the enum. A place changed
  // by the collision rules here is not written back.
  if (stored < 0 || stored > 5) stored = 0;
  SetTargetPosition(static_cast<Positions>(stored));
}

void MeasuringLayout::targetContainerInstance_MovePressed() {
  // Steps through places 0 to 5 and wraps, so 5 is followed by 0.
  const int64_t next = (static_cast<int64_t>(targetPosition()) + 1) % 6;
  SetTargetPosition(static_cast<Positions>(next));
  // Reads the place back after the layout, so a redirected place is what gets stored, not the one
  // asked for.
  if (Globals::gNewPrefs)
    Globals::gNewPrefs->SetValue(PreferenceKey(kind_), static_cast<int64_t>(targetPosition()));
}

void MeasuringLayout::GetImageSensorRect(fw::Rect& rect) const {
  rect.top = imageSensor_.Top();
  rect.left = imageSensor_.Left();
  rect.width = imageSensor_.Width();
  rect.height = imageSensor_.Height();
}

void MeasuringLayout::GetWindowRect(const fw::Window& window, fw::Rect& rect) {
  rect.top = window.Top();
  rect.left = window.Left();
  rect.width = window.Width();
  rect.height = window.Height();
}

}  // namespace TavrelUI
