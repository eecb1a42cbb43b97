/*
 * Passes event waits on to the framework and finds the running App.
 */
#include "app/MeasurementServices.h"

#include "app/App.h"
#include "fw/events.h"
#include "fw/exceptions.h"

bool MeasurementServices::AllowEventsFor(int64_t ticks) { return fw::AllowEventsFor(ticks); }

App& MainApp() {
  // Also null when the running application is not an App.
  auto* app = HasRunningApp() ? dynamic_cast<App*>(&RunningApp()) : nullptr;
  if (!app) throw fw::NilObjectException("the main application's object is not running");
  return *app;
}
