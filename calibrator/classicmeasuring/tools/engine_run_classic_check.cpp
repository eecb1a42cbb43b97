// engine-run --window classic-check: the classic check window driven as a
// user at the display would, on the virtual hardware.
#include "engine_run_classic_check.h"

#include <memory>

#include "app/App.h"
#include "classicmeasuring/ValidateDialog.h"
#include "fw/events.h"
#include "fw/window.h"

namespace engine_run {

namespace {

constexpr int64_t kStepTicks = 6;
constexpr int kMostWaits = 20000;

}  // namespace

int RunClassicCheckWindow(std::ostream& out) {
  // Shown as DoModal would show it, without its modal loop.
  auto window = fw::NewWindow<ValidateDialog>();
  window->Show();
  window->FinishCreateSelf(1);
  for (int i = 0; i < kMostWaits && !window->Ended() && !window->IsClosed(); ++i) {
    MainApp().AllowEventsFor(kStepTicks);
    fw::PushButton& next = window->ID_Continue();
    if (!window->Ended() && !window->TimerRunning() && next.Visible() && next.Enabled()) next.Press();
  }
  // The window stays open at its end until Finish.
  if (window->IsCompleted() && !window->IsClosed()) window->ID_Cancel().Press();
  fw::DoEvents();
  out << "check " << window->mMsg << "\n";
  const bool completed = window->mMsg == 1;
  window->Close();
  fw::DoEvents();
  return completed ? 0 : 1;
}

}  // namespace engine_run
