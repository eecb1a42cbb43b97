// The runtime folders a test hands a program, and a /tmp of the program's
// own in which the fallback folder /tmp/tavrel-<uid> is whatever the test
// makes it, without touching the machine's. Header only, for the tests of
// every program.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace test_world {

// The fallback folder as a program under PrivateTmp sees it.
inline constexpr const char* kPrivateTmpFallback = "/tmp/tavrel-0";

// Runs a program with a /tmp of its own (a mount namespace, and for an
// ordinary user a user namespace in which the user is the superuser, whose
// uid the program then sees as its own and as the owner of the user's
// files: its fallback is /tmp/tavrel-0 either way): what lies
// in the real /tmp is bound back in, all but this user's fallback folder,
// which `setup` (a shell command) makes as the row wants it. The fallback
// of the machine's /tmp is never touched.
inline std::vector<std::string> PrivateTmp(const std::string& setup) {
  static const std::string script = R"sh(set -e
exec 9</tmp
mount -t tmpfs tmp /tmp
chmod 1777 /tmp
cd /proc/self/fd/9
fallback="tavrel-$(id -u)"
bind() {
  if [ -L "$1" ]; then cp -P "$1" /tmp/
  elif [ -d "$1" ]; then mkdir "/tmp/$1" && mount --no-canonicalize --bind "$1" "/tmp/$1"
  elif [ -f "$1" ]; then : >"/tmp/$1" && mount --no-canonicalize --bind "$1" "/tmp/$1"
  fi
}
for e in * .[!.]*; do
  [ "$e" != "$fallback" ] || continue
  # Other programs' files come and go meanwhile: one gone is passed over.
  bind "$e" 2>/dev/null || ! [ -e "$e" ]
done
cd /
exec 9<&-
eval "$1"
shift
exec "$@")sh";
  std::vector<std::string> prefix{"/usr/bin/unshare"};
  if (getuid() != 0) prefix.push_back("--map-root-user");
  prefix.insert(prefix.end(), {"--mount", "--propagation", "private", "/bin/sh", "-c", script, "sh", setup});
  return prefix;
}

// Whether PrivateTmp can be had on this machine.
inline bool PrivateTmpWorks() {
  std::vector<std::string> args = PrivateTmp("test ! -e /tmp/tavrel-$(id -u)");
  args.push_back("/bin/true");
  std::string command;
  for (const std::string& a : args) command += "'" + std::regex_replace(a, std::regex("'"), "'\\''") + "' ";
  return std::system((command + ">/dev/null 2>&1").c_str()) == 0;
}

// One row of the tables of runtime and fallback folders: what lies at the
// folder's path, made by a shell command at "$F".
struct FolderRow {
  const char* what;
  std::string make;   // shell: makes the folder at "$F" (and anything it leads to)
  bool otherUser;     // chown to another user: the superuser only
  bool serves;
  const char* why;    // what the helper says the folder is, when it does not serve
};

inline std::vector<FolderRow> FolderRows() {
  return {
      {"a private folder of ours", "mkdir -m 0700 \"$F\"", false, true, ""},
      {"a link to a private folder of ours", "mkdir -m 0700 \"$F.own\" && ln -s \"$F.own\" \"$F\"", false, true, ""},
      {"a folder open to everyone", "mkdir -m 0777 \"$F\"", false, false, "is open to others (mode 0777, not 0700)"},
      {"a folder others may read", "mkdir -m 0755 \"$F\"", false, false, "is open to others (mode 0755, not 0700)"},
      {"a folder the group may write", "mkdir -m 0770 \"$F\"", false, false, "is open to others (mode 0770, not 0700)"},
      {"another user's folder", "mkdir -m 0700 \"$F\" && chown 65534:65534 \"$F\"", true, false,
       "is held by another user (uid 65534)"},
      {"a link to another user's folder",
       "mkdir -m 0700 \"$F.theirs\" && chown 65534:65534 \"$F.theirs\" && ln -s \"$F.theirs\" \"$F\" && chown -h "
       "65534:65534 \"$F\"",
       true, false, "is held by another user (uid 65534)"},
      {"a file", ": >\"$F\"", false, false, "is a file, not a folder"},
      {"a FIFO", "mkfifo \"$F\"", false, false, "is a FIFO, not a folder"},
  };
}

// The rows this run can make: another user's folders only as the superuser
// (each row left out is said on standard output).
inline std::vector<FolderRow> FolderRowsToTry() {
  std::vector<FolderRow> rows;
  for (FolderRow& row : FolderRows()) {
    if (row.otherUser && getuid() != 0) {
      std::printf("skipped: %s needs the superuser to give it to another user\n", row.what);
      continue;
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

// What `program` says when it refuses its fallback folder, which `why`.
inline std::string FallbackRefusal(const std::string& program, const std::string& fallback, const std::string& why) {
  return program + " cannot start because \"" + fallback + "\" " + why + ". " + program +
         " keeps its lock files in that folder when XDG_RUNTIME_DIR names no private folder of yours, and there "
         "another user could reach or take them. Please remove \"" + fallback +
         "\", or set XDG_RUNTIME_DIR to a private folder of your own (mode 0700), then start " + program + " again.";
}

// The lines of a program's standard error that tell it passed a runtime
// folder over.
inline std::vector<std::string> PassedOverLines(const std::string& errors) {
  std::vector<std::string> told;
  std::istringstream lines(errors);
  for (std::string line; std::getline(lines, line);)
    if (line.starts_with("The runtime folder")) told.push_back(line);
  return told;
}

// What a program tells with `row` made at `runtime` as XDG_RUNTIME_DIR:
// nothing when the row serves, else the one line that names it and the
// fallback used instead.
inline std::vector<std::string> PassedOverLinesFor(const FolderRow& row, const std::string& runtime,
                                                   const std::string& fallback) {
  if (row.serves) return {};
  return {"The runtime folder \"" + runtime + "\" (XDG_RUNTIME_DIR) is not used: it " + row.why + "; \"" + fallback +
          "\" is used instead"};
}

// `text` as a JSON string's body writes it.
inline std::string InJson(const std::string& text) { return std::regex_replace(text, std::regex("\""), "\\\""); }

}  // namespace test_world
