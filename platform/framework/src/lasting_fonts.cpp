// Linked into programs (not libraries): the font configuration the
// framework's application installs lives as long as the process, and Qt's
// application object is not taken down before exit (deleting it unloads
// plugins whose thread-local data the leak checker's exit scan would then
// read); under the leak checker that memory is not a leak.
extern "C" __attribute__((used)) const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
