// Who the running program is: the display name of its executable, the
// application's version, and which application's copy of the shared modules
// it carries. Each program defines kApplicationIdentity exactly once, in the
// source that the CMake function tavrel_application_identity() generates
// from the program's own settings; nothing here is read from argv[0] or from
// the file system. A program that links prefs without calling that function
// fails to link with an undefined reference to Utils::kApplicationIdentity.
#pragma once

namespace Utils {

enum class ApplicationKind {
  Main,      // the calibration application (and development tools)
  Analysis,  // the display-analysis application
  Utility,   // the menu-bar utility
};

struct ApplicationIdentity {
  // The executable's display name, e.g. "Tavrel X2"; the application's name
  // is derived from it (Utils::GetApplicationName).
  const char* displayName;
  ApplicationKind kind;
  int majorVersion;       // 6
  int minorVersion;       // 5
  int bugVersion;         // 0
  int nonReleaseVersion;  // the build number after the version, 0
  const char* shortVersion;  // "6.5", shown in window titles
  int stageCode;             // 0 development, 1 alpha, 2 beta, 3 final
};

extern const ApplicationIdentity kApplicationIdentity;

}  // namespace Utils
