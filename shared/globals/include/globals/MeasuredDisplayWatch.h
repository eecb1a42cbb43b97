// Watches the display that a measurement reads. Once that display has left
// the display list (unplugged) or the screens have gone to sleep, nothing
// the colorimeter reads can be of it: the handler hears of the loss, once,
// on the main thread, and the measurement is to stop and tell the person
// (Message). A display that comes back is not the watch's business: whoever
// loads tables gives it its profile's table then.
//
// Every measurement of a display keeps one: the main application's measuring
// run and each of the analysis application's tests.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "fw/display_list_watch.h"

namespace Globals {

class MeasuredDisplayWatch {
 public:
  enum class Loss { kDisconnected, kAsleep };

  explicit MeasuredDisplayWatch(std::function<void(Loss)> onLoss);
  ~MeasuredDisplayWatch();
  MeasuredDisplayWatch(const MeasuredDisplayWatch&) = delete;
  MeasuredDisplayWatch& operator=(const MeasuredDisplayWatch&) = delete;

  // Watches `display` from now on (0: none), ready to tell a loss again.
  // A display that is already gone, or screens that went to sleep (heard
  // by this watch) and have not woken since, are told at once.
  void Watch(uint32_t display);
  // Ready to tell the next loss without looking now: for a loss told while
  // nothing was measured, which a later measurement is still to hear.
  void Rearm() { told_ = false; }
  uint32_t Display() const { return display_; }
  // Whether a loss was told since the last Watch.
  bool Lost() const { return told_; }

  // What the person is told of the loss.
  static std::string Message(Loss loss);
  // The message's first sentence, what became of the display, for a
  // message that goes on to say itself what has stopped.
  static std::string Cause(Loss loss);

 private:
  void DisplaysChanged();
  void Tell(Loss loss);

  std::function<void(Loss)> onLoss_;
  uint32_t display_ = 0;
  bool told_ = false;
  bool asleep_ = false;  // between the screens' sleep and their wake
  std::unique_ptr<fw::DisplayListWatch> displaysWatch_;
  uint64_t wakeObserver_ = 0;
  // The watch as the notices handed to the main thread see it (gone with it).
  std::shared_ptr<MeasuredDisplayWatch*> self_;
};

}  // namespace Globals
