// ShareInfo: building a whole diagnostic-report record and writing it, the
// display parts every application writes the same way ("Monitor",
// "Hardware", the profile path), and the error window's report hand-offs.
//
// The record's root "Report" holds, in order: "ReportType", "Version",
// "DateUnix", "DateText", "Application", "OperatingSystem", the
// application's own parts (one "Information" per display, "Hardware", the
// analysis result document), and "Error" when an error is pending. What an
// application adds comes from its LocalParts, which it installs once at
// start-up (ShareInfoLocal::Install of calibrator/report or analysis/report).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fw/xml.h"
#include "globals/PluginClasses.h"
#include "report/ShareInfo.h"

namespace ShareInfo {

// The parts of a record that differ between the applications.
class LocalParts {
 public:
  virtual ~LocalParts() = default;
  // Appends "ReportType" to the document's root element.
  virtual void WriteType(fw::XmlDocument& doc, bool isError) = 0;
  // Appends "Application"; the main application's form by default.
  virtual void AddApplication(fw::XmlDocument& doc, fw::XmlNode& parent) { ShareInfo::AddApplication(doc, parent); }
  // Appends the "Information" elements, "Hardware" and, where the
  // application has one, the result document (may be null).
  virtual void CreateRecord(fw::XmlDocument& doc, fw::XmlNode& root, const plugins::Lumtra& display,
                            const fw::XmlDocument* resultDocument) = 0;
};
void SetLocalParts(std::shared_ptr<LocalParts> parts);

// A whole record for the display (nil: every display of the application)
// and the result document (null: none). Clears the pending error it
// writes. Throws what fails; fw::NilObjectException when no LocalParts is
// installed.
fw::XmlDocument CreateRecord(const plugins::Lumtra& display, const fw::XmlDocument* resultDocument);

// "OperatingSystem" with the profile path of the display, empty for nil.
void AddOS(fw::XmlDocument& doc, fw::XmlNode& parent, const plugins::Lumtra& display);

// Appends "Monitor" with the display record's identification and answers
// it, so callers can append further children.
fw::XmlNode AddMonitor(fw::XmlDocument& doc, fw::XmlNode& parent, const plugins::Lumtra& display);

// MonitorTypeText of the display's monitor type.
std::string DefMonitorType(const plugins::Lumtra& display);

// Appends "Hardware" for the current display and the display list.
void AddHardwareMonitor(fw::XmlDocument& doc, fw::XmlNode& parent, const plugins::Lumtra& current,
                        const plugins::LumtraTracker& tracker);

// Builds the record and stores it as baseName + ".xml" in the report
// folder (ShareInfoStorage.h). Never fails towards the caller.
void WriteFile(const plugins::Lumtra& display, const std::string& baseName, const fw::XmlDocument* resultDocument);

// The consent gate over the main application's preference file
// (Globals::gNewPrefs).
bool SharingAllowed();

// The main application's error report of the error window: the pending
// error (exception type "CheckErrorDialog", with the window's stack and raw
// stack), a record "Report" of the current display, sent as an error record
// (the answer comes back) or in the background.
std::string SendErrorWindowReport(int64_t code, const std::string& message, const std::string& where,
                                  const std::vector<std::string>& stack, const std::vector<std::string>& rawStack,
                                  bool isError);
// Makes the error window send its reports through SendErrorWindowReport.
void InstallErrorWindowReports();

}  // namespace ShareInfo
