#include "globals/AppInterface.h"

#include "fw/exceptions.h"
#include "fw/services.h"

namespace {
AppInterface* gApp = nullptr;
}  // namespace

AppInterface& RunningApp() {
  if (!gApp) throw fw::NilObjectException("no application object");
  return *gApp;
}

void SetRunningApp(AppInterface* app) { gApp = app; }

bool HasRunningApp() { return gApp != nullptr; }

void AppInterface::DoBeep() { fw::Beep(); }
