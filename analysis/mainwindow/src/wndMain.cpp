#include "analysis_mainwindow/wndMain.h"

#include <utility>

#include "analysis/globals.h"
#include "analysis_texts/pxr_PXR_Strings1.h"
#include "analysis_texts/pxr_PXR_StringsCHANGED.h"

wndMain::wndMain(std::function<void()> quit)
    : PageTitle(Add<fw::Label>("PageTitle", 20, 20, 560, 24)),
      QuitButton(Add<fw::PushButton>("QuitButton", 500, 350, 80, 24)),
      quit_(std::move(quit)) {
  SetBounds({0, 0, 600, 400});
  SetTitle(globals::GetApplicationNameForTitle() + " " + pxr::PXR_StringsCHANGED::kPXR_Title());
  PageTitle.SetText(pxr::PXR_StringsCHANGED::kAdvancedAnalysis());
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
