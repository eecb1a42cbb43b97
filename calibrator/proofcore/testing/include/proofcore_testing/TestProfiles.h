// Profiles built for tests with Little CMS, as ICC bytes: RGB display
// profiles of given primaries, a small LUT-based CMYK printer profile of a
// narrow gamut, and display profiles carrying the tags the profile tests
// look at.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace proofcore_testing {

struct Chromaticity {
  double x, y;
};

// An RGB profile of class `deviceClass` (default 'mntr') with these
// primaries, white point and pure gamma, and `description`.
std::string RgbProfile(const std::string& description, Chromaticity white, Chromaticity red, Chromaticity green,
                       Chromaticity blue, double gamma, uint32_t deviceClass = 0x6D6E7472);

// A display profile of a wide gamut (wider than Adobe RGB in green and red).
std::string WideGamutDisplayProfile();
// A display profile of the sRGB primaries and gamma 2.2.
std::string SRGBLikeDisplayProfile(const std::string& description = "Test sRGB display");

// An output ('prtr') CMYK profile over Lab whose gamut is about 70% of
// sRGB's around its grey axis: saturated primaries fall outside.
std::string CmykPrinterProfile(const std::string& description = "Test CMYK printer");

// A profile's bytes with its description replaced (by a text, or by the
// tag's raw bytes as given), its class set, and tags added: the copyright
// text (when not empty) and raw private tags of the given signatures (four
// bytes of type and four of padding each).
struct ExtraTags {
  std::string description;
  std::vector<uint8_t> rawDescription;
  uint32_t deviceClass = 0x6D6E7472;  // 'mntr'
  std::string copyright;
  std::vector<uint32_t> rawTags;

  ExtraTags& Description(std::string text) {
    description = std::move(text);
    return *this;
  }
  ExtraTags& RawDescription(std::vector<uint8_t> bytes) {
    rawDescription = std::move(bytes);
    return *this;
  }
  ExtraTags& Class(uint32_t signature) {
    deviceClass = signature;
    return *this;
  }
  ExtraTags& Copyright(std::string text) {
    copyright = std::move(text);
    return *this;
  }
  ExtraTags& Raw(std::vector<uint32_t> signatures) {
    rawTags = std::move(signatures);
    return *this;
  }
};
std::string WithTags(const std::string& profile, const ExtraTags& extra);

// Writes bytes to a file; false when it cannot.
bool WriteBytes(const std::string& path, const std::string& bytes);

}  // namespace proofcore_testing
