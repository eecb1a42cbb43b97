// What the soft-proof imports read of a file's header, kept while the file
// stays the same file: the add's looks (its acceptance test and its checks),
// the list's details line under the pointer and the choice of a row read a
// file once between them.
// A file is the same while its path, device, inode, size, modification and
// status-change times (to the nanosecond) stay; a file written again is read
// again, and so is one whose decoder's header tells another size than the
// answer kept. The answers kept are bounded in number and in the bytes of the
// profiles they carry; the oldest used goes first.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "fw/files.h"
#include "image/decoder_process.h"
#include "image/tiff_probe.h"

namespace softproof {

// A decoder's size look: width, height and the kind's extra (a JPEG's
// colour space); `read` false when the decoder refused the file.
struct LookAnswer {
  bool read = false;
  int64_t width = 0, height = 0, extra = 0;
};

// The look at `file` by the decoder of `kind`, through `look` unless an
// answer for the same file is kept. `look` gives false when it has no
// answer to keep (the look was ended, or no decoder started): nothing is
// kept then, and the call gives an unread answer.
LookAnswer CachedLook(const fw::FolderItem& file, image::PictureKind kind,
                      const std::function<bool(LookAnswer&)>& look);

// The TIFF probe's reading of the file's first directory, kept likewise.
image::TiffInfo CachedTiffProbe(const fw::FolderItem& file);

// A decoder's header of the file told width × height: when an answer kept
// for the file (its look by that kind's decoder, or the TIFF probe's) says
// another size, the file changed without new times (written through a
// shared map), and every answer kept for it is dropped; true then.
bool DropAnswersOfOtherSize(const fw::FolderItem& file, image::PictureKind kind, int64_t width, int64_t height);

// Tests: the header reads the answers kept here saved nothing of (looks
// and probes made), and forgetting every answer.
int64_t HeaderReadsForTesting();
void ForgetHeadersForTesting();

}  // namespace softproof
