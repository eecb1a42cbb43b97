// The state pictures of the classic wizard's step bar, 22 x 22 points: a
// step not yet reached, the current step and a completed step. Each
// accessor loads its picture from the installed resources by the bare name
// on first use and keeps it for the rest of the run; one that is not found
// is looked for again at the next call (nil meanwhile). Main thread only.
#pragma once

#include "fw/picture.h"

fw::Picture ProgressBarIncompleteTask();
fw::Picture ProgressBarCurrentTask();
fw::Picture ProgressBarCompletedTask();
