// The run-time layout of the newer measuring windows (pre-calibration,
// calibration, check calibration): the progress panel centred with its
// bottom 28 points above the window's, the sensor picture centred above it,
// and, in the pre-calibration and calibration windows, the movable panel in
// one of six places that the panel's move button steps through and the
// window's preference remembers. A place on the bottom row whose left edge
// would meet the progress panel sends the panel to the top right or top
// left instead; only left edges are compared, so places 4 and 5 may run off
// a narrow window.
//
// Each window holds one MeasuringLayout over its own elements; the layout
// reads their current sizes every time it runs.
#pragma once

#include <cstdint>
#include <string>

#include "fw/control.h"
#include "fw/geometry.h"
#include "fw/window.h"

class calibrationProgressContainer;
class Patch;

namespace TavrelUI {

// Where the movable panel sits.
enum class Positions : int64_t {
  BottomLeft = 0,
  TopLeft = 1,
  TopRight = 2,
  BottomRight = 3,
  RightOfProgress = 4,
  LeftOfProgress = 5,
};

class MeasuringLayout {
 public:
  enum class Window { PreCalibration, Calibration, Check };
  static constexpr int kMargin = 28;

  // `movable` is the pre-calibration target panel or the brightness panel;
  // the check window has none (nullptr).
  MeasuringLayout(Window kind, fw::Window& window, Patch& patch, calibrationProgressContainer& progress,
                  fw::Control& imageSensor, fw::Control* movable);

  // The preference that remembers the movable panel's place:
  // "precalTargetPosition", "brightnessTargetPosition", "" for the check.
  static std::string PreferenceKey(Window kind);

  // Lays out progress panel, movable panel and sensor picture for the
  // window's current size and requests a repaint. A hidden sensor picture
  // keeps its place. The check window's variant also lets Cancel show.
  void positionElements();
  // The patch fills the window; the pre-calibration window shows it first,
  // the calibration window repaints at once after, the check window shows it
  // after.
  void PositionControlsOnThisDevice();

  Positions targetPosition() const { return mtargetPosition; }
  // Stores and lays the window out at once (which may move on to 1 or 2).
  void SetTargetPosition(Positions position);
  // The opening step: the stored place (0 for an absent key, or a value that
  // is no number or outside 0 ... 5, whose text stays stored), laid out.
  void OpenAtStoredPosition();
  // The move button: the next place (5 is followed by 0), then the place
  // where the panel ended is stored under the window's key.
  void targetContainerInstance_MovePressed();

  // Top, left, width and height of the sensor picture, or of a window.
  void GetImageSensorRect(fw::Rect& rect) const;
  static void GetWindowRect(const fw::Window& window, fw::Rect& rect);

 private:
  Window kind_;
  fw::Window& window_;
  Patch& patch_;
  calibrationProgressContainer& progress_;
  fw::Control& imageSensor_;
  fw::Control* movable_;
  Positions mtargetPosition = Positions::BottomLeft;
};

}  // namespace TavrelUI
