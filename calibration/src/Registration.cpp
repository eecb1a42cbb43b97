#include "Registration.h"

void RegisterLumtra() {
  PluginEntryGamma();
  // The display list (LumtraTracker) registers here.
  PluginEntryCalG();
  PluginEntryCalGB();
  PluginEntryCalRGB();
  PluginEntryCalKVD();
  PluginEntryUtility();
  // The colour-management globals ("CMSSupport") and the target class
  // CVaridexTarget follow here, in that order.
}
