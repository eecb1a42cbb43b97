/*
 * Holds the one application object of the process for shared code to reach, and gives the answers
 * an application has when it supplies none of its own.
 */
#include "globals/AppInterface.h"

#include "fw/exceptions.h"
#include "globals/ClassicColours.h"

namespace {
AppInterface* gApp = nullptr;
}  // namespace

AppInterface& RunningApp() {
  // Callers that may run without an application ask HasRunningApp first.
  if (!gApp) throw fw::NilObjectException("no application object");
  return *gApp;
}

void SetRunningApp(AppInterface* app) { gApp = app; }

bool HasRunningApp() { return gApp != nullptr; }

bool AppInterface::GetExceptionData(const std::exception&, int64_t& number, std::string& name) const {
  number = 21;
  name = "UnknownException";
  return false;
}

fw::Color AppInterface::GetCustomBackColor() const { return ClassicColours::kBack; }

fw::Color AppInterface::GetCustomTextColor() const { return ClassicColours::kText; }

fw::Picture AppInterface::GetTavrelIcon() const { return fw::Picture(); }
