/*
 * Runs each timer operation inside Guarded, which passes an exception to the running application
 * with the module number and a place code, or rethrows it when there is no application object. The
 * guards nest, so a failure of Stop during Init is handled under the code of Stop first. A firing
 * looks up the window and ends it according to its type.
 */
#include "utility/ButtonPushTimer.h"

#include <exception>

#include "utility/AlertDialog.h"
#include "utility/Jobs.h"
#include "utility/SplashScreen.h"
#include "utility/UtilityApp.h"

namespace utility {

template <class F>
void ButtonPushTimer::Guarded(int64_t place, F&& step) {
  try {
    step();
  } catch (const std::exception& error) {
    UtilityApp* app = UtilityApp::Current();
    if (!app) throw;
    app->HandleExceptionByCode(&error, fMyModuleNumber, place, true);
  } catch (...) {
    UtilityApp* app = UtilityApp::Current();
    if (!app) throw;
    app->HandleExceptionByCode(nullptr, fMyModuleNumber, place, true);
  }
}

ButtonPushTimer::ButtonPushTimer() {
  Trace("ButtonPushTimer.Constructor");
  fMyModuleNumber = 10;
  SetMode(kModeOff);
}

ButtonPushTimer::ButtonPushTimer(const std::shared_ptr<fw::Window>& window, int64_t ms) {
  fMyModuleNumber = 10;
  Guarded(kConstructor, [&] {
    fWindow = window;
    Init(ms);
  });
}

void ButtonPushTimer::Init(int64_t ms) {
  Guarded(kInit, [&] {
    Stop();
    fPeriod = ms;
    SetPeriod(ms);
  });
}

void ButtonPushTimer::Init(const std::shared_ptr<fw::Window>& window, int64_t ms) {
  Guarded(kInitWithWindow, [&] {
    fWindow = window;
    Init(ms);
  });
}

void ButtonPushTimer::Start() {
  Guarded(kStart, [&] { SetMode(kModeSingle); });
}

void ButtonPushTimer::Stop() {
  Guarded(kStop, [&] { SetMode(kModeOff); });
}

void ButtonPushTimer::Event_Action() {
  Guarded(kAction, [&] {
    // The shared pointer keeps the window alive until the step ends. If the window is already
    // gone, lock gives null, both casts give null and the firing does nothing.
    const std::shared_ptr<fw::Window> window = fWindow.lock();
    if (auto* splash = dynamic_cast<SplashScreen*>(window.get())) {
      splash->Dispose();
    } else if (auto* alert = dynamic_cast<AlertDialog*>(window.get())) {
      alert->DisposeFromButton(false);
    }
  });
}

}  // namespace utility
