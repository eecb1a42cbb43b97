// The tiny frameless window of the target-file commands: 10 × 10, titled
// "Untitled", on the classic dialog base. The open and save commands show
// one and close it at once after the file dialog, before they remember the
// file; it never takes the focus and is closed in the same pass, so the user
// never sees it.
#pragma once

#include <functional>

#include "dialogs/HackWindow.h"

class TeenyWindow : public HackWindow {
 public:
  TeenyWindow();

  // A new tiny window, shown without taking the focus and closed again.
  static void ShowAndClose();

  // Told after each ShowAndClose (tests: the order of the steps).
  static inline std::function<void()> shownAndClosedObserver;
};
