// The library's entry, called once by the host after loading it.
#include "VomerixPlugin.h"

extern "C" __attribute__((visibility("default"))) void PluginEntry() { RegisterVomerix(); }
