/*
 * Points the settings at a local server before a test makes its application object, then reads
 * back what that server was asked for. SetUp writes the settings file into the test's folder and
 * scripts two answers; TearDown undoes this in reverse, application first. The remaining helpers
 * seed preferences and files or look up a display's name.
 */
#include "startup_env.h"

#include <filesystem>
#include <fstream>

#include "displayinfo/DisplayInfo.h"
#include "fw/http.h"
#include "globals/Globals.h"
#include "monitorlist/MonitorList.h"
#include "online/WhatsNewCheck.h"
#include "prefs/PreferencesUtils.h"
#include "prefs/XmlPreferences.h"
#include "settings/Settings.h"

namespace startup_test {

void StartupTest::SetUp() {
  ShellTest::SetUp();
  const std::string file = dir_ + "/settings.json";
  // The temporary stream closes at the end of this statement, so the file is complete before
  // UseFile names it.
  std::ofstream(file) << R"({"updateServer": ")" << server_.Base() << R"(", "reportService": ")" << server_.Base()
                      << R"(/"})";
  settings::UseFile(file);
  fw::AllowPlainHTTP(server_.Base());
  server_.Script(WhatsNewCheck::kDocumentPath, online_test::Answer{404, ""});
  server_.Script("/errorreport/", online_test::Answer{200, "https://help/x"});
}

void StartupTest::TearDown() {
  app.reset();
  fw::ClearPlainHTTPAllowances();
  settings::UseFile("");
  ShellTest::TearDown();
}

RecordingApp& StartupTest::NewApp() {
  // Without this reset, the assignment below would construct the new object while the old one
  // still lived.
  app.reset();
  app = std::make_unique<RecordingApp>();
  return *app;
}

void StartupTest::SetPref(const std::string& key, const std::string& value) {
  Globals::gNewPrefs->SetValue(key, value, true);
}

std::string StartupTest::UtilityFolder() {
  return PreferencesUtils::GetFolderItemForPreferencesFolder("Morvaleen", "TavrelUtility").Path();
}

// Replaces existing content; the folder must already exist, and a failed open goes unreported.
void StartupTest::WriteFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::string> StartupTest::RequestKinds() const {
  std::vector<std::string> kinds;
  for (const online_test::RecordedRequest& r : server_.Requests()) {
    // Without a '?', find gives npos and the whole target is kept; "/shareinfo/?a=1" becomes
    // "/shareinfo/".
    const std::string path = r.target.substr(0, r.target.find('?'));
    if (r.target == WhatsNewCheck::kDocumentPath) kinds.push_back("whatsnew");
    else if (r.target == MonitorList::kVersionPath) kinds.push_back("monitorlist");
    else if (path == "/errorreport/") kinds.push_back("errorreport");
    else if (path == "/shareinfo/") kinds.push_back("shareinfo");
    else if (path.starts_with("/users/di_updates/")) kinds.push_back("update");
    else kinds.push_back("other");
  }
  return kinds;
}

// Walks the tracked gamma objects until a nil one; the first with this handle decides the result.
std::string StartupTest::DisplayName(uint32_t displayID) {
  for (plugins::Lumtra d = Globals::gGammaTracker.GetFirstGammaObject(); !d.IsNil();
       d = Globals::gGammaTracker.GetNextGammaObject(d)) {
    if (d.GetMonitorHandle() == displayID) return DisplayInfo::GetValue(d, "DisplayNameUser", "");
  }
  return "";
}

}  // namespace startup_test
