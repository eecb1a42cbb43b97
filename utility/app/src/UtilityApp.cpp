#include "utility/UtilityApp.h"

#include <cstdlib>
#include <utility>
#include <vector>

#include "fw/application.h"
#include "fw/services.h"
#include "fw/text.h"
#include "fw/thread.h"
#include "prefs/ApplicationIdentity.h"
#include "prefs/SystemAnswers.h"
#include "prefs/Utils.h"
#include "texts/STRs.h"
#include "utility/TextFills.h"

namespace utility {

namespace Globals {
std::optional<fw::FolderItem> gMainApp;
std::string gMainAppName;
std::string gLaunchAppName;
}  // namespace Globals

namespace {

std::string Trimmed(const std::string& s) {
  const size_t first = s.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// A program of the suite beside this one: each is one executable in the
// program folder, named after its bundle without the extension and the
// blanks ("Tavrel X2.app" is TavrelX2). The bundle names are texts a
// translation may change; the name is only ever a path, never command text,
// and a name that is no plain file name (a path, "..") names no child, so
// nothing outside the folder is taken.
std::optional<fw::FolderItem> ProgramBeside(const fw::FolderItem& folder, const std::string& bundleName) {
  fw::FolderItem item = folder.Child(Utils::DeriveApplicationName(bundleName, true));
  if (!item.IsValid()) return std::nullopt;
  return item;
}

bool IsProgram(const std::optional<fw::FolderItem>& item) { return item && item->Exists() && !item->IsFolder(); }

}  // namespace

UtilityApp::UtilityApp() : fAppFolder(fw::GetSpecialFolder(fw::SpecialFolder::Application)) {}

std::string UtilityApp::GetVersionString(const std::string& versionTemplate, int major, int minor, int revision,
                                         int nonRelease, bool controlKeyDown) {
  const std::string number = std::to_string(major) + "." + std::to_string(minor);
  std::string ending;
  if (revision >= 1) ending += "." + std::to_string(revision);
  if (controlKeyDown) ending += "-" + std::to_string(nonRelease);
  std::string text;
  if (versionTemplate.find("##") != std::string::npos)
    text = ReplaceAll(ReplaceAll(versionTemplate, "##", number) + ending, "@@", "");
  else
    text = versionTemplate + " " + number + ending;
  return Trimmed(text);
}

std::string UtilityApp::GetVersionString(const std::string& versionTemplate) const {
  const Utils::ApplicationIdentity& id = Utils::kApplicationIdentity;
  // The system's Control key is the framework's meta modifier.
  return GetVersionString(versionTemplate, id.majorVersion, id.minorVersion, id.bugVersion, id.nonReleaseVersion,
                          fw::InputState().CurrentModifiers().meta);
}

void UtilityApp::GetStageStrings(int stageCode, std::string& shortName, std::string& longName) {
  try {
    switch (stageCode) {
      case 0: shortName = "d"; longName = "Dev"; break;
      case 1: shortName = "a"; longName = "Alpha"; break;
      case 2: shortName = "b"; longName = STRs::kStageBetaLong(); break;
      case 3: shortName.clear(); longName.clear(); break;
      default: break;
    }
  } catch (...) {
    HandleCaughtException(18);
  }
}

void UtilityApp::GetStageStrings(std::string& shortName, std::string& longName) const {
  GetStageStrings(Utils::kApplicationIdentity.stageCode, shortName, longName);
}

std::string UtilityApp::GetOSUserName() {
  const char* home = std::getenv("HOME");
  const std::string path = home ? home : "";
  // The first 20 characters, not bytes: a name is never cut inside one.
  return fw::Characters(path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1), 1, 20);
}

void UtilityApp::AddArchitectureToTitle(std::string& title) { title += " " + SystemAnswers::ArchitectureNote(); }

void UtilityApp::SetMainAppName() {
  Globals::gMainApp.reset();
  if (fAppFolder && fAppFolder->Exists()) {
    // The current main application first, then its predecessor.
    const std::vector<std::pair<std::string, std::string>> candidates = {
        {"Tavrel X2", STRs::kAppX2Name()},
        {"Tavrel", STRs::kAppPelkName()},
    };
    for (const auto& [name, bundle] : candidates) {
      if (IsProgram(Globals::gMainApp)) break;
      Globals::gMainAppName = name;
      Globals::gMainApp = ProgramBeside(*fAppFolder, bundle);
    }
  }
  Globals::gLaunchAppName = "Tavrel X2";
  if (!IsProgram(Globals::gMainApp)) {
    Globals::gMainAppName = "TavrelApplication";
    Globals::gMainApp.reset();
  }
}

bool UtilityApp::VaskIsRunning() { return fw::NamedLock::HeldElsewhere("Tavrel3"); }

bool UtilityApp::PXRIsRunning() { return fw::NamedLock::HeldElsewhere("Tavrel3PXR"); }

bool UtilityApp::VaskStatusChanged(bool& running) const {
  running = VaskIsRunning();
  return running != fSavedVaskStatus;
}

bool UtilityApp::IsMyProcessVisible() {
  const fw::Application* app = fw::Application::Current();
  return app && app->IsVisible();
}

}  // namespace utility
