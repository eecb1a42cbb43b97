// The entry the host calls once after loading libLumtra.so.
#include "Export.h"
#include "Registration.h"

extern "C" LUMTRA_EXPORT void PluginEntry() { RegisterLumtra(); }
