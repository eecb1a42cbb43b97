// The gallery's page of the progress panel, in the states a measuring run
// takes it through: asking to place the sensor (Continue enabled), measuring
// with its step line and the please-wait text (Continue disabled, Cancel
// shown), the check's please-wait text, and completed (Finish enabled,
// Cancel hidden).
#include "gallery_progress.h"

#include <functional>
#include <string>
#include <vector>

#include "fw/events.h"
#include "fw/graphics.h"
#include "fw/picture.h"
#include "globals/Globals.h"
#include "measuring/calibrationProgressContainer.h"
#include "toolkit/window.h"

namespace gallery {
namespace {

// Margin around the column of panels and the gap between them, in unscaled window units.
constexpr int kGap = 20;

// One picture: its file name and the calls that bring a panel into the state.
struct State {
  const char* file;
  std::function<void(calibrationProgressContainer&)> pose;
};

// Each pose gets a panel of its own, so it starts from a newly created panel and not from the
// state before it. What a pose leaves unset, such as the texts of the first one, shows as the
// panel itself sets it up.
const std::vector<State>& States() {
  static const std::vector<State> states = {
      {"progress-place-sensor.png", [](calibrationProgressContainer& p) { p.SetCanContinue(true); }},
      {"progress-measuring.png",
       [](calibrationProgressContainer& p) {
         p.SetHeaderText("Measuring...");
         p.SetContentText("");
         p.SetCanContinue(false);
         p.SetCanCancel(true);
         p.SetMaximum(12);
         p.SetValue(3);
       }},
      {"progress-checking.png",
       [](calibrationProgressContainer& p) {
         // The flag is on only while the two texts are set, so the setters see it but the other
         // poses and the later drawing do not.
         Globals::gVorpin = true;
         p.SetHeaderText("Measuring Display");
         p.SetContentText("");
         Globals::gVorpin = false;
         p.SetMaximum(9);
         p.SetValue(0);
       }},
      {"progress-completed.png",
       [](calibrationProgressContainer& p) {
         p.SetHeaderText("Measuring Completed");
         p.SetContentText("Please remove your Tavrel and click Finish");
         p.SetContinueText("Finish");
         p.SetCanContinue(true);
         p.SetCanCancel(false);
         p.SetMaximum(12);
         p.SetValue(12);
       }},
      // The calibration window ends its run with the value -1: no step line,
      // the bar full.
      {"progress-calibration-completed.png",
       [](calibrationProgressContainer& p) {
         p.SetHeaderText("Measuring Completed");
         p.SetContentText("Please remove your Tavrel and click Finish");
         p.SetContinueText("Finish");
         p.SetCanContinue(true);
         p.SetCanCancel(true);
         p.SetMaximum(12);
         // A partial 5 of 12 comes first, so that the full bar in the picture is the work of the
         // -1 and not of an earlier full value.
         p.SetValue(5);
         p.SetValue(-1);
       }},
  };
  return states;
}

// A single column with one panel per state, the window's height growing with the list: five states
// take five panel heights and six gaps.
class ProgressWindow : public TavrelUI::OmbrixWindow {
 public:
  ProgressWindow() {
    SetTitle("Progress panel");
    const int n = static_cast<int>(States().size());
    SetBounds(fw::Rect{60, 60, calibrationProgressContainer::kWidth + 2 * kGap,
                       n * (calibrationProgressContainer::kHeight + kGap) + kGap});
    for (int i = 0; i < n; ++i)
      panels.push_back(&Add<calibrationProgressContainer>("progress", kGap, Top(i), calibrationProgressContainer::kWidth,
                                                          calibrationProgressContainer::kHeight));
  }
  // Used both to place panel i and to cut it out of the page, so the two cannot drift apart.
  static int Top(int i) { return kGap + i * (calibrationProgressContainer::kHeight + kGap); }
  std::vector<calibrationProgressContainer*> panels;
};

}  // namespace

int WriteProgressPictures(const fw::FolderItem& folder) {
  auto window = fw::NewWindow<ProgressWindow>();
  // Panels and states pair by index; the constructor made one panel per state. Posing comes before
  // Show, so the window appears with its states already set.
  for (size_t i = 0; i < window->panels.size(); ++i) States()[i].pose(*window->panels[i]);
  window->Show();
  fw::AllowEventsFor(6);
  // The page is drawn once and the single pictures are cut from it, so they show the same moment.
  fw::Picture whole = window->BitmapForCaching(window->Width(), window->Height());
  window->DrawInto(whole.GetGraphics(), 0, 0);
  whole.SaveAsPNG(folder.Child("progress-panels.png"));
  const double scale = whole.ScaleFactor();
  // Starts with the page itself; five states bring the result to 6.
  int written = 1;
  for (size_t i = 0; i < window->panels.size(); ++i) {
    const int w = calibrationProgressContainer::kWidth, h = calibrationProgressContainer::kHeight;
    fw::Picture part = window->BitmapForCaching(w, h);
    // The source rectangle is scaled to the page's pixels and the destination is not: at scale 2
    // the first panel, at 20, 20, is read from 40, 40.
    part.GetGraphics().DrawPicture(whole, 0, 0, w, h, kGap * scale, ProgressWindow::Top(static_cast<int>(i)) * scale,
                                   w * scale, h * scale);
    part.SaveAsPNG(folder.Child(States()[i].file));
    ++written;
  }
  window->Close();
  // Gives the closed window's remaining events a turn before returning.
  fw::DoEvents();
  return written;
}

}  // namespace gallery
