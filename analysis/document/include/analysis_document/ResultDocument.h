// The result document of an analysis run: root "PXR" with "Version" "2",
// "DisplayName" and one section per completed test, in run order. Every
// value is an element holding one text node (no attributes), written through
// ShareInfo::AddTextElement, numbers in the "." forms of Utils (XYZ2Str,
// Lab2Str, RGB2Str, DeltaE2Str). The section writers append to the root and
// yield to the event loop after each repeated child, so a long section keeps
// the window responsive. Reading: the root is the document's first child
// whatever its name, and its "Version" (missing: "1") selects the reader.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "colour/types.h"
#include "fw/xml.h"

namespace ResultDocument {

// The version written.
inline constexpr const char* kVersion = "2";

// A new document holding the root, "Version" and "DisplayName".
std::shared_ptr<fw::XmlDocument> New(const std::string& displayName);

// The gamut section (named by the text kXMLGamutElementName): black, white,
// red, green and blue, in that order.
void AddGamut(fw::XmlDocument& doc, const XYZColor& black, const XYZColor& red, const XYZColor& green,
              const XYZColor& blue, const XYZColor& white);
// "uniformity": four "bright", grey level k = 3 down to 0, each a title and
// the nine cells' "lum".
using UniformityLevels = std::array<std::array<XYZColor, 9>, 4>;
void AddUniformity(fw::XmlDocument& doc, const UniformityLevels& levels);
// "Uniformity for Brightness" and the grey level's percentage ("#0"): 100,
// 83, 67 and 50 for k = 3 ... 0.
std::string UniformityTitle(int k);
// "tone": one "set" per measured setting, its title (titles[i], empty when
// missing) and one "lum" per grey step.
void AddTone(fw::XmlDocument& doc, const std::vector<std::string>& titles,
             const std::vector<std::vector<XYZColor>>& sets);
// "contrast": one "meas" (black, white) per index of `black`; a white that
// is missing for an index is left out.
void AddContrast(fw::XmlDocument& doc, const std::vector<XYZColor>& black, const std::vector<XYZColor>& white);
// "osd": one "meas" (title, black, white) per preset name; "<osd/>" when
// there is none. A reading missing for a name is left out.
void AddOSD(fw::XmlDocument& doc, const std::vector<std::string>& names, const std::vector<XYZColor>& black,
            const std::vector<XYZColor>& white);

struct AccuracySample {
  std::string name;
  Types::LabColor reference, measured;
  double deltaE = 0;
  std::uint32_t rgb = 0;  // 0x00RRGGBB
};
// "coloraccuracy": "min" (from 999999), "max" (from -1) and "avg" of the
// samples' ΔE, then one "sample" each (name, oLab, mLab, deltaE, mRGB).
// Without samples the three aggregates are written as 0.
void AddColorAccuracy(fw::XmlDocument& doc, const std::vector<AccuracySample>& samples);

// The root: the document's first child, whatever its name (null when none).
fw::XmlNode Root(const fw::XmlDocument& doc);
// The text of the root's "Version"; "1" when it has none.
std::string VersionText(const fw::XmlDocument& doc);
// 2 when the version text reads as the number 2, else 1.
int Version(const fw::XmlDocument& doc);
// Whether the root holds a test's section (an element other than
// "Version" and "DisplayName"): a test of the run has completed.
bool HasTestSection(const fw::XmlDocument& doc);

}  // namespace ResultDocument
