// The large-image buffers every soft-proof import fills, and the row
// converters that turn grey, CMYK and YCCK scan lines into the buffer's
// three-byte RGB rows. The application object's members of the same names
// forward here.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "fw/files.h"
#include "image/large_picture.h"

namespace softproof {

// A reference to a large-image buffer; empty when no buffer could be made.
using PictureMBS = std::shared_ptr<image::LargePicture>;

// An in-memory buffer of width × height when it fits, else an empty
// reference. `format` is accepted and unused: every buffer holds 3-byte RGB.
// A size the dimension check refuses gives an empty reference; an exception
// of the allocation passes to the caller and leaves the reference as it was.
void OpenAllocatePictureMBS(int64_t width, int64_t height, int64_t format, PictureMBS& picture);
// An in-memory buffer when it fits and `testVMAlways` is False, else one
// backed by `backingFile` (an empty item: an unnamed temporary file) in
// blocks of 100 MiB. A size the dimension check refuses gives an empty
// reference and touches no file.
void OpenAllocatePictureMBS(int64_t width, int64_t height, int64_t format, PictureMBS& picture,
                            const fw::FolderItem& backingFile, bool testVMAlways);

// Closes the buffer at once and empties the reference.
void FreePictureMBS(PictureMBS& picture);
// Empties the reference; the buffer goes when its last reference does. The
// backing file is neither read nor changed.
void FreePictureMBS(PictureMBS& picture, const fw::FolderItem& backingFile);

// Removes a backing file no picture uses any more without making anyone
// wait for it: freeing gigabytes of rows takes the file system seconds. The
// file is renamed out of the way at once (its name is free for the next
// picture), then cut down from its end and removed by a process of its own,
// which outlives the program when it ends first. Nothing when the file does
// not exist.
void DiscardBackingFile(const fw::FolderItem& file);
// Discards what earlier discards of backing files named `name` in `folder`
// left (a machine that stopped before they ended).
void DiscardLeftoverBackingFiles(const fw::FolderItem& folder, const std::string& name);
// The process that frees a discarded file first waits until `fd` can be
// read (a byte or its end); -1, the default: it does not wait.
void SetDiscardGateForTesting(int fd);

// count CMYK pixels (4 bytes) to RGB (3 bytes): R = (255 − C)(255 − K)/255,
// rounded, likewise G from M and B from Y. With `inverted` (files with the
// Adobe marker store 255 − ink) each byte is inverted first.
void ConvertCMYKPixelsToRGBPixels(const uint8_t* source, uint8_t* destination, int64_t count,
                                  bool inverted = false);
// count YCCK pixels (4 bytes) to RGB by the JFIF YCbCr conversion of the
// first three bytes, rounded and clamped; K is not read.
void ConvertYCCKPixelsToRGBPixels(const uint8_t* source, uint8_t* destination, int64_t count);
// count grey bytes to RGB pixels of that grey.
void ExpandGrayPixelsToRGBPixels(const uint8_t* source, uint8_t* destination, int64_t count);

}  // namespace softproof
