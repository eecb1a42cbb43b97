// engine-run --window classic-profile: the classic profiling window run to
// Finish on the virtual hardware.
#include "engine_run_classic_profile.h"

#include <memory>

#include "app/App.h"
#include "classicmeasuring/ProfileDialog.h"
#include "fw/events.h"
#include "fw/format.h"
#include "fw/window.h"

namespace engine_run {

namespace {

constexpr int64_t kStepTicks = 6;
constexpr int kMostWaits = 40000;

}  // namespace

int RunClassicProfileWindow(std::ostream& out) {
  // Shown as DoModal would show it, without its modal loop.
  auto window = fw::NewWindow<ProfileDialog>();
  window->mSampler->mReadingObserver = [&out](const CoreSample::Reading& r) {
    out << r.code << " " << int{r.patch.red} << "," << int{r.patch.green} << "," << int{r.patch.blue};
    if (r.status != 0) {
      out << " failed " << r.status << "\n";
    } else {
      out << " " << fw::Format(r.xyz.X, "0.0000") << " " << fw::Format(r.xyz.Y, "0.0000") << " "
          << fw::Format(r.xyz.Z, "0.0000") << "\n";
    }
  };
  window->Show();
  window->FinishCreateSelf(1);
  for (int i = 0; i < kMostWaits && !window->Ended() && !window->IsClosed(); ++i) MainApp().AllowEventsFor(kStepTicks);
  // The window stays open at its end until Finish.
  if (window->IsCompleted() && !window->IsClosed()) window->ID_Cancel().Press();
  fw::DoEvents();
  out << "result " << window->mMsg << "\n";
  const bool completed = window->mMsg == 1;
  if (!window->IsClosed()) window->Close();
  fw::DoEvents();
  return completed ? 0 : 1;
}

}  // namespace engine_run
