// The pictures of the stages and their sheets, each
// reached through an accessor named after its resource. An accessor loads
// its picture from the installed resources (fw::PictureOpenFromApp, by the
// bare name) on first use and keeps it for the rest of the run; a picture
// that is not found is looked for again at the next call (nil meanwhile).
// Errors of the loader pass to the caller. Main thread only. The tiles are
// 240 × 180 points and the checklist's pictures 50 × 50, each with a 2x
// representation.
#pragma once

#include "fw/picture.h"

// The welcome stage's route tiles (the calibration one is also the
// calibration-settings stage's backdrop).
fw::Picture image_welcome_calibrate();
fw::Picture image_welcome_softproof();
// The workflow stage's tiles.
fw::Picture image_workflow_stepbystep();
fw::Picture image_workflow_corvasync();
fw::Picture image_workflow_expertconsole();
// The start-up checklist's pictures.
fw::Picture image_gettingstarted_Board();
fw::Picture image_gettingstarted_Info();
fw::Picture image_gettingstarted_SunCloud();
fw::Picture image_gettingstarted_Bars();
fw::Picture image_gettingstarted_Tavrel();
// The save stage's reminder tiles.
fw::Picture image_reminders();
