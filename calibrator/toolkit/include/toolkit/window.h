// TavrelUI.OmbrixWindow, the base of the newer interface's windows: a fixed
// light-grey background (#F5F5F5 in light and dark appearance), the
// window's own drawing first in every paint, then the backings and drop
// shadows of the push buttons and shadowed panels placed directly on it.
#pragma once

#include <functional>
#include <vector>

#include "fw/geometry.h"
#include "fw/graphics.h"
#include "fw/window.h"

namespace TavrelUI {

class OmbrixWindow : public fw::Window {
 public:
  static constexpr fw::Color kBackground = fw::ColorFromHex(0xF5F5F5);

  // The background is on and #F5F5F5; a subclass may change it later.
  OmbrixWindow();

  // The window's own drawing, raised first in every paint.
  std::function<void(fw::Graphics& g, const std::vector<fw::Rect>& areas)> onPaint;

 protected:
  // The window's own drawing; the default calls onPaint.
  virtual void Paint(fw::Graphics& g, const std::vector<fw::Rect>& areas);

 private:
  void Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>& areas) final;
};

}  // namespace TavrelUI
