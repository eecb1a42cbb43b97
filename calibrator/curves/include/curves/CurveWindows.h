// The tool windows that show the current display's curves and target: the
// information window, the curves viewer and the curve editor. Whoever
// changes the current display, its target or its calibration brings each
// of them that is open up to date, in that order.
#pragma once

namespace CurveWindows {

// The curves viewer, while open, plots the current display again.
void RedrawViewer();
// The curve editor, while open, plots the current display's curves again.
void RedrawEditor();
// The information window, then the curves viewer, then the curve editor,
// each only while it is open.
void RefreshOpen();

}  // namespace CurveWindows
