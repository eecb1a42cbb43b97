#include "proofcore/ProofTimers.h"

#include <utility>

#include "fw/services.h"

namespace proofcore {
namespace {
std::function<SkippedFilesWarner*()>& Finder() {
  static std::function<SkippedFilesWarner*()> finder;
  return finder;
}
}  // namespace

ShiftKeyTimer::ShiftKeyTimer() {
  SetPeriod(200);
  SetMode(kModeMultiple);
}

void ShiftKeyTimer::Event_Action() {
  fw::InputStateService& input = fw::InputState();
  const fw::Modifiers mods = input.CurrentModifiers();
  if (mods.shift && !fPressed) {
    fPressed = true;
    if (onKeyDown) onKeyDown();
  } else if (!mods.shift && fPressed) {
    fPressed = false;
    if (onKeyUp) onKeyUp();
  }
  const bool hand = input.IsKeyDown(kSpaceBarKeyCode) || mods.control;
  if (hand && !fTempHandToolPressed) {
    fTempHandToolPressed = true;
    if (onKeyTempHandToolDown) onKeyTempHandToolDown();
  } else if (!hand && fTempHandToolPressed) {
    fTempHandToolPressed = false;
    if (onKeyTempHandToolUp) onKeyTempHandToolUp();
  }
}

void SetOpenSoftProofWindowFinder(std::function<SkippedFilesWarner*()> finder) { Finder() = std::move(finder); }

WindowRefreshTimer::WindowRefreshTimer() { SetMode(kModeOff); }

WindowRefreshTimer::WindowRefreshTimer(fw::Window& window, int64_t period) : fWindow(window.weak_from_this()) {
  SetMode(kModeOff);
  fPeriod = period;
  SetPeriod(period);
}

void WindowRefreshTimer::StartSingle() { SetMode(kModeSingle); }

void WindowRefreshTimer::Event_Action() {
  if (Finder())
    if (SkippedFilesWarner* open = Finder()()) open->WarnAllSkippedFiles();
  if (std::shared_ptr<fw::Window> window = fWindow.lock()) window->Refresh(false);
}

}  // namespace proofcore
