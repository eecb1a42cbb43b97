// Deployment settings: the addresses and keys that belong to an installation
// rather than to the code (server base addresses, cipher keys). They live in
// one file, "settings.json" in the installed data folder: a JSON object from
// setting name to text. Keys ship without a value and have no default here,
// so a feature that needs one refuses to work until the installer supplies it.
//
// The file is read at every call (it is small and may be replaced by the
// installer while nothing runs). A simulation description may name another
// file ("settings"), and a test may name one directly.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace settings {

// Names of the settings that the system reads.
inline constexpr const char* kIntroLogKey = "introLogKey";              // 16 decimal digits
inline constexpr const char* kMonitorListKey = "monitorListKey";        // the make-and-model list key: 16 character codes (MonitorList::ListKey)
inline constexpr const char* kUpdateServer = "updateServer";            // base address of the update server
inline constexpr const char* kReportService = "reportService";          // base address of the report service
inline constexpr const char* kPrinterProfilingPage = "printerProfilingPage";  // the printer-profiling product page (web address)
inline constexpr const char* kDisplayTechnologyPage = "displayTechnologyPage";  // the maker's product page of the display technology page (web address)
// The notification helper's service, production and staging. The API keys and
// app-id salts are stored texts: Base64 of the plain value XOR a key that is
// the two key tables (32 hexadecimal digits each) XOR each other.
inline constexpr const char* kNotifierConfigEndpoint = "notifierConfigEndpoint";                // HTTPS address
inline constexpr const char* kNotifierStagingConfigEndpoint = "notifierStagingConfigEndpoint";  // HTTPS address
inline constexpr const char* kNotifierApiKey = "notifierApiKey";                                // stored text
inline constexpr const char* kNotifierStagingApiKey = "notifierStagingApiKey";                  // stored text
inline constexpr const char* kNotifierAppIdSalt = "notifierAppIdSalt";                          // stored text
inline constexpr const char* kNotifierStagingAppIdSalt = "notifierStagingAppIdSalt";            // stored text
inline constexpr const char* kNotifierKeyTableA = "notifierKeyTableA";                          // 32 hex digits
inline constexpr const char* kNotifierKeyTableB = "notifierKeyTableB";                          // 32 hex digits
inline constexpr const char* kNotifierPushBroker = "notifierPushBroker";                        // push broker address

// The value of a setting; nullopt when the file has no such setting, its
// value is the empty text, or there is no settings file. A file that is not
// a JSON object of texts throws fw::IOException naming the file and the fault.
std::optional<std::string> Value(const std::string& name);

// On the virtual hardware only: the settings among `names` that address a
// server on 127.0.0.1 over plain HTTP (a test's server) may be used so.
// Elsewhere nothing changes: real services are reached over HTTPS.
void AllowLoopbackServersUnderSimulation(const std::vector<const char*>& names);

// The settings file in use: the one a test named, else the one the active
// simulation description names, else <installed data>/settings.json.
std::string FilePath();

// Tests: read this file instead ("" returns to the automatic choice).
void UseFile(const std::string& path);

}  // namespace settings
