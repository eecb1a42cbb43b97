#include "Registration.h"

void RegisterLumtra() {
  PluginEntryGamma();
  // The display list (LumtraTracker) and the solver classes CCalG, CCalGB,
  // CCalRGB and CCalKVD register here, in that order.
  PluginEntryUtility();
  // The colour-management globals ("CMSSupport") and the target class
  // CVaridexTarget follow here, in that order.
}
