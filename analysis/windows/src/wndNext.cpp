/*
 * Shows the two dialogs that follow a measurement, each with one default button that just closes
 * it. The uniformity dialog also supplies two helpers, which turn a level's index into a
 * percentage and put that into the message.
 */
#include "analysis_windows/wndNext.h"

#include <cmath>

#include "analysis_texts/pxr_PXR_Strings1.h"
#include "fw/format.h"
#include "fw/text.h"

namespace {

fw::PushButton& AddButton(fw::Window& w, const char* name, fw::Rect frame, const std::string& caption) {
  auto& button = w.Add<fw::PushButton>(name, frame.left, frame.top, frame.width, frame.height);
  button.SetCaption(caption);
  button.SetDefault(true);
  return button;
}

}  // namespace

wndNext::wndNext()
    : TestRunDialog(pxr::PXR_Strings1::kMeasurementCompleted(), {115, 26, 316, 34}),
      Print(AddButton(*this, "Print", {321, 135, 115, 22}, pxr::PXR_Strings1::kNext())) {
  Print.onAction = [this] { Print_Action(); };
}

void wndNext::Print_Action() { Close(); }

std::shared_ptr<wndNext> wndNext::Instance() { return fw::ImplicitInstance<wndNext>(); }

void wndNext::CloseIfOpen() {
  if (auto open = fw::detail::FindOpenWindow(typeid(wndNext))) open->Close();
}

// UniformityText is another name for the base's StaticText1, so setting either changes the same
// label.
wndNextUniformityResult::wndNextUniformityResult()
    : TestRunDialog(pxr::PXR_Strings1::kMeasurementsScreenUniformity(), {115, 26, 295, 60}, 435, 150,
                    "UniformityText"),
      UniformityText(StaticText1),
      Cancel(AddButton(*this, "Cancel", {295, 105, 115, 22}, pxr::PXR_Strings1::kNext())) {
  SetClassicBackgroundColorAtOpening();
  Cancel.onAction = [this] { Cancel_Action(); };
}

void wndNextUniformityResult::Cancel_Action() { Close(); }

// The grey runs in thirds from 128 to 255, and the percentage is cut, not rounded. k = 0, 1, 2, 3
// gives 50, 66, 83, 100; for k = 1 the grey is 170.33, which is 66.8% and becomes 66.
int64_t wndNextUniformityResult::LevelPercent(int k) {
  const double grey = 128 + k * 127 / 3.0;
  return static_cast<int64_t>(std::trunc(grey * 100 / 255));
}

// The placeholder takes the percent sign with it: 66 puts "66%" in place of {IRE}.
std::string wndNextUniformityResult::ReviewText(int64_t percent) {
  std::string text = pxr::PXR_Strings1::kMeasurementsScreenUniformity();
  fw::ReplaceAll(text, "{IRE}", fw::Format(static_cast<double>(percent), "#0") + "%");
  return text;
}
