// The application's name and version from the build identity, the computer's
// name, the tick clocks, the luminance unit and the silent debug sink.
#include "prefs/Utils.h"

#include <vector>

#include "fw/clock.h"
#include "prefs/ApplicationIdentity.h"
#include "sysinfo/sysinfo.h"

namespace Utils {

namespace {

std::function<void(const std::string&)>& DebugObserver() {
  static std::function<void(const std::string&)> observer;
  return observer;
}

}  // namespace

void DebugMsgBox(const std::string& message) {
  if (DebugObserver()) DebugObserver()(message);
}

void SetDebugMsgObserverForTesting(std::function<void(const std::string&)> observer) {
  DebugObserver() = std::move(observer);
}

std::string DeriveApplicationName(std::string_view displayName, bool noBlanks) {
  std::vector<std::string_view> fields;
  for (size_t start = 0;;) {
    const size_t dot = displayName.find('.', start);
    fields.push_back(displayName.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  // Field 1, then fields 2 to n - 1 without the dots between them.
  std::string name(fields.front());
  for (size_t i = 1; i + 1 < fields.size(); ++i) name += fields[i];
  if (noBlanks) std::erase(name, ' ');
  return name;
}

fw::FolderItem CompanionProgram(std::string_view bundleName) {
  // A name that derives to nothing (or to ".", "..") gives an invalid item,
  // which does not exist.
  return fw::GetSpecialFolder(fw::SpecialFolder::Application).Child(DeriveApplicationName(bundleName, true));
}

std::string GetApplicationName(bool noBlanks) {
  return DeriveApplicationName(kApplicationIdentity.displayName, noBlanks);
}

std::string MainApplicationName(std::string_view analysisName) {
  constexpr std::string_view kAnalysisShortName = "PXR";
  std::string name(analysisName);
  const auto trimEnd = [&name] {
    while (!name.empty() && name.back() == ' ') name.pop_back();
  };
  trimEnd();
  if (name.ends_with(kAnalysisShortName)) name.resize(name.size() - kAnalysisShortName.size());
  trimEnd();
  return name;
}

std::string GetMainApplicationName() {
  if (kApplicationIdentity.kind == ApplicationKind::Analysis) return MainApplicationName(GetApplicationName(false));
  return GetApplicationName(false);
}

// The display-analysis application works in the main application's folder:
// its preference file, display records and reports are the main
// application's, never a folder of its own.
std::string GetApplicationNameForPrefsFolder() { return GetMainApplicationName(); }

std::string GetApplicationNameForPXRPrefsFolder() { return GetMainApplicationName(); }

std::string GetApplicationVersion() { return kApplicationIdentity.shortVersion; }

std::string GetApplicationLongVersion() {
  return std::string(kApplicationIdentity.displayName) + " " + kApplicationIdentity.shortVersion;
}

std::string GetComputerNameMacintosh() {
  // The system call gives the name without a line end; no command is run.
  std::string name = sysinfo::HostName();
  return name.empty() ? "-computerName-" : name;
}

std::string GetComputerName() { return GetComputerNameMacintosh(); }

int32_t TickCount() {
  // Computed in 64 bits; the conversion keeps the low 32 bits (C++20 defines
  // it as arithmetic modulo 2^32).
  return static_cast<int32_t>(fw::Ticks());
}

double TickCountD() { return static_cast<double>(fw::Microseconds()) * 60.0 / 1000000.0; }

double CurLumUnits(double luminance) { return luminance; }

}  // namespace Utils
