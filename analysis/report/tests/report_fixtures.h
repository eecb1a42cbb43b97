// Result documents of the current layout for the report's tests and its
// benchmark: readings as the tests write them.
#pragma once

#include <cmath>
#include <string>

#include "fw/format.h"

namespace report_fixtures {

// "X;Y;Z" of chromaticity (x, y) at luminance Y.
inline std::string XYZ(double x, double y, double Y) {
  // Tristimulus values from xyY: X = x / y * Y and Z = (1 - x - y) / y * Y, so y must not be 0.
  // For (0.3127, 0.329) at Y = 100 this gives about 95.05;100;108.91.
  return fw::DoubleToText(x / y * Y) + ";" + fw::DoubleToText(Y) + ";" + fw::DoubleToText((1 - x - y) / y * Y);
}

// The inner text goes in as it is, without escaping, which is what lets calls nest; plain text
// passed here must hold no markup characters.
inline std::string Element(const std::string& name, const std::string& inner) { return "<" + name + ">" + inner + "</" + name + ">"; }

// Nine steps from 0.2 to 120 along a power curve. With gamma 2.2 step 4 is 0.2 + 119.8 * 0.5^2.2,
// about 26.27.
inline std::string ToneSet(const std::string& title, double gamma) {
  std::string lums = Element("title", title);
  for (int i = 0; i <= 8; ++i) lums += Element("lum", XYZ(0.3127, 0.329, 0.2 + 119.8 * std::pow(i / 8.0, gamma)));
  return Element("set", lums);
}

// Nine points at luminance 100 but the first, which has `dim`; the fifth alone has its x raised by
// 0.001, as the comparison counts as 1 there.
inline std::string Bright(const std::string& title, double dim) {
  std::string lums = Element("title", title);
  for (int i = 0; i < 9; ++i) lums += Element("lum", XYZ(0.3127 + 0.001 * (i == 4), 0.329, i == 0 ? dim : 100));
  return Element("bright", lums);
}

// Black has a slightly different x than white, so the two differ in chromaticity as well as in
// luminance.
inline std::string Measure(double black, double white) {
  return Element("meas", Element("black", XYZ(0.313, 0.329, black)) + Element("white", XYZ(0.3127, 0.329, white)));
}

// A full document of the current layout, its tests out of the report's order.
inline std::string FullV2() {
  // The entries are uneven on purpose of coverage: "avg" has a decimal comma, the sample "Skin"
  // lacks the Lab and RGB values of "Red", and the second "osd" measurement has no title.
  return "<PXR>" + Element("Version", "2") + Element("DisplayName", "Studio Left") +
         Element("coloraccuracy", Element("min", "1.2") + Element("max", "4.5") + Element("avg", "2,5") +
                                      Element("sample", Element("name", "Red") + Element("oLab", "53;80;67") +
                                                            Element("mLab", "53;79;66") + Element("deltaE", "1.5") +
                                                            Element("mRGB", "224;32;16")) +
                                      Element("sample", Element("name", "Skin") + Element("deltaE", "4.5"))) +
         Element("uniformity", Bright("Uniformity for Brightness 100%", 84) + Bright("Uniformity for Brightness 50%", 90)) +
         Element("tone", ToneSet("Set A", 2.2) + ToneSet("Set B", 2.4)) +
         Element("osd", Element("meas", Element("title", "Standard") + Element("black", XYZ(0.313, 0.329, 0.2)) +
                                            Element("white", XYZ(0.3127, 0.329, 240))) +
                            Element("meas", Element("black", XYZ(0.313, 0.329, 0.1)) +
                                                Element("white", XYZ(0.3127, 0.329, 120)))) +
         Element("contrast", Measure(0.1, 60) + Measure(0.15, 120) + Measure(0.2, 180)) +
         Element("gamut", Element("black", XYZ(0.31, 0.33, 0.2)) + Element("white", XYZ(0.3127, 0.329, 187)) +
                              Element("red", XYZ(0.675, 0.318, 45)) + Element("green", XYZ(0.27, 0.675, 130)) +
                              Element("blue", XYZ(0.152, 0.062, 12))) +
         "</PXR>";
}

}  // namespace report_fixtures
