// PNG and TIFF import for soft proofing, through the framework's image
// image library's row decoder (PNG) and band decoder (TIFF): the header's
// size, and the import row by row (PNG) or band by band (TIFF) into a
// large-image buffer, with the profile the file carries
// and the soft-proof window's progress. The application object's members of
// the same names forward here.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "fw/files.h"
#include "image/png_decoder.h"
#include "image/tiff_decoder.h"
#include "image/tiff_probe.h"
#include "softproof/ImportProgress.h"
#include "softproof/PictureBuffers.h"

namespace softproof {

// The reader a caller makes for each PNG and hands to OpenPNG.
using PNGReaderMBS = std::shared_ptr<image::PngDecoder>;

// An open TIFF: the file and what its first directory says (its pixels are
// read by the decoder's process).
struct TiffReader {
  std::string path;
  image::TiffInfo info;
  // The decode found the directory read before changed (kStale): it is
  // read again, and decoded once more, before anything is refused.
  bool stale = false;
};
using TiffPictureMBS = std::shared_ptr<TiffReader>;

// Width and height from the header; False (0, 0) when the file is missing
// or no PNG.
bool GetPNGInfo(const fw::FolderItem& file, int64_t& width, int64_t& height);
// False when the file is missing; else OpenPNGHuge.
bool OpenPNG(const fw::FolderItem& file, PNGReaderMBS& reader, PictureMBS& picture, const fw::FolderItem& backingFile,
             std::string& profileData, int64_t useCode, bool& progressShown, const ImportHost& host);
// Reads the PNG row by row into a new buffer (16-bit samples as 8-bit,
// alpha dropped); the first tenth of the rows is decoded before the buffer
// is asked for, and an interlaced file's passes are merged into the
// buffer's rows. The profile data becomes the file's iCCP profile, empty
// when it has none. "Error: allocating and opening a PNG." for an image too
// large, image data too short for the declared pixels or ending in the
// first tenth, or a buffer that cannot be made; a later row the reader
// cannot deliver gives False without a word, the buffer released.
bool OpenPNGHuge(PNGReaderMBS& reader, const fw::FolderItem& file, PictureMBS& picture,
                 const fw::FolderItem& backingFile, std::string& profileData, int64_t useCode, bool& progressShown,
                 const ImportHost& host);

// Width, height, whether a pixel has four samples, and the photometric
// interpretation (−1 when the tag is missing); False (0, 0, False, −1)
// when the file is missing or no TIFF.
bool GetTIFFInfo(const fw::FolderItem& file, int64_t& width, int64_t& height, bool& fourSamples);
bool GetTIFFInfo(const fw::FolderItem& file, int64_t& width, int64_t& height, bool& fourSamples,
                 int64_t& photometric);
// Opens the TIFF into `reader` (replacing what it held), refuses bit depths
// other than 8 or less and 16 with "Error: unsupported bit depth.", and a
// directory whose strips or tiles lie past the end of the file or cannot
// hold the image (image::TiffInfo::dataFits), or whose size the decoder
// reads otherwise, with "Error: reading a TIFF image in bands." before any
// buffer is asked for; imports it with OpenTIFFHuge and hands back its ICC
// profile (empty when none; untouched when the import fails). A file whose
// directory changed since it was read (the decoder reads another size than
// the one kept) is read and imported once more before it is refused.
bool OpenTIFF(const fw::FolderItem& file, TiffPictureMBS& reader, PictureMBS& picture,
              const fw::FolderItem& backingFile, std::string& profileData, int64_t useCode, bool& progressShown,
              const ImportHost& host);
// Reads the open TIFF in ten bands of height div 10 rows and a rest (the
// whole image as one band under ten rows) into a new buffer, top row first;
// the buffer is asked for once the first band has decoded, so that data
// ending before its declared rows never gets one. "Error: reading a TIFF
// image in bands." when reading cannot start or a band fails (the buffer
// released, a bar shown taken down); "Error:
// allocating and opening a large TIFF." for an image too large or a buffer
// that cannot be made.
bool OpenTIFFHuge(TiffPictureMBS& reader, PictureMBS& picture, const fw::FolderItem& backingFile, int64_t useCode,
                  bool& progressShown, const ImportHost& host);
// The same; with `mayLookAgain`, a directory that changed since it was read
// is no refusal yet: reader->stale tells it, and nothing is told.
bool OpenTIFFHuge(TiffPictureMBS& reader, PictureMBS& picture, const fw::FolderItem& backingFile, int64_t useCode,
                  bool& progressShown, const ImportHost& host, bool mayLookAgain);

}  // namespace softproof
