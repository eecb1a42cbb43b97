// The runtime folder's rule (runtimefolder.h): what the folders are, looked
// at without opening anything in them.
#include "runtimefolder/runtimefolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "regularfile/regularfile.h"

namespace runtimefolder {
namespace {

std::string Octal(mode_t mode) {
  char text[8];
  std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
  return text;
}

}  // namespace

std::string WhyNotPrivate(const std::string& path, bool followLink) {
  if (path.empty() || path[0] != '/') return "is not named from the root";
  struct stat st {};
  if ((followLink ? stat(path.c_str(), &st) : lstat(path.c_str(), &st)) != 0) {
    if (followLink && errno == ENOENT && lstat(path.c_str(), &st) == 0) return "is a link that leads nowhere";
    return std::string("cannot be looked at (") + std::strerror(errno) + ")";
  }
  // Whoever owns what lies there holds it, whatever it is.
  if (st.st_uid != getuid()) return "is held by another user (uid " + std::to_string(st.st_uid) + ")";
  if (!S_ISDIR(st.st_mode)) return "is " + regularfile::KindInWords(st.st_mode) + ", not a folder";
  if ((st.st_mode & 07777) != 0700) return "is open to others (mode " + Octal(st.st_mode) + ", not 0700)";
  return "";
}

std::string FallbackFolder() { return "/tmp/tavrel-" + std::to_string(getuid()); }

Choice Choose(const char* runtime, const std::string& fallback) {
  Choice choice;
  if (runtime && runtime[0] != '\0') {
    choice.whyPassed = WhyNotPrivate(runtime, true);
    if (choice.whyPassed.empty()) {
      choice.folder = runtime;
      return choice;
    }
    choice.passedOver = runtime;
  }
  // Made private from the start; what is there already is looked at as it
  // is, without following a link another user may have put in its place.
  if (mkdir(fallback.c_str(), 0700) != 0 && errno != EEXIST) {
    choice.refused = std::string("cannot be made (") + std::strerror(errno) + ")";
    return choice;
  }
  choice.refused = WhyNotPrivate(fallback, false);
  if (choice.refused.empty()) choice.folder = fallback;
  return choice;
}

Choice Choose() { return Choose(std::getenv("XDG_RUNTIME_DIR"), FallbackFolder()); }

std::string ServingRuntimeFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  return runtime && runtime[0] != '\0' && WhyNotPrivate(runtime, true).empty() ? runtime : "";
}

std::string PassedOverLine(const Choice& choice) {
  if (choice.passedOver.empty()) return "";
  return "The runtime folder \"" + choice.passedOver + "\" (XDG_RUNTIME_DIR) is not used: it " + choice.whyPassed +
         (choice.folder.empty() ? "" : "; \"" + choice.folder + "\" is used instead");
}

}  // namespace runtimefolder
