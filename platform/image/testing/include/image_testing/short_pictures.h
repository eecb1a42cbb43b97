// Picture files of a few hundred bytes whose headers declare 20,000 × 20,000
// pixels (WebP, whose codec stops at 16,383, 16,000 × 16,000) while their
// data ends after the first rows: one TIFF for each compression scheme the
// TIFF import takes, written through libtiff as a real encoder writes them,
// and an arithmetic-coded JPEG. The data of each is a sound start of its
// scheme's stream, so that only its end tells it from a real picture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace image_testing {

struct ShortPicture {
  std::string name;  // the scheme, for messages
  std::string path;  // the file written, ".tif" or ".jpg"
};

// Writes the files into `folder`; an empty list when one could not be made.
std::vector<ShortPicture> WriteShortPictures(const std::string& folder);

// A TIFF of `width` × `height` flat 8-bit grey (1-bit white for the CCITT
// schemes and JBIG) in one strip of `compression`, written through libtiff.
bool WriteTiffThroughLibtiff(const std::string& path, int width, int height, int compression);

}  // namespace image_testing
