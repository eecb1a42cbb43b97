// File helpers shared by the profile container and the device-profile store.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace colorsync::detail {

// The largest profile file read: no display profile comes near it, and a
// larger file is refused before memory is spent on it.
constexpr size_t kMaxProfileFileSize = 64u << 20;

// The bounds of a walk of one profile folder: the entries looked at (files
// and folders, at every depth) and the profiles listed. No profile folder of
// a real system holds a tenth of either; a folder filled past them (by a
// program run wild) is listed in part, at once, instead of holding the
// window that asked. Tests lower them.
struct WalkLimits {
  size_t entries = 50000;
  size_t profiles = 5000;
};
extern WalkLimits gWalkLimits;

// Reads a whole regular file of at most maxSize bytes. False when it cannot be
// opened, is not a regular file, or is larger.
bool ReadWholeFile(const std::string& path, size_t maxSize, std::vector<uint8_t>* out);

// A regular file of at most a given size, open for reading parts of it: a
// reader that looks at a few places of a file sees one file, whatever
// replaces it meanwhile.
class FilePart {
 public:
  FilePart() = default;
  FilePart(const FilePart&) = delete;
  FilePart& operator=(const FilePart&) = delete;
  ~FilePart();
  // False as ReadWholeFile.
  bool Open(const std::string& path, size_t maxSize);
  uint64_t Size() const { return size_; }
  // Up to `count` bytes at `offset`, fewer where the file ends; false on a
  // read error.
  bool Read(uint64_t offset, size_t count, std::vector<uint8_t>* out) const;

 private:
  int fd_ = -1;
  uint64_t size_ = 0;
};

// The first min(headBytes, size) bytes of a regular file of at most maxSize
// bytes, and its size, from one open. A file that shrinks while it is read
// counts as the bytes it had. False as ReadWholeFile.
bool ReadFileHead(const std::string& path, size_t headBytes, size_t maxSize, std::vector<uint8_t>* head,
                  uint64_t* size);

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
