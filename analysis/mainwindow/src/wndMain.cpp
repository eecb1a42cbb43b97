#include "analysis_mainwindow/wndMain.h"

#include <algorithm>
#include <utility>

#include "analysis/globals.h"
#include "analysis_texts/pxr_PXR_Strings1.h"
#include "analysis_texts/pxr_PXR_StringsCHANGED.h"
#include "displayinfo/DisplayInfo.h"
#include "prefs/AnalysisStartup.h"

namespace {

std::string WithoutLineEnds(std::string text) {
  std::erase_if(text, [](char c) { return c == '\r' || c == '\n'; });
  return text;
}

}  // namespace

void wndMain::TakeStartupFile() {
  const std::optional<AnalysisStartup::Request> request =
      AnalysisStartup::Take(globals::GetApplicationNameForPXRPrefsFolder());
  if (!request || request->displayName.empty() || globals::gGammaTracker.IsNil()) return;
  for (int64_t i = 0; i < globals::gGammaTracker.GetCount(); ++i) {
    const plugins::Lumtra display = globals::gGammaTracker.GetGammaObject(i);
    if (WithoutLineEnds(DisplayInfo::GetValue(display, "DisplayName")) == request->displayName) {
      globals::gGamma = display;
      return;
    }
  }
}

wndMain::wndMain(std::function<void()> quit)
    : PageTitle(Add<fw::Label>("PageTitle", 20, 20, 560, 24)),
      BacklightPopup(Add<fw::PopupMenu>("BacklightPopup", 20, 60, 220, 24)),
      QuitButton(Add<fw::PushButton>("QuitButton", 500, 350, 80, 24)),
      quit_(std::move(quit)) {
  TakeStartupFile();
  SetBounds({0, 0, 600, 400});
  SetTitle(globals::GetApplicationNameForTitle() + " " + pxr::PXR_StringsCHANGED::kPXR_Title());
  PageTitle.SetText(pxr::PXR_StringsCHANGED::kAdvancedAnalysis());
  // The rows in the order of the colorimeter's codes through
  // IndexBacklightPopupToFirmware (row 0 is code 2, row 2 code 0).
  BacklightPopup.AddRows("Wide LED\rStandard LED\rGeneral\rGB LED\rHigh Brightness\rOLED / QD-OLED\rMini-LED");
  BacklightPopup.SetListIndex(static_cast<int>(globals::IndexFirmwareToBacklightPopup(globals::gSensorMode)));
  BacklightPopup.onChange = [this] {
    if (BacklightPopup.ListIndex() >= 0)
      globals::gSensorMode = globals::IndexBacklightPopupToFirmware(BacklightPopup.ListIndex());
  };
  QuitButton.SetCaption(pxr::PXR_Strings1::kQuit());
  QuitButton.SetCancel(true);
  QuitButton.onAction = [this] {
    if (quit_) quit_();
  };
}

bool wndMain::Event_KeyDown(const std::string& key) { return globals::ProcessKeyDown(*this, key); }

void wndMain::Event_Closing() {
  if (quit_) quit_();
}
