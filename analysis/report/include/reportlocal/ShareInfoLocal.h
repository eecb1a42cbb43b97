// The analysis application's parts of a diagnostic-report record: the
// report type, one "Information" per display with its "Monitor", "Hardware"
// for the display under test (globals::gGamma) and the display list, and the
// test run's result document. Records are stored in the main application's
// report folder, which both applications share.
#pragma once

#include "fw/xml.h"
#include "globals/PluginClasses.h"

namespace ShareInfoLocal {

// "ReportType" under the document's root: "ErrorReportPXR" or "ShareInfoPXR".
void WriteType(fw::XmlDocument& doc, bool isError);
// One "Information" for the display, or for every display of the list
// (records read and bound anew) when it is nil; "Hardware"; then the result
// document's root element when one is given.
void CreateRecord(fw::XmlDocument& doc, fw::XmlNode& parent, const plugins::Lumtra& display,
                  const fw::XmlDocument* resultDocument);
// "Information" holding "Monitor".
void AddInformation(fw::XmlDocument& doc, fw::XmlNode& parent, const plugins::Lumtra& display);
// "Hardware" for globals::gGamma and globals::gGammaTracker.
void AddHardwareMonitor(fw::XmlDocument& doc, fw::XmlNode& parent);

// Makes these the record parts of ShareInfo::CreateRecord, with the
// application's name and language and the shared report folder. The
// application calls it once at start-up.
void Install();

}  // namespace ShareInfoLocal
