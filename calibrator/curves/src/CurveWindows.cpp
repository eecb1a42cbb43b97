/*
 * Redraws the curve windows through their global pointers, skipping one that is null or of another
 * type because the cast then gives null; a full refresh updates the shell's information first.
 */
#include "curves/CurveWindows.h"

#include "curves/Curves.h"
#include "curves/CurvesEdit.h"
#include "globals/Globals.h"
#include "mainwindow/MainWindowShell.h"

namespace CurveWindows {

void RedrawViewer() {
  // The nil display leaves the choice to the viewer.
  if (auto* viewer = dynamic_cast<Curves*>(Globals::gCurves)) viewer->SetGraphs(plugins::Lumtra());
}

void RedrawEditor() {
  if (auto* editor = dynamic_cast<CurvesEdit*>(Globals::gCurvesEdit)) editor->SetGraphs();
}

void RefreshOpen() {
  if (Globals::gInfo && HasRunningShell()) RunningShell().RefreshInformation();
  RedrawViewer();
  RedrawEditor();
}

}  // namespace CurveWindows
