// A shared object without a PluginEntry.
extern "C" int NotAnEntry() { return 1; }
