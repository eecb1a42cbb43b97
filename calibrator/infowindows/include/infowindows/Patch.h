// The measuring patch: the canvas under the colorimeter that a measuring
// window fills with the colour being measured, or shows a picture or a
// message on. The colour is drawn as its raw 8-bit RGB values, with no
// colour management, so what the display shows there is exactly the drive
// level the run asked for. Redraw paints it at once, so the screen (and a
// colorimeter on it) shows the new colour before the caller goes on. The
// patch keeps the colour space of its window's display for whoever asks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "colorsync/color_space.h"
#include "fw/canvas.h"
#include "fw/color.h"
#include "fw/picture.h"

class Patch : public fw::Canvas {
 public:
  // What the patch draws.
  static constexpr int64_t kTypeColor = 0;
  static constexpr int64_t kTypePicture = 1;
  static constexpr int64_t kTypeMessage = 2;

  Patch();

  int64_t Type() const { return mType; }
  void SetType(int64_t kind);
  // Each channel 0 to 255 (values outside are clamped).
  void SetColor(int64_t red, int64_t green, int64_t blue);
  fw::Color Color() const { return mColor; }
  void SetImage(const fw::Picture& picture);
  void SetMessage(const std::string& text);
  const std::string& Message() const { return mMessage; }
  // Draws the patch again at once.
  void Redraw();
  // Hides the mouse pointer while it is over the patch, shows it otherwise.
  void ShowHideMouse();
  // Whether the canvas first fills its area with the window's background
  // before it draws (on by default).
  bool EraseBackground() const { return mEraseBackground; }
  void SetEraseBackground(bool on) { mEraseBackground = on; }

  // The colour space of the display that shows the patch's window, as
  // UpdateNSColorSpace last found it (nil before).
  colorsync::ColorSpace m_colorspace;
  void UpdateNSColorSpace();

  // Takes the patch off its window: hidden, and it paints nothing more. The
  // framework keeps the control itself until its window goes. A second
  // Close does nothing.
  void Close();
  bool Closed() const { return mClosed; }

 protected:
  void Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>& areas) override;

 private:
  int64_t mType = kTypeColor;
  fw::Color mColor{0, 0, 0, 0};
  fw::Picture mPicture;
  std::string mMessage;
  bool mEraseBackground = true;
  bool mClosed = false;
};
