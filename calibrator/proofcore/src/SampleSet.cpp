/*
 * Supplies the table of sample picture names, addressed by position, and works out from a
 * picture's path the path of its dark counterpart. The two functions share no state. The second
 * works on the text alone and does not look at the disk, so a path it returns does not mean that
 * the file exists.
 */
#include "proofcore/SampleSet.h"

#include <cctype>
#include <string_view>

namespace proofcore {

// The position carries meaning: 0 is the whole matrix, 1 to 4 the quadrants, then 4 × q + i for
// the parts, so q3i2 is 14. Reordering the list would make the matrix navigation land on other
// pictures.
const std::array<const char*, kSampleCount>& SampleFileNames() {
  static const std::array<const char*, kSampleCount> names = {"Matrix(All).jpg",
                                                              "SaturatedColors(q1).jpg",
                                                              "Skintones(q2).jpg",
                                                              "Landscapes&Gradients(q3).jpg",
                                                              "Black&White(q4).jpg",
                                                              "Colors(q1i1).jpg",
                                                              "Pottery(q1i2).jpg",
                                                              "NightShot(q1i3).jpg",
                                                              "Fabric(q1i4).jpg",
                                                              "PortraitColor(q2i1).jpg",
                                                              "GirlWithOrchids(q2i2).jpg",
                                                              "Cuba(q2i3).jpg",
                                                              "Reflections(q2i4).jpg",
                                                              "StoneUrn(q3i1).jpg",
                                                              "AdobeChurch(q3i2).jpg",
                                                              "Sunrise(q3i3).jpg",
                                                              "Landscape(q3i4).jpg",
                                                              "B&Wportrait(q4i1).jpg",
                                                              "Infinity(q4i2).jpg",
                                                              "ScooterB&W(q4i3).jpg",
                                                              "B&WTestImage(q4i4).jpg",
                                                              "Yellow.jpg",
                                                              "Purple.jpg",
                                                              "Cyan.jpg",
                                                              "GrayRamp.jpg"};
  return names;
}

std::string DarkTwinPath(const std::string& path) {
  static constexpr std::string_view kJpg = ".jpg";
  const size_t slash = path.find_last_of('/');
  const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  // Counts from the start of the name, so "/d/x.jpg/" has a name of length 0 and yields "". It
  // also keeps the next subtraction from wrapping below zero.
  if (path.size() - nameStart < kJpg.size()) return "";
  const size_t at = path.size() - kJpg.size();
  // The cast matters because tolower is undefined for negative values, which bytes above 127 can
  // be where char is signed.
  for (size_t i = 0; i < kJpg.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(path[at + i])) != kJpg[i]) return "";
  // The new ending is lower case whatever the old one was: Yellow.JPG gives Yellow_dark.jpg.
  return path.substr(0, at) + "_dark.jpg";
}

}  // namespace proofcore
