/*
 * Keeps one process-wide pointer to the application shell without owning it; RunningShell() throws
 * while none is set.
 */
#include "mainwindow/MainWindowShell.h"

#include "fw/exceptions.h"

namespace {
MainWindowShell* gShell = nullptr;
}  // namespace

MainWindowShell& RunningShell() {
  if (!gShell) throw fw::NilObjectException("the main window's application shell is not installed");
  return *gShell;
}

void SetRunningShell(MainWindowShell* shell) { gShell = shell; }

bool HasRunningShell() { return gShell != nullptr; }
