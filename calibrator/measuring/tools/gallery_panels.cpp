// The gallery's page of the movable panels: the brightness panel as a
// brightness step shows it, and the pre-calibration target panel with its
// texts filled and the balance bars of three whites.
#include "gallery_panels.h"

#include <functional>
#include <string>
#include <vector>

#include "fw/events.h"
#include "fw/graphics.h"
#include "fw/picture.h"
#include "measuring/calibrationBrightnessContainer.h"
#include "measuring/precalibrationTargetContainer.h"
#include "toolkit/graphics_methods.h"
#include "toolkit/window.h"

namespace gallery {
namespace {

// Margin around the page and gap between panels, in unscaled window units; SavePart multiplies by
// the picture's scale.
constexpr int kGap = 20;
using XYZColor = precalibrationTargetContainer::XYZColor;

// Primaries of a display as read, adding up to half the target white.
const XYZColor kRed{20.62, 10.63, 0.965}, kGreen{17.88, 35.76, 5.96}, kBlue{9.025, 3.61, 47.525};
// Equal to the first entry of Whites, so that panel shows no difference, while the second has X 5%
// above it (99.8025) and Z 10% below (98.01).
const XYZColor kTarget{95.05, 100, 108.9};

// One target panel's pose. The texts are fixed strings that nothing here derives from `white`, so
// changing one means changing the other by hand.
struct White {
  const char* file;
  XYZColor white;
  int64_t within;
  const char* chromaticity, *difference, *kelvin;
};

// The order matters: entry i poses targets[i], which stands in column i + 1, and names its
// pictures. The list is built on the first call and kept, so the reference stays valid.
const std::vector<White>& Whites() {
  static const std::vector<White> whites = {
      {"bars-balanced.png", {95.05, 100, 108.9}, 0, "0.3127, 0.3290", "0.00", "6500 K"},
      {"bars-off-balance.png", {99.8025, 100, 98.01}, 0, "0.3365, 0.3372", "4.61", "5310 K"},
      {"bars-within-tolerance.png", {95.3, 100, 108.5}, 1, "0.3135, 0.3293", "0.21", "6460 K"},
  };
  return whites;
}

// Column 0 holds the brightness panel and the later columns one target panel per white. Column
// pitch and window height come from the target panel's size alone, so a brightness panel that
// outgrew them would overlap column 1 or leave the window.
class PanelsWindow : public TavrelUI::OmbrixWindow {
 public:
  PanelsWindow() {
    SetTitle("Measuring panels");
    const int n = static_cast<int>(Whites().size());
    SetBounds(fw::Rect{60, 60, kGap + (n + 1) * (precalibrationTargetContainer::kWidth + kGap),
                       precalibrationTargetContainer::kHeight + 2 * kGap});
    brightness = &Add<calibrationBrightnessContainer>("brightness", kGap, kGap, calibrationBrightnessContainer::kWidth,
                                                      calibrationBrightnessContainer::kHeight);
    for (int i = 0; i < n; ++i)
      targets.push_back(&Add<precalibrationTargetContainer>("target", Left(i + 1), kGap,
                                                            precalibrationTargetContainer::kWidth,
                                                            precalibrationTargetContainer::kHeight));
  }
  static int Left(int i) { return kGap + i * (precalibrationTargetContainer::kWidth + kGap); }
  calibrationBrightnessContainer* brightness = nullptr;
  std::vector<precalibrationTargetContainer*> targets;
};

// The value 131 lies above the band of 114 to 126, which is 120 plus or minus 5%, so the picture
// shows a reading that is out of range.
void Pose(calibrationBrightnessContainer& p) {
  p.SetTargetText("Target: 120 cd/m^2");
  p.SetCurrentText("Current: 131 cd/m^2");
  p.SetMinimum(0);
  p.SetMaximum(240);
  p.SetTargetLow(114);
  p.SetTargetHigh(126);
  p.SetValue(131);
}

// Targets and brightness texts are the same for each white; only the measured side varies. The
// colours are plain field assignments, so they are made before the window is shown.
void Pose(precalibrationTargetContainer& p, const White& w) {
  p.SetTargetColor("0.3127, 0.3290");
  p.SetValueColor(w.chromaticity);
  p.SetDifferenceColor(w.difference);
  p.SetTargetKelvin("6500 K");
  p.SetValueKelvin(w.kelvin);
  p.SetTargetBrightness("120 cd/m^2");
  p.SetValueBrightness("118 cd/m^2");
  p.mScaledRed = kRed;
  p.mScaledGrn = kGreen;
  p.mScaledBlu = kBlue;
  p.mWhiteColor = w.white;
  p.mTargetWhite = kTarget;
  p.mWithinTolerance = w.within;
}

// The part of `whole` (at its scale) that a panel covers.
void SavePart(const fw::Window& window, const fw::Picture& whole, int left, int top, int width, int height,
              const fw::FolderItem& file) {
  // Source coordinates are in the picture's pixels, destination ones in window units: at scale 2 a
  // panel at 20, 20 is read from 40, 40.
  const double scale = whole.ScaleFactor();
  fw::Picture part = window.BitmapForCaching(width, height);
  part.GetGraphics().DrawPicture(whole, 0, 0, width, height, left * scale, top * scale, width * scale,
                                 height * scale);
  part.SaveAsPNG(file);
}

}  // namespace

int WritePanelPictures(const fw::FolderItem& folder) {
  // As in a measuring window, which draws no shadowed backings.
  const bool backing = TavrelUI::GraphicsMethods::LockBacking;
  // Set before the window exists and put back at the end; a new early return in between has to
  // restore it too.
  TavrelUI::GraphicsMethods::LockBacking = true;
  auto window = fw::NewWindow<PanelsWindow>();
  Pose(*window->brightness);
  for (size_t i = 0; i < window->targets.size(); ++i) Pose(*window->targets[i], Whites()[i]);
  window->Show();
  // Lets the event loop run between showing the window and drawing it into the picture.
  fw::AllowEventsFor(6);
  fw::Picture whole = window->BitmapForCaching(window->Width(), window->Height());
  window->DrawInto(whole.GetGraphics(), 0, 0);
  whole.SaveAsPNG(folder.Child("measuring-panels.png"));
  SavePart(*window, whole, kGap, kGap, calibrationBrightnessContainer::kWidth, calibrationBrightnessContainer::kHeight,
           folder.Child("brightness-panel.png"));
  // The whole page and the brightness panel; each white adds its panel and its canvas, so three
  // whites give 8.
  int written = 2;
  for (size_t i = 0; i < window->targets.size(); ++i) {
    const int left = PanelsWindow::Left(static_cast<int>(i) + 1);
    SavePart(*window, whole, left, kGap, precalibrationTargetContainer::kWidth, precalibrationTargetContainer::kHeight,
             folder.Child(std::string("target-panel-") + Whites()[i].file));
    // The canvas alone, enlarged, for the bars' details.
    const fw::Rect canvas = window->targets[i]->Canvas1.Bounds();
    // The canvas bounds are relative to their panel, so the panel's own position is added.
    SavePart(*window, whole, left + canvas.left, kGap + canvas.top, canvas.width, canvas.height,
             folder.Child(Whites()[i].file));
    written += 2;
  }
  window->Close();
  // Events left over from closing are handled while the backing is still locked.
  fw::DoEvents();
  TavrelUI::GraphicsMethods::LockBacking = backing;
  return written;
}

}  // namespace gallery
