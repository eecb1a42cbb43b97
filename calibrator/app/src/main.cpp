// The main calibration application. It takes no options; under
// TAVREL_SIMULATION it runs on the virtual hardware the description names.
#include <cstdio>
#include <exception>

#include "app/MainApplication.h"
#include "fw/termination.h"

int main() {
  // The end of the session waits for the program's own handler from here on.
  fw::HoldTerminationSignals();
  try {
    MainApplication application;
    return application.Run();
  } catch (const std::exception& e) {
    // Only what fails outside every event gets here: making the application
    // objects, or the framework giving up on an exception of its own.
    std::fprintf(stderr, "Tavrel X2: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "Tavrel X2: unknown failure\n");
  }
  return 1;
}
