/*
 * Shows an outline picture centred on a black, borderless window placed on the display under test.
 * The constructor sets the black form, opening moves it to the display, and each paint fetches the
 * picture and centres it afresh for the current window size. The static helpers act on a window
 * that is already open and do not create one.
 */
#include "analysis_windows/wndTarget.h"

#include <cmath>

#include "analysis/globals.h"
#include "analysis_controls/ReportPictures.h"
#include "fw/graphics.h"
#include "fw/picture.h"
#include "globals/Placement.h"
#include "prefs/Utils.h"

wndTarget::wndTarget() {
  SetMenuBarVisible(false);
  SetKind(fw::WindowKind::Borderless);
  SetTitleBarButtons(false, false, false, false);
  SetResizable(false);
  SetBounds({0, 0, 600, 400});
  SetHasBackgroundColor(true);
  SetBackgroundColor(fw::RGB(0, 0, 0));
}

std::shared_ptr<wndTarget> wndTarget::Instance() { return fw::ImplicitInstance<wndTarget>(); }

void wndTarget::CloseIfOpen() {
  if (auto open = fw::detail::FindOpenWindow(typeid(wndTarget))) open->Close();
}

// Unlike CloseIfOpen, this keeps the window, so it can be shown again.
void wndTarget::HideIfOpen() {
  if (auto open = fw::detail::FindOpenWindow(typeid(wndTarget))) open->Hide();
}

// Halves are cut toward zero: a window 1920 wide and a picture 801 wide give 559. A picture larger
// than the window gets a negative place and is cropped on both sides, for example 600 and 801 give
// -100.
std::pair<int, int> wndTarget::OutlinePlace(int windowWidth, int windowHeight, int pictureWidth, int pictureHeight) {
  return {static_cast<int>(std::trunc((windowWidth - pictureWidth) / 2.0)),
          static_cast<int>(std::trunc((windowHeight - pictureHeight) / 2.0))};
}

void wndTarget::Event_Opening() {
  SetMenuBar(fw::MenuItem());
  SetTitle(globals::GetApplicationName() + " " + Utils::GetApplicationVersion());
  Utils::PositionWindowOnThisDevice(this, globals::gGamma.IsNil() ? 0 : globals::gGamma.GetMonitorHandle(), 4);
}

void wndTarget::Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>&) {
  const fw::Picture outline = TavrelXOutline();
  if (outline.IsNil()) return;  // a missing resource leaves the window black
  // The picture's size in points (its pixels over its scale).
  const int w = static_cast<int>(std::lround(outline.Width() / outline.ScaleFactor()));
  const int h = static_cast<int>(std::lround(outline.Height() / outline.ScaleFactor()));
  const auto [x, y] = OutlinePlace(Width(), Height(), w, h);
  g.DrawPicture(outline, x, y, w, h);
}
