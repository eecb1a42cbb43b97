// The boundary of the panels' event handlers: a failure inside one is
// reported as one escaping the handler would be, and goes no further, so
// that the host's sequence of refreshes and the panel's other handlers go
// on. Locks taken inside are scope guards and have been put back by then.
#pragma once

#include <exception>

#include "fw/events.h"

namespace displaysetup_internal {

template <class Body>
void AtEventBoundary(Body&& body) {
  try {
    body();
  } catch (...) {
    fw::ReportUnhandledException(std::current_exception());
  }
}

}  // namespace displaysetup_internal
