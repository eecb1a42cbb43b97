/*
 * Runs the entry functions in order; PluginEntryGamma leads because the solver classes extend its
 * Lumtra.
 */
#include "Registration.h"

#include "PluginEntryProfiles.h"

void RegisterLumtra() {
  PluginEntryGamma();
  PluginEntryGammaTracker();
  PluginEntryCalG();
  PluginEntryCalGB();
  PluginEntryCalRGB();
  PluginEntryCalKVD();
  PluginEntryUtility();
  PluginEntryCMSSupport();
  PluginEntryVaridexTarget();
}
