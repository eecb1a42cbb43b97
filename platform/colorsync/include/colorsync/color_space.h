// The colour space of a display as a window paints in it: the RGB space an
// ICC profile describes, held as the profile's bytes after Little CMS has
// opened them, with the profile's name. It also serves as the opened-profile
// handle of callers that only want a profile's name from its bytes.
//
// Nothing here converts colours: a window's pixels reach the display as they
// are, and the object tells which space those components are in.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "colorsync/icc.h"

namespace colorsync {

// The colour-management library the spaces are opened with and its version
// ("lcms2 2.14"), as an about window lists it.
std::string ColorManagementVersion();

class ColorSpace {
 public:
  // Nil: no colour space.
  ColorSpace() = default;

  // sRGB (IEC 61966-2.1) as Little CMS builds it: the space of a screen
  // whose display has no usable profile.
  static ColorSpace SRGB();

  // Opens profile bytes: they must parse as ICC, open in Little CMS with
  // every standard tag readable, and describe RGB data. On failure *out is
  // unchanged and the status says why (kBadTag for what Little CMS refuses).
  static Status FromICCData(const std::vector<uint8_t>& bytes, ColorSpace* out);
  // Reads a display profile file of at most 64 MB (the container's limit)
  // and opens it as FromICCData does; kIOError when it cannot be read or is
  // larger, kNotDisplayProfile when its class is not 'mntr'.
  static Status FromDisplayProfileFile(const std::string& path, ColorSpace* out);

  bool IsNil() const { return !d_; }
  explicit operator bool() const { return static_cast<bool>(d_); }

  // The profile's bytes; empty for nil.
  const std::vector<uint8_t>& ICCData() const;
  // The profile's description (the English entry when it has several);
  // empty when it has none, and for nil.
  const std::string& Name() const;
  // Components of a colour in this space: 3, or 0 for nil.
  int NumberOfComponents() const { return d_ ? 3 : 0; }

  // Two colour spaces are equal when their profile bytes are.
  friend bool operator==(const ColorSpace& a, const ColorSpace& b) { return a.ICCData() == b.ICCData(); }

 private:
  struct Data {
    std::vector<uint8_t> bytes;
    std::string name;
  };
  std::shared_ptr<const Data> d_;
};

}  // namespace colorsync
