// Host faces of the display list, the colour-management globals, the target
// class, and the calibration object's profile and target-file methods.
#pragma once

#include "plugin/plugin.h"

// The class LumtraTracker.
void PluginEntryGammaTracker();
// The "CMSSupport" global methods.
void PluginEntryCMSSupport();
// The class CVaridexTarget.
void PluginEntryVaridexTarget();

// Lumtra methods.
void Lumtra_GetProfileName(plugin::Object* o, plugin::String** name, plugin::String** extension);
long Lumtra_GetProfilePath(plugin::Object* o, plugin::String** path);
long Lumtra_OpenCurveFile(plugin::Object* o, plugin::Object* target);
long Lumtra_OpenTargetFile(plugin::Object* o, plugin::Object* target);
long Lumtra_SaveCurveFile(plugin::Object* o, plugin::Object* target);
long Lumtra_SaveTargetFile(plugin::Object* o, plugin::Object* target);
// The "Utility" global SetProfileForDisplay.
bool Utility_SetProfileForDisplay(plugin::String* path, unsigned int displayID);
