// ShareInfo: the diagnostic report record's module state (the pending
// error) and the parts of the record that describe the application and the
// operating system.
//
// Answers of this platform, in one place:
// - "Platform" stays "Mac": the receiving service parses that text.
// - "Version": an empty name part, a blank, and the distribution's major,
//   minor and patch numbers (Debian 12.5 gives " 12.5.0").
// - "IsAdministrator": the effective group id is 0 or 80.
// - "MAC": the hardware address of the first interface in interface-index
//   order that is not a loopback and has a hardware address, ":" removed.
// - "MacModel": the computer's model (DMI product name).
// The MAC address and the model leave the machine only inside a report, and
// reports are sent only with the user's consent.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fw/xml.h"
#include "report/ShareInfoElements.h"

namespace ShareInfo {

// The pending error (main thread only).
struct ErrorState {
  bool mWasError = false;
  int64_t mErrorCode = 0;
  std::string mErrorMessage;
  std::string mErrorWhere;
  std::string mExceptionType;
  std::string mErrorStack;
  std::string mErrorRawStack;
};
ErrorState& State();

// Stores a pending error for the next record; the stacks are joined with
// line ends ("-NoStackDump-" / "-NoRawStackDump-" when empty). Never throws.
void SetError(int64_t code, const std::string& message, const std::string& where, const std::string& exceptionType,
              const std::vector<std::string>& stack, const std::vector<std::string>& rawStack);

// Appends "Error" from the module state ("Date" the current Unix time).
void AddError(fw::XmlDocument& doc, fw::XmlNode& parent);

// Appends "Application": "Name", "Version" (major.minor.patch), "Language";
// the main application's name and language unless given.
void AddApplication(fw::XmlDocument& doc, fw::XmlNode& parent);
void AddApplication(fw::XmlDocument& doc, fw::XmlNode& parent, const std::string& name, const std::string& language);

// Appends "OperatingSystem"; profilePath is the assigned profile of the
// display concerned, empty without one.
void AddOS(fw::XmlDocument& doc, fw::XmlNode& parent, const std::string& profilePath);

// Appends "Version" "1.0", "DateUnix" and "DateText" (local, "2024-03-05 14:07:09").
void AddDates(fw::XmlDocument& doc, fw::XmlNode& parent);

// " 12.5.0": the name part (empty here), a blank, major.minor.patch.
std::string GetOSVersion();

// True when the process's effective group id is an administrator group.
bool GetAdministratorStatus();
bool IsAdministratorGroup(gid_t gid);

// The "MAC" value: the address without ":", the address unchanged when it
// is blank, empty when there is no such interface.
std::string MacAddressText();

// "LCD", "CRT", "Projector", "Laptop" for 0..3, else "Unknown (<type>)".
std::string MonitorTypeText(int64_t type);

}  // namespace ShareInfo
