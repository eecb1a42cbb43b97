// Writes files for the system decoders' tests: a HEIC photograph encoded
// with libheif's HEVC encoder, and a minimal uncompressed DNG of a flat
// sensor image whose camera space is linear sRGB.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace image_testing {

// False when no HEVC encoder is at hand or the file cannot be written.
bool WriteHeic(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb);

// A DNG of width × height sensor sites (an RGGB pattern, 16 bits) whose top
// half holds linear light `top` and bottom half `bottom` (0 to 1) in every
// channel, white level 65535, neutral white balance.
bool WriteDng(const std::string& path, int width, int height, double top, double bottom);

}  // namespace image_testing
