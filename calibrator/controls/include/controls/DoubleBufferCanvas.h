// A canvas base for controls that draw all of themselves (the measuring
// windows' patch). It hands its subclass a paint of its own (Paint), may
// let it resize the control just before each paint (ChangeSize: write both
// numbers to set a size, leave them 0 to change nothing) and raises Open at
// the end of its opening.
//
// Whether painting goes through an off-screen back buffer is decided once
// at the opening from the system's version (packed decimal digits, 0x1000
// for 10.0.0): only versions below 0x1000 use it. This platform reports the
// fixed version 0x1000, so the subclass paints straight into the control;
// the buffered path is kept for a subclass whose SystemVersion says
// otherwise. The back buffer is made on demand at the control's size and is
// replaced only when the control has outgrown it: it never shrinks.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "fw/canvas.h"
#include "fw/color.h"
#include "fw/picture.h"

class DoubleBufferCanvas : public fw::Canvas {
 public:
  static constexpr int kFixedSystemVersion = 0x1000;
  // The window fill the back buffer is cleared with before each paint.
  static constexpr fw::Color kFillColor{0xE7, 0xE7, 0xE7, 0};

  fw::Picture mBackBuffer;
  bool mDoubleBuffer = false;
  bool UseInvalidateRECT = false;  // for subclasses; the canvas never reads it

  // The back buffer's graphics, the buffer made or enlarged to the
  // control's size first (whether or not painting uses it).
  fw::Graphics& Graphics();
  // Repaints the control without erasing its background first.
  void Redraw();

  std::function<void(fw::Graphics& g, int& width, int& height)> onChangeSize;
  std::function<void()> onOpen;
  // The control's paint (this canvas's own; the base canvas's onPaint is
  // not raised).
  std::function<void(fw::Graphics& g)> onPaint;

 protected:
  // The "sysv" answer; nullopt when the call fails (mDoubleBuffer then keeps
  // its value).
  virtual std::optional<int> SystemVersion() const { return kFixedSystemVersion; }

  virtual void ChangeSize(fw::Graphics& g, int& width, int& height);
  virtual void Open();
  virtual void Paint(fw::Graphics& g);

  void Event_Opening() override;
  void Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>& areas) override;

 private:
  void CheckBackBuffer();
  bool restoreErase_ = false;
};
