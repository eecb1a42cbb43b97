// The measuring patch: the canvas under the colorimeter that a measuring
// window fills with the colour being measured, or shows a picture on. The
// colour is drawn as its raw 8-bit RGB values, with no colour management,
// so what the display shows there is exactly the drive level the run asked
// for; a message set on the patch is written on the colour at (20, 20).
// It is a double-buffered canvas that draws all of itself, with erasing
// switched off at its opening so that changing colours never flash.
// Redraw paints it at once, so the screen (and a colorimeter on it) shows
// the new colour before the caller goes on. The patch keeps the colour
// space of its window's display for whoever asks, and hides the mouse
// pointer while it lies over the place where the colorimeter sits.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "colorsync/color_space.h"
#include "controls/DoubleBufferCanvas.h"
#include "fw/color.h"
#include "fw/geometry.h"
#include "fw/picture.h"

// A newer measuring window: it tells where its "place the sensor" picture
// lies, in window coordinates. The patch keeps the pointer off that area
// (grown by 15 % on every side) instead of off its own middle.
class ImageSensorWindow {
 public:
  virtual ~ImageSensorWindow() = default;
  virtual void GetImageSensorRect(fw::Rect& rect) const = 0;
};

class Patch : public DoubleBufferCanvas {
 public:
  // What the patch draws: the colour (with the message, when there is one),
  // the picture, or nothing, a blank patch (the windows' numbered message
  // sets type 2).
  static constexpr int64_t kTypeColor = 0;
  static constexpr int64_t kTypePicture = 1;
  static constexpr int64_t kTypeMessage = 2;

  // White, colour type, no message, no picture, no colour space.
  Patch();
  ~Patch() override;

  // None of the setters repaints: Redraw does.
  int64_t Type() const { return mType; }
  void SetType(int64_t kind);
  // Each channel 0 to 255 (values outside are clamped).
  void SetColor(int64_t red, int64_t green, int64_t blue);
  fw::Color Color() const;
  void SetImage(const fw::Picture& picture);
  void SetMessage(const std::string& text);
  const std::string& Message() const { return mMessage; }
  // Draws the patch again at once, without erasing it first.
  void Redraw();

  // Where the colorimeter sits, in window coordinates: the newer windows'
  // sensor picture grown by 15 % of its width and height (truncated) on
  // every side; on the classic windows the middle of the patch. Empty when
  // the patch is on no window.
  fw::Rect SensorArea() const;
  // Hides the mouse pointer while it is inside the sensor area (edges
  // included), shows it otherwise, and when the window is not shown.
  void ShowHideMouse();

  // The colour space of the display that shows the patch's window, as
  // UpdateNSColorSpace last found it: nil before, and nil after a lookup
  // that failed. The measuring windows look it up once they stand where
  // they measure. Drawing never depends on it.
  colorsync::ColorSpace m_colorspace;
  void UpdateNSColorSpace();

  // Takes the patch off its window: hidden, and it paints nothing more; the
  // pointer is shown. The framework keeps the control itself until its
  // window goes. A second Close does nothing.
  void Close();
  bool Closed() const { return mClosed; }

 protected:
  // The double-buffered canvas's events: the opening switches erasing off;
  // before each paint the size stays (both left 0) and the pointer is
  // shown or hidden; the paint draws by type.
  void Open() override;
  void ChangeSize(fw::Graphics& g, int& width, int& height) override;
  void Paint(fw::Graphics& g) override;
  void Event_Closing() override;
  void Event_MouseEnter() override;
  void Event_MouseMove(int x, int y) override;
  void Event_MouseExit() override;

 private:
  void DrawColor(fw::Graphics& g);
  void DrawImage(fw::Graphics& g);

  int64_t mBlu = 255;
  int64_t mGrn = 255;
  fw::Picture mImage;
  std::string mMessage;
  int64_t mRed = 255;
  int64_t mType = kTypeColor;
  bool mClosed = false;
};
