/*
 * Hands each help request to one shared observer function, and drops it when none is set.
 */
#include "analysis_controls/InteractiveHelp.h"

#include <utility>

namespace analysis::InteractiveHelp {
namespace {

// Built at first use, so it exists whichever caller comes first.
std::function<void(fw::Window*, fw::Control&)>& Observer() {
  static std::function<void(fw::Window*, fw::Control&)> observer;
  return observer;
}

}  // namespace

void DisplayControlHelp(fw::Window* window, fw::Control& control) {
  if (Observer()) Observer()(window, control);
}

void SetObserverForTesting(std::function<void(fw::Window*, fw::Control&)> observer) {
  Observer() = std::move(observer);
}

}  // namespace analysis::InteractiveHelp
