// The tray utility TavrelUtility. It takes no options and opens no window;
// it runs until it is quit. Exit status 0 after a normal quit, 1 for a
// second copy and after a fatal error.
#include <cstdio>
#include <exception>

#include "utility/UtilityApplication.h"
#include "fw/termination.h"

int main() {
  // The end of the session waits for the program's own handler from here on.
  fw::HoldTerminationSignals();
  try {
    utility::UtilityApplication application;
    return application.Run();
  } catch (const std::exception& e) {
    // Only what fails outside every event gets here.
    std::fprintf(stderr, "TavrelUtility: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "TavrelUtility: unknown failure\n");
  }
  return 1;
}
