// The tuning values tag 'MV01' of a display's profile: an ICC textType tag
// whose text is one line of XML,
//   <?xml version="1.0" encoding="UTF-8"?><TavrelTune><Bright>100</Bright>…<BlueAdjust>1</BlueAdjust></TavrelTune>
// the four slider positions as integers, then the five adjustments as
// shortest round-trip decimals, "." in every locale.
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "fw/exceptions.h"
#include "fw/format.h"
#include "fw/xml.h"
#include "globals/PluginClasses.h"
#include "icc/ICCSupport.h"
#include "tune/TavrelTune.h"

namespace {

using ICCSupport::OSType;

constexpr OSType kMV01 = colorsync::MakeSignature("MV01");

void CheckSizes(size_t sliders, size_t adjustments) {
  if (sliders < 4 || adjustments < 5) {
    throw fw::OutOfBoundsException("TavrelTune: 4 slider positions and 5 adjustments are needed (" +
                                   std::to_string(sliders) + ", " + std::to_string(adjustments) + ")");
  }
}

// A number cut toward zero, kept inside the 64-bit range (not a number: 0).
int64_t SliderPosition(double value) {
  if (!(value == value)) return 0;
  value = std::trunc(value);
  if (value <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
  if (value >= 9223372036854775808.0) return std::numeric_limits<int64_t>::max();
  return static_cast<int64_t>(value);
}

}  // namespace

TavrelTune::TavrelTune()
    : mEntryCount(256),
      mAdjustmentName{"BrightnessAdjust", "GammaAdjust", "RedAdjust", "GreenAdjust", "BlueAdjust"},
      mSliderName{"Bright", "Gamma", "Red", "Green"} {}

TavrelTune::~TavrelTune() = default;

std::vector<uint8_t> TavrelTune::TuneValuesTag(const std::vector<int64_t>& sliders,
                                               const std::vector<double>& adjustments) const {
  CheckSizes(sliders.size(), adjustments.size());
  fw::XmlDocument doc;
  fw::XmlNode root = doc.AppendChild(doc.CreateElement("TavrelTune"));
  for (size_t i = 0; i < mSliderName.size(); ++i)
    root.AppendChild(doc.CreateElement(mSliderName[i])).AppendChild(doc.CreateTextNode(std::to_string(sliders[i])));
  for (size_t i = 0; i < mAdjustmentName.size(); ++i) {
    root.AppendChild(doc.CreateElement(mAdjustmentName[i]))
        .AppendChild(doc.CreateTextNode(fw::DoubleToText(adjustments[i])));
  }
  return ICCSupport::MakeTextTypeTag(doc.ToString());
}

int64_t TavrelTune::TuneValuesSave(const plugins::Lumtra& display, const std::vector<int64_t>& sliders,
                                   const std::vector<double>& adjustments) {
  const std::vector<uint8_t> tag = TuneValuesTag(sliders, adjustments);
  ICCSupport::OpenedProfile profile;
  if (int64_t s = profile.OpenMonitor(display.GetMonitorHandle())) return s;
  if (int64_t s = ICCSupport::ICC_SetTagData(profile.get(), kMV01, static_cast<uint32_t>(tag.size()), tag.data()))
    return s;
  return ICCSupport::ICC_UpdateProfile(profile.get());
}

void TavrelTune::TuneValuesLoad(const plugins::Lumtra& display, std::vector<int64_t>& sliders,
                                std::vector<double>& adjustments) {
  CheckSizes(sliders.size(), adjustments.size());
  std::map<std::string, std::string> dict;
  {
    ICCSupport::OpenedProfile profile;
    if (profile.OpenMonitor(display.GetMonitorHandle()) != 0) return;
    std::vector<uint8_t> tag;
    std::string text;
    if (!ICCSupport::ReadTag(profile.get(), kMV01, tag, nullptr) || !ICCSupport::PrivateTextTagText(tag, text)) return;
    try {
      fw::XmlDocument doc = fw::XmlDocument::Parse(text);
      if (doc.DocumentElement().IsNull()) return;
      ICCSupport::ParseXmlToDict(dict, doc.DocumentElement());
    } catch (const fw::XMLException&) {
      return;  // a tag that is not XML is no stored tuning
    }
  }
  auto lookup = [&dict](const std::string& name, const char* fallback) {
    auto it = dict.find(name);
    return fw::Val(it != dict.end() ? it->second : fallback);
  };
  for (size_t i = 0; i < mSliderName.size(); ++i)
    sliders[i] = SliderPosition(lookup(mSliderName[i], i == 0 ? "100" : "50"));
  for (size_t i = 0; i < mAdjustmentName.size(); ++i)
    adjustments[i] = lookup(mAdjustmentName[i], i == 1 ? "0" : "1");
}

bool TavrelTune::Active(const plugins::Lumtra& display) {
  ICCSupport::OpenedProfile profile;
  profile.OpenMonitor(display.GetMonitorHandle());
  return ICCSupport::ICC_TagExists(profile.get(), kMV01);
}

std::string TavrelTune::GetXML(const plugins::Lumtra& display) {
  ICCSupport::OpenedProfile profile;
  if (profile.OpenMonitor(display.GetMonitorHandle()) != 0) return "";
  std::vector<uint8_t> tag;
  std::string text;
  if (!ICCSupport::ReadTag(profile.get(), kMV01, tag, nullptr) || !ICCSupport::PrivateTextTagText(tag, text)) return "";
  return text;
}

// The saved table back in the vcgt and the tuning tag gone, in one write of
// the profile: a failure on the way leaves the profile as it was, never the
// restored table beside a tuning that is still there.
int64_t TavrelTune::Remove(const plugins::Lumtra& display) {
  ICCSupport::OpenedProfile profile;
  if (int64_t s = profile.OpenMonitor(display.GetMonitorHandle())) return s;
  if (ICCSupport::ICC_TagExists(profile.get(), colorsync::MakeSignature("MV00"))) {
    if (int64_t s = ICCSupport::RestoreVCGTIn(profile.get())) return s;
  }
  if (int64_t s = ICCSupport::ICC_DeleteTag(profile.get(), kMV01)) return s;
  return ICCSupport::ICC_UpdateProfile(profile.get());
}

int64_t TavrelTune::TuneValuesDelete(const plugins::Lumtra& display) { return Remove(display); }
