// The main application's preference defaults and forced values.
#include "prefs/XmlPreferences.h"

#include <utility>

#include "preference_defaults.h"
#include "prefs/ApplicationIdentity.h"

namespace {

// Put before the soft-proof defaults.
constexpr PreferenceDefault kLeadingDefaults[] = {
    {"firstRun", "True"},
    {"maxDeltaE", "30"},
    {"startupCounter", "0"},
    {"suctionCup", "False"},
    {"followSteps", "False"},
    {"showRGBSliders", "False"},
    {"programMode", "2"},
    {"sensorPort", "0"},
    {"sensorType", "3"},
    {"ICC_FileVersion", "0"},
    {"CAM_Mode", "0"},
    {"profileLocation", "1"},
    {"LCD_Native", "False"},
    {"netbook_left", "100"},
    {"netbook_top", "100"},
    {"netbook_controls", "False"},
    {"otherTarget", ""},
    {"geekLuminance", "False"},
    {"SU_Check", "True"},
    {"SU_CheckAfter", "XXXXXXXX"},
    {"shareInformation", "True"},
};

// Put after them.
constexpr PreferenceDefault kTrailingDefaults[] = {
    {"backlightType", "2"},
    {"Dark_Mode", "False"},
    {"Cont_Meas_Precal", "True"},
    {"ombrixModalAnimationStyle", "0"},
    {"brightnessTargetPosition", "0"},
    {"precalTargetPosition", "0"},
    {"ombrixDisableMainSlide", "0"},
    {"hasHighBrightness", "False"},
};

// An empty value cannot be stored over another (an element without text
// leaves its key untouched), so "no folder" has a marker of its own.
constexpr const char* kNoFolder = "e-mpty";

std::function<fw::FolderItem()>& SampleFolderSource() {
  static std::function<fw::FolderItem()> source;
  return source;
}

}  // namespace

void SetSoftProofSampleFolderSource(std::function<fw::FolderItem()> source) {
  SampleFolderSource() = std::move(source);
}

XmlPreferences::XmlPreferences(const std::string& company, const std::string& application, const std::string& fileName)
    : Preferences(company, application, fileName, DeferOpen{}) {
  Open();
}

void XmlPreferences::ReadFile() {
  Preferences::ReadFile();
  SetValue("suctionCup", "False", false);
  // Forced on every system from 10.7 on, which every system running the
  // applications is; Linux has no older answer to give.
  SetValue("profileLocation", "1", false);
}

void XmlPreferences::SetDefaultValues() {
  PutDefaults(*this, kLeadingDefaults);
  SetDefaultDunmorValues();
  PutDefaults(*this, kTrailingDefaults);
}

void XmlPreferences::SetDefaultDunmorValues() {
  if (Utils::kApplicationIdentity.kind == Utils::ApplicationKind::Analysis) return;
  std::string samples = kNoFolder;
  if (SampleFolderSource()) {
    const fw::FolderItem folder = SampleFolderSource()();
    // The default content is a folder or one image file.
    if (folder.Exists()) samples = folder.Path();
  }
  SetValue("SoftproofAtStartup", "False", false);
  SetValue("SoftProofIncludeSubfolders", "True", false);
  SetValue("defaultSPContentPath", samples, false);
  SetValue("SoftProofWorkingSpaceName", "Adobe RGB", false);
  SetValue("GamutWarningColorRed", "127", false);
  SetValue("GamutWarningColorGreen", "127", false);
  SetValue("GamutWarningColorBlue", "127", false);
}
