#include "globals/AppInterface.h"

#include "fw/exceptions.h"
#include "fw/services.h"

namespace {
AppInterface* gApp = nullptr;
}  // namespace

AppInterface& App() {
  if (!gApp) throw fw::NilObjectException("no application object");
  return *gApp;
}

void SetApp(AppInterface* app) { gApp = app; }

bool HasApp() { return gApp != nullptr; }

void AppInterface::DoBeep() { fw::Beep(); }
