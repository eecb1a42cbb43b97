// The main application's pictures that its shared dialogs and its main window
// show, each reached through an accessor named after the resource. An
// accessor loads its picture from the installed resources
// (fw::PictureOpenFromApp, by the bare name) on first use and keeps it for
// the rest of the run; a picture that is not found is looked for again at the
// next call (the accessor answers nil meanwhile). Errors of the loader pass
// to the caller. Main thread only.
#pragma once

#include "fw/picture.h"

// The accessors' one rule: the picture in `slot` when it holds one, else
// the loader's answer for `name`, kept in the slot (nil when not found).
fw::Picture KeptPicture(fw::Picture& slot, const char* name);

// The program icon beside the messages of alerts, prompts and dialogs.
fw::Picture TavrelXIcon();
// The icon the classic dialogs show at design (question box, projector
// instructions, error window, ...).
fw::Picture Tavrel5Icon();
// The colorimeter on a tripod in front of a projection: where the sensor goes
// when a projector is calibrated. 500 × 450 points; the middle of the
// projection, where the sensor is placed, is at (250, 216).
fw::Picture ProjectorPlaceSensor();
// The icons of the soft-proof window's tool column, 32 × 32 points: the
// magnifier, the hand and the full-screen tools.
fw::Picture MagnifierButtonIcon();
fw::Picture HandButtonIcon();
fw::Picture FullScreenButtonIcon();
// A horizontal dotted separator, 660 × 4 points, transparent between the dots.
fw::Picture DottedLine();
// The application's splash picture, 660 × 249 points: the backdrop of the
// update-check window while a check runs.
fw::Picture SplashPicture();
// The help button's icon on the main window.
fw::Picture image_help();
// The maker's logo on the main window.
fw::Picture image_logo_morvaleen();
// The product's logo at the top left of the main window.
fw::Picture image_logo_tavrelx2();
// The maker's logo of the printed display information, the TIFF
// "MVLogo.tif".
fw::Picture MVLogo();
