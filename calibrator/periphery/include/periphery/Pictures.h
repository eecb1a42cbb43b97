// The main application's pictures beyond those of the shared dialogs
// (dialogs/ShellPictures.h), the stages (stages/StagePictures.h), the
// room-light sheets (customsettings/RoomLightPictures.h) and the step bar
// (controls/StepPictures.h): one accessor per
// picture, named after its resource, with ShellPictures.h's rule (a found
// picture is kept for the run, a missing one asked for again, loader errors
// passed on). Main thread only.
#pragma once

#include "fw/picture.h"

// The colorimeter: on the classic room-light pages, its outline on the screen
// (plain and with arrows), and placed on the screen in the newer measuring
// dialogs.
fw::Picture TavrelXDevice();
fw::Picture Tavrel5Device();
fw::Picture TavrelXOutline();
fw::Picture TavrelXOutlineWithArrows();
fw::Picture image_calibration_placesensor();

// The classic display types: the choices of the display-type page (Small), the
// chosen type on the settings pages (Background) and its controls on the
// identify-controls page (Controls).
fw::Picture CRT_Small();
fw::Picture LCD_Small();
fw::Picture Laptop_Small();
fw::Picture Projector_Small();
fw::Picture CRT_Background();
fw::Picture LCD_Background();
fw::Picture Laptop_Background();
fw::Picture Projector_Background();
fw::Picture CRT_Controls();
fw::Picture LCD_Controls();
fw::Picture Laptop_Controls();
fw::Picture Projector_Controls();

// The classic display controls: the options of the identify-controls page, and
// the colour-temperature preset and slider pages (KelvinPresets also in the
// newer reset-colour-temperature dialog).
fw::Picture BarOption_Brightness();
fw::Picture BarOption_Contrast();
fw::Picture BarOption_KelvinPresets();
fw::Picture BarOption_KelvinSlider();
fw::Picture BarOption_RGBSliders();
fw::Picture KelvinPresets();
fw::Picture KelvinSliders();

// The classic preparation checklist (display controls, room lighting, sensor
// plugged in, display warmed up) and the room-light page's picture.
fw::Picture DisplayCtls_Small();
fw::Picture Lighting_Small();
fw::Picture Plugin_Small();
fw::Picture Warmup_Small();
fw::Picture Lighting();

// Workflow backdrops of the classic interface-selection, soft-proof and
// matching pages, and the output choices of the classic soft-proof start page.
fw::Picture Backdrop_WorkflowDisplay();
fw::Picture Backdrop_WorkflowExpert();
fw::Picture Backdrop_WorkflowCorvasync();
fw::Picture Backdrop_WorkflowWizard();
fw::Picture SoftProofWorkflow();
fw::Picture HomePrinter();
fw::Picture RetailPrinter();
fw::Picture Tablet();

// The clock under the grey-balance choice of the calibration-settings chooser.
fw::Picture image_Clock();

// Measurement and results: the pre-calibration balance bars, the primaries'
// markers and the chromaticity chart of the gamut views, the black luminance
// target, the check summary's pass and fail flags, and the check mark of the
// created pages.
fw::Picture BarRed();
fw::Picture BarGreen();
fw::Picture BarBlue();
fw::Picture Red_Primary();
fw::Picture Green_Primary();
fw::Picture Blue_Primary();
fw::Picture CIE_Chart();
fw::Picture IDB_LuminanceTarget_Black();
fw::Picture TGT_Vorpin_Pos();
fw::Picture TGT_Vorpin_Neg();
fw::Picture Checkmark();

// Cursors of the proof views (open and closed hand, zoom in and out), the
// classic question-mark help button, and the buttons of the newer panels (move
// and reset, save, print, full screen and open in the profile gallery, cancel
// in the calibration progress).
fw::Picture HandCursor();
fw::Picture HandClosedCursor();
fw::Picture MagnifierPlusCursor();
fw::Picture MagnifierMinusCursor();
fw::Picture QuestionButton24();
fw::Picture rotate();
fw::Picture image_save();
fw::Picture image_overview_print();
fw::Picture image_view_fullscreen();
fw::Picture image_view_open();
fw::Picture image_calibration_cancel();

// Asked for only by the help viewer (its contents tree, grip, find button,
// toolbar and list buttons); this build draws none of them and installs no
// files for them.
fw::Picture BookBlue();
fw::Picture BookBlueOpen();
fw::Picture DocWhite();
fw::Picture Grabber();
fw::Picture NavBack();
fw::Picture NavBackCR();
fw::Picture NavFind();
fw::Picture NavHistory();
fw::Picture NavHistoryCR();
fw::Picture NavHome();
fw::Picture NavIndex();
fw::Picture NavLstColl();
fw::Picture NavLstDown();
fw::Picture NavLstExp();
fw::Picture NavLstUp();
fw::Picture NavNext();
fw::Picture NavNextCR();
fw::Picture NavPrint();
fw::Picture NavSearch();
fw::Picture NavTsLarge();
fw::Picture NavTsSmall();

// The one sound: whether "Sounds/EndReading.wav" lies in the installed
// resources. Looked for once per run: the answer of the first call stays.
// The measuring windows play fw::Sounds().PlaySound("EndReading") only
// when it is there.
bool EndReading();
