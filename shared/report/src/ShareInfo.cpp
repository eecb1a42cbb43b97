// The pending error and the application and operating-system parts of the
// record.
#include "report/ShareInfo.h"

#include <unistd.h>

#include <cmath>

#include "fw/format.h"
#include "prefs/ApplicationIdentity.h"
#include "prefs/Utils.h"
#include "sysinfo/sysinfo.h"
#include "texts/QVN_21_Strings.h"

namespace ShareInfo {

namespace {

// Groups whose members administer the machine.
constexpr gid_t kRootGroup = 0;
constexpr gid_t kAdminGroup = 80;
// Compared with an interface's type in MacAddressText to pass over loopbacks.
constexpr int kLoopbackLinkType = 772;

// Line ends stand only between entries, none after the last. The substitute text is for an empty
// list; a list holding one empty text gives an empty text.
std::string JoinLines(const std::vector<std::string>& lines, const char* none) {
  if (lines.empty()) return none;
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i) out += '\n';
    out += lines[i];
  }
  return out;
}

std::string UnixTimeText() {
  // Whole seconds, rounded down: 100.9 gives "100". AddDates rounds the same way, so the two dates
  // of a record compare directly.
  return std::to_string(static_cast<int64_t>(std::floor(fw::Now().secondsSince1970)));
}

}  // namespace

ErrorState& State() {
  // Built on the first call and shared from then on; the reference lets SetError fill it and
  // CreateRecord clear its flag.
  static ErrorState state;
  return state;
}

// Holds one error at a time: a second call before a record is built replaces the first one's
// values.
void SetError(int64_t code, const std::string& message, const std::string& where, const std::string& exceptionType,
              const std::vector<std::string>& stack, const std::vector<std::string>& rawStack) {
  try {
    ErrorState& s = State();
    // Set before the texts are copied, so a copy that throws still leaves an error pending.
    s.mWasError = true;
    s.mErrorCode = code;
    s.mErrorMessage = message;
    s.mErrorWhere = where;
    s.mExceptionType = exceptionType;
    s.mErrorStack = JoinLines(stack, "-NoStackDump-");
    s.mErrorRawStack = JoinLines(rawStack, "-NoRawStackDump-");
  } catch (...) {
    Utils::DebugMsgBox("DebugBuild: ShareInfo.SetError-UnhandledException");
  }
}

// Writes whatever the state holds without looking at mWasError and without clearing it;
// CreateRecord does both around this call.
void AddError(fw::XmlDocument& doc, fw::XmlNode& parent) {
  const ErrorState& s = State();
  fw::XmlNode error = AddElement(doc, parent, "Error");
  AddTextElement(doc, error, "Where", s.mErrorWhere);
  // The time at which the element is written, not the time of SetError.
  AddTextElement(doc, error, "Date", UnixTimeText());
  AddTextElement(doc, error, "Code", std::to_string(s.mErrorCode));
  AddTextElement(doc, error, "Message", s.mErrorMessage);
  AddTextElement(doc, error, "ExceptionType", s.mExceptionType);
  AddTextElement(doc, error, "Stack", s.mErrorStack);
  AddTextElement(doc, error, "RawStack", s.mErrorRawStack);
}

void AddApplication(fw::XmlDocument& doc, fw::XmlNode& parent) {
  // Only fills in the defaults, so both forms build the same element through the overload below.
  AddApplication(doc, parent, Utils::GetApplicationName(false), QVN_21_Strings::kLanguage());
}

void AddApplication(fw::XmlDocument& doc, fw::XmlNode& parent, const std::string& name, const std::string& language) {
  const Utils::ApplicationIdentity& id = Utils::kApplicationIdentity;
  fw::XmlNode app = AddElement(doc, parent, "Application");
  AddTextElement(doc, app, "Name", name);
  // The version is that of kApplicationIdentity even when the caller gives its own name; 5, 3 and
  // 2 give "5.3.2".
  AddTextElement(doc, app, "Version",
                 std::to_string(id.majorVersion) + "." + std::to_string(id.minorVersion) + "." +
                     std::to_string(id.bugVersion));
  AddTextElement(doc, app, "Language", language);
}

void AddOS(fw::XmlDocument& doc, fw::XmlNode& parent, const std::string& profilePath) {
  fw::XmlNode os = AddElement(doc, parent, "OperatingSystem");
  // The children are written in a fixed order, and an empty value still gets its element, so a
  // display without a profile shows an empty "ProfilePath".
  AddTextElement(doc, os, "Platform", "Mac");
  AddTextElement(doc, os, "Version", GetOSVersion());
  AddTextElement(doc, os, "IsAdministrator", GetAdministratorStatus() ? "True" : "False");
  AddTextElement(doc, os, "MAC", MacAddressText());
  AddTextElement(doc, os, "ProfilePath", profilePath);
  AddTextElement(doc, os, "MacModel", sysinfo::ModelIdentifier());
}

void AddDates(fw::XmlDocument& doc, fw::XmlNode& parent) {
  // Read once for both dates; two readings could fall on either side of a second and disagree.
  fw::Date now = fw::Now();
  AddTextElement(doc, parent, "Version", "1.0");
  AddTextElement(doc, parent, "DateUnix", std::to_string(static_cast<int64_t>(std::floor(now.secondsSince1970))));
  AddTextElement(doc, parent, "DateText", fw::SQLDateTime(now));
}

std::string GetOSVersion() {
  sysinfo::SystemVersion v = sysinfo::OSVersion();
  // The name part is empty on this platform.
  return " " + std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.patch);
}

bool IsAdministratorGroup(gid_t gid) { return gid == kRootGroup || gid == kAdminGroup; }

// Looks at the effective group id alone; supplementary groups of the process are not consulted.
bool GetAdministratorStatus() { return IsAdministratorGroup(getegid()); }

std::string MacAddressText() {
  for (const sysinfo::NetworkInterface& n : sysinfo::NetworkInterfaces()) {
    // The last test refuses addresses made only of "0" and ":", which count as having no hardware
    // address. The first interface that passes all three tests decides the answer.
    if (n.type == kLoopbackLinkType || n.address.empty() || n.address.find_first_not_of("0:") == std::string::npos)
      continue;
    std::string trimmed = n.address;
    std::erase(trimmed, ' ');
    // The copy without blanks serves only this test. An address of blanks alone passes the filter
    // above, since a blank is neither "0" nor ":", and is returned as it is. Otherwise the colons
    // are taken from the original: "0a:1b:2c" gives "0a1b2c".
    if (trimmed.empty()) return n.address;
    std::string out = n.address;
    std::erase(out, ':');
    return out;
  }
  return "";
}

std::string MonitorTypeText(int64_t type) {
  static const char* kNames[] = {"LCD", "CRT", "Projector", "Laptop"};
  // Both bounds are needed before type may index the array; negative values also fall through, and
  // 7 gives "Unknown (7)".
  if (type >= 0 && type < 4) return kNames[type];
  return "Unknown (" + std::to_string(type) + ")";
}

}  // namespace ShareInfo
