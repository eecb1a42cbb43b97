// Linked into every program and test program (not libraries: the leak
// checker asks the executable; cmake/Tavrel.cmake links it to each): the font
// configuration the framework's application installs lives as long as the
// process, and Qt's application object is not taken down before exit
// (deleting it unloads plugins whose thread-local data the leak checker's
// exit scan would then read); under the leak checker that memory is not a
// leak, whichever way fontconfig took to set it up (a long path in the
// user's folders takes another than a short one).
extern "C" __attribute__((used)) const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
