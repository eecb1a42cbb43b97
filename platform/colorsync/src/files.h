// File helpers shared by the profile container and the device-profile store.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace colorsync::detail {

// The largest profile file read: no display profile comes near it, and a
// larger file is refused before memory is spent on it.
constexpr size_t kMaxProfileFileSize = 64u << 20;

// Reads a whole regular file of at most maxSize bytes. False when it cannot be
// opened, is not a regular file, or is larger.
bool ReadWholeFile(const std::string& path, size_t maxSize, std::vector<uint8_t>* out);

// Writes the bytes to a temporary file in the path's folder (a hidden name
// that readers ignore), flushes it to disk, renames it over the path and
// flushes the folder. The old file stays whole when anything fails.
// Temporaries of this file that a killed writer left behind (this name's
// pattern, untouched for over a minute) are removed first.
bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes);

// Test seam: called after the temporary file has been written and before it
// is renamed; a test's hook may end the process there to model a crash.
extern void (*gBeforeRenameHook)();

// Creates the folder and its missing parents (mode 0700 for new ones when
// privateMode is set, else 0755).
bool MakeFolders(const std::string& path, bool privateMode);

}  // namespace colorsync::detail
