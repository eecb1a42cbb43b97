/*
 * Polls the keyboard for tool changes and drives the delayed redraw and the fading overlay text.
 * The refresh timer has one tick handler for two modes: without an owner it warns and redraws its
 * window, with one it follows `fAction`, first the first-show step, then overlay steps. A sequence
 * sets up text, layout and period, and each tick then draws before it advances the arithmetic,
 * until the sum passes 100 and the timer stops. The window is held weakly, but the owner is a
 * plain pointer and must outlive the timer's ticks.
 */
#include "proofcore/ProofTimers.h"

#include <algorithm>
#include <utility>

#include "fw/application.h"
#include "globals/Globals.h"
#include "prefs/XmlPreferences.h"
#include "texts/Vask3_10_Strings.h"
#include "texts/Vask3_10_WizardStringsCHANGED.h"

#include "fw/services.h"

namespace proofcore {
namespace {
// Created on first use, so it can be set at any point of start-up. Until then it is an empty
// function, which the tick tests before calling.
std::function<SkippedFilesWarner*()>& Finder() {
  static std::function<SkippedFilesWarner*()> finder;
  return finder;
}
}  // namespace

ShiftKeyTimer::ShiftKeyTimer() {
  // A press and release that both fall between two ticks, 200 ms apart, go unreported.
  SetPeriod(200);
  SetMode(kModeMultiple);
}

void ShiftKeyTimer::Event_Action() {
  fw::InputStateService& input = fw::InputState();
  const fw::Modifiers mods = input.CurrentModifiers();
  if (mods.shift && !fPressed) {
    // The flag changes before the callback runs, so a tick arriving while the callback is still
    // busy does not report the same press again.
    fPressed = true;
    if (onKeyDown) onKeyDown();
  } else if (!mods.shift && fPressed) {
    fPressed = false;
    if (onKeyUp) onKeyUp();
  }
  // The two inputs count as one: going from one to the other without letting both up between ticks
  // reports nothing.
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

int64_t OverlaySequence::Begin(bool hold, double lengthSeconds, int64_t steps) {
  // Fewer than one step would divide by zero, and a zero period would spin
  // the event loop: both are taken as at least 1.
  steps = std::max<int64_t>(steps, 1);
  fTransparency = 0;
  fOverlayLength = lengthSeconds * 1000;
  fNumSlices = static_cast<double>(steps);
  fTranspIncrement = 100.0 / static_cast<double>(steps);
  // Two seconds in 40 steps give a period of 50 ms and an increment of 2.5 per tick.
  const double period = fOverlayLength / static_cast<double>(steps);
  fPeriod = std::clamp<int64_t>(static_cast<int64_t>(period), 1, fw::Timer::kMaxPeriod);
  fWithInitialDelay = hold;
  return fPeriod;
}

OverlaySequence::Tick OverlaySequence::Step() {
  Tick tick;
  tick.transparency = fTransparency;
  fTransparency += fTranspIncrement;
  // Strictly above 100, so the fully transparent frame is still drawn: 4 steps take five ticks,
  // drawing 0, 25, 50, 75 and 100, and the fifth ends the sequence.
  tick.ended = fTransparency > 100;
  if (fWithInitialDelay) {
    // The hold is one long interval between the first and second frames, 60 × 50 = 3000 ms in the
    // example above; clearing the flag brings back the normal period.
    tick.nextPeriod = std::min<int64_t>(fPeriod * kHoldPeriods, fw::Timer::kMaxPeriod);
    fWithInitialDelay = false;
  } else {
    tick.nextPeriod = fPeriod;
  }
  return tick;
}

WindowRefreshTimer::WindowRefreshTimer() { SetMode(kModeOff); }

WindowRefreshTimer::WindowRefreshTimer(fw::Window& window, int64_t period) : fWindow(window.weak_from_this()) {
  Init(period);
}

WindowRefreshTimer::WindowRefreshTimer(FullScreenOverlayOwner& owner) : fOwnerProofer(&owner) {
  fIsUpdating = false;
  fAction = 0;
  // The first-show delay is the timer's own period only: fPeriod stays 0
  // until a sequence gives it its step.
  SetPeriod(kFirstShowDelay);
  StartSingle();
}

void WindowRefreshTimer::Init(int64_t period) {
  Stop();
  SetPeriod(period);
  fPeriod = Period();
}

void WindowRefreshTimer::StartSingle() { SetMode(kModeSingle); }

void WindowRefreshTimer::Stop() { SetMode(kModeOff); }

void WindowRefreshTimer::StartOverlaySequence(const std::string& text, bool hold, double lengthSeconds,
                                              int64_t steps) {
  if (!fOwnerProofer) return;
  fAction = 1;
  fIsUpdating = true;
  fOwnerProofer->SetUpdatingOverlay(true);
  fOverlayText = text;
  fSequence.fTransparency = 0;
  auto layOut = [this](bool centreOnly) {
    fOwnerProofer->SetOverlayText(fOverlayText);
    fOwnerProofer->SetOverlayTransparency(fSequence.fTransparency);
    fOwnerProofer->LayOutOverlay(centreOnly);
  };
  if (hold) {
    layOut(false);
  } else {
    // A short label is drawn at the size of the reference sentence, centred.
    fOverlayText = Vask3_10_Strings::IDS_Looking_At_Calibrated_View();
    // This first layout finds the size from the longer sentence; the second call only centres the
    // real text, so short labels share one size.
    layOut(false);
    fOverlayText = text;
    layOut(true);
  }
  SetPeriod(fSequence.Begin(hold, lengthSeconds, steps));
  fPeriod = Period();
  // The sequence takes over the period the timer really holds, so later ticks pass on that same
  // value.
  fSequence.fPeriod = fPeriod;
  SetMode(kModeMultiple);
}

void WindowRefreshTimer::DrawOverlayText() {
  if (!fOwnerProofer) return;
  fOwnerProofer->SetOverlayTransparency(fSequence.fTransparency);
  fOwnerProofer->RefreshFullScreenCanvas();
}

void WindowRefreshTimer::EndOverlaySequence() {
  fIsUpdating = false;
  if (fOwnerProofer) fOwnerProofer->SetUpdatingOverlay(false);
  fSequence.fTransparency = 0;
  Stop();
}

void WindowRefreshTimer::KillAnimation() {
  if (IsUpdating()) Stop();
}

void WindowRefreshTimer::Event_Action() {
  if (!fOwnerProofer) {
    if (Finder())
      if (SkippedFilesWarner* open = Finder()()) open->WarnAllSkippedFiles();
    // The window may have closed during the delay; the lock then gives null and nothing is
    // redrawn.
    if (std::shared_ptr<fw::Window> window = fWindow.lock()) window->Refresh(false);
    return;
  }
  if (fAction == 0)
    FirstShow();
  else if (fAction == 1)
    OverlayStep();
}

void WindowRefreshTimer::FirstShow() {
  fOwnerProofer->RefreshFullScreenCanvas();
  // A shared copy, so the preferences stay alive while the modal instructions are open, even if
  // the global is replaced meanwhile.
  const std::shared_ptr<XmlPreferences> prefs = Globals::gNewPrefs;
  if (prefs && prefs->GetValueBoolean(kInstructionsKey)) return;
  const bool dontShowAgain =
      fOwnerProofer->ShowInstructions(Vask3_10_WizardStringsCHANGED::kIDS_SoftProof_Fullscreen_Instructions());
  fOwnerProofer->FocusWindow();
  if (prefs) prefs->SetValue(kInstructionsKey, dontShowAgain);
  if (fw::Application* app = fw::Application::Current(); app && app->MenuBarVisible()) app->SetMenuBarVisible(false);
  // The sequence this starts sets `fAction` to 1, so the next tick goes to the overlay and not
  // here again.
  fOwnerProofer->ShowCalibratedOverlay(false);
}

void WindowRefreshTimer::OverlayStep() {
  // Drawn before the step, because ending a sequence resets the transparency to 0 and a later draw
  // would show the text opaque again.
  DrawOverlayText();
  const OverlaySequence::Tick tick = fSequence.Step();
  if (tick.ended) EndOverlaySequence();
  SetPeriod(tick.nextPeriod);
}

}  // namespace proofcore
