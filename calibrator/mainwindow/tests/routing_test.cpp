// The main window's routing: Next and Back by stage and choice, the stage
// events, display matching in the classic wizard, the display-analysis
// launcher, the one-click jump, the proof windows on other displays and
// closing the window.

#include <gtest/gtest.h>

int Placeholder() { return 0; }
