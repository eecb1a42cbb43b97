#include "globals/MeasuredDisplayWatch.h"

#include <algorithm>
#include <vector>

#include "displays/displays.h"
#include "fw/events.h"
#include "fw/wake.h"
#include "texts/Vask3_10_Strings.h"

namespace Globals {

MeasuredDisplayWatch::MeasuredDisplayWatch(std::function<void(Loss)> onLoss)
    : onLoss_(std::move(onLoss)), self_(std::make_shared<MeasuredDisplayWatch*>(this)) {
  displaysWatch_ = std::make_unique<fw::DisplayListWatch>([this] { DisplaysChanged(); });
  const std::weak_ptr<MeasuredDisplayWatch*> self = self_;
  // The screens' sleep is heard on the main thread; a wake of the screens
  // or of the computer ends it.
  wakeObserver_ = fw::ObserveWake([self](fw::WakeSignal signal) {
    const auto watch = self.lock();
    if (!watch) return;
    if (signal != fw::WakeSignal::kScreensDidSleep) {
      (*watch)->asleep_ = false;
      return;
    }
    (*watch)->asleep_ = true;
    (*watch)->Tell(Loss::kAsleep);
  });
}

MeasuredDisplayWatch::~MeasuredDisplayWatch() {
  displaysWatch_.reset();
  fw::StopObservingWake(wakeObserver_);
  self_.reset();
}

void MeasuredDisplayWatch::Watch(uint32_t display) {
  display_ = display;
  told_ = false;
  DisplaysChanged();
  // A sleep told while nothing was measured (a prompt between readings)
  // still holds for the reading that starts now.
  if (asleep_) Tell(Loss::kAsleep);
}

void MeasuredDisplayWatch::DisplaysChanged() {
  if (display_ == 0) return;
  const std::vector<displays::DisplayInfo> active = displays::ActiveDisplays();
  if (std::none_of(active.begin(), active.end(), [this](const displays::DisplayInfo& d) { return d.id == display_; }))
    Tell(Loss::kDisconnected);
}

void MeasuredDisplayWatch::Tell(Loss loss) {
  if (display_ == 0 || told_) return;
  told_ = true;
  // The handler may end the measurement and with it this watch: it runs
  // from a copy, and nothing of the watch is touched after it.
  const std::function<void(Loss)> handler = onLoss_;
  if (handler) handler(loss);
}

std::string MeasuredDisplayWatch::Message(Loss loss) {
  return loss == Loss::kAsleep ? Vask3_10_Strings::IDS_MeasuredDisplayAsleep()
                               : Vask3_10_Strings::IDS_MeasuredDisplayDisconnected();
}

std::string MeasuredDisplayWatch::Cause(Loss loss) {
  const std::string message = Message(loss);
  const size_t end = message.find(". ");
  return end == std::string::npos ? message : message.substr(0, end + 1);
}

}  // namespace Globals
