#include "Registration.h"

#include "PluginEntryProfiles.h"

void RegisterLumtra() {
  PluginEntryGamma();
  PluginEntryGammaTracker();
  // The display list (LumtraTracker) and the solver classes CCalG, CCalGB,
  // CCalRGB and CCalKVD register here, in that order.
  PluginEntryUtility();
  PluginEntryCMSSupport();
  PluginEntryVaridexTarget();
  // The colour-management globals ("CMSSupport") and the target class
  // CVaridexTarget follow here, in that order.
}
