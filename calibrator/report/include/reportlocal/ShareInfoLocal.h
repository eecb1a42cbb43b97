// The main application's parts of a diagnostic-report record: the report
// type, one "Information" per display with its measurements before and
// after the calibration, the calibration's target and tuning, and
// "Hardware" for the current display (Globals::gGamma) and the display list
// (Globals::gGammaTracker).
//
// Numbers are written with "." whatever the locale; an unset reading is
// written as the display object holds it (-1 components keep their sign).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "fw/xml.h"
#include "globals/PluginClasses.h"

namespace ShareInfoLocal {

// "ReportType" under the document's root: "ErrorReport" or "ShareInfo".
void WriteType(fw::XmlDocument& doc, bool isError);
// One "Information" for the display, or for every display of the list
// (records read and bound anew) when it is nil; then "Hardware". The result
// document is not used here.
void CreateRecord(fw::XmlDocument& doc, fw::XmlNode& parent, const plugins::Lumtra& display,
                  const fw::XmlDocument* resultDocument);
// "Information": "Monitor" (with "Measurements" last) and "Calibration".
void AddInformation(fw::XmlDocument& doc, fw::XmlNode& parent, const plugins::Lumtra& display);
void AddMeasurements(fw::XmlDocument& doc, fw::XmlNode& parent, const plugins::Lumtra& display);
void AddCalibration(fw::XmlDocument& doc, fw::XmlNode& parent, const plugins::Lumtra& display);
// One ramp group: kind 1 red, 2 green, 3 blue, 4 grey (before the
// calibration), 5 grey after it. Nothing for a ramp with a negative count.
void AddXXXRamp(const plugins::Lumtra& display, fw::XmlDocument& doc, fw::XmlNode& parent, int64_t kind);
// The element `name` with one child per sample, named by name's first
// letter and the sample's level; empty when lastIndex is 0 or less.
void WriteRamp(fw::XmlDocument& doc, fw::XmlNode& parent, const std::string& name, int64_t lastIndex,
               const std::vector<plugins::XYZColor>& samples);
// The drive levels (0 to 255) of a ramp's samples 0 to lastIndex.
std::vector<int64_t> RampLevels(int64_t lastIndex);
// "95.0470;100.0000;108.8830".
std::string XYZ2Str(const plugins::XYZColor& color);
// The profile's tuning document with "Active" "yes" appended, or
// "TavrelTune" holding "Active" "no" when the profile has none or its text
// does not parse.
void AddTavrelTune(fw::XmlDocument& doc, fw::XmlNode& parent, const plugins::Lumtra& display);
// "Hardware" for Globals::gGamma and Globals::gGammaTracker.
void AddHardwareMonitor(fw::XmlDocument& doc, fw::XmlNode& parent);

// Makes these the record parts of ShareInfo::CreateRecord and lets the
// error window send its reports. The application calls it once at start-up.
void Install();

}  // namespace ShareInfoLocal
