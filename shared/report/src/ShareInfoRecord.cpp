// The whole record, the display parts every application writes the same
// way, writing the record, and the error window's report hand-offs.
#include "report/ShareInfoRecord.h"

#include "displayinfo/DisplayInfo.h"
#include "displayinfo/DisplayInfoKeys.h"
#include "fw/exceptions.h"
#include "globals/DisplayErrorDial.h"
#include "globals/Globals.h"
#include "icc/CMSSupport.h"
#include "monitorlist/MonitorList.h"
#include "prefs/Utils.h"
#include "prefs/XmlPreferences.h"
#include "report/ShareInfoStorage.h"

namespace ShareInfo {

namespace {

std::shared_ptr<LocalParts>& InstalledParts() {
  // Null until SetLocalParts is called, which is the case CreateRecord refuses.
  static std::shared_ptr<LocalParts> parts;
  return parts;
}

}  // namespace

// Replaces the parts installed before. Passing null removes them, and CreateRecord then throws.
void SetLocalParts(std::shared_ptr<LocalParts> parts) { InstalledParts() = std::move(parts); }

fw::XmlDocument CreateRecord(const plugins::Lumtra& display, const fw::XmlDocument* resultDocument) {
  // Holding its own shared_ptr keeps the parts alive to the end of the record, even if others are
  // installed meanwhile.
  std::shared_ptr<LocalParts> local = InstalledParts();
  if (!local) throw fw::NilObjectException("ShareInfo.CreateRecord: no application parts installed");
  fw::XmlDocument doc;
  // The root has to be in the document before WriteType, which gets only doc and appends to its
  // root element.
  fw::XmlNode root = doc.AppendChild(doc.CreateElement("Report"));
  ErrorState& error = State();
  // Told of the error while the flag is still set; it is cleared further down.
  local->WriteType(doc, error.mWasError);
  AddDates(doc, root);
  local->AddApplication(doc, root);
  AddOS(doc, root, display);
  local->CreateRecord(doc, root, display, resultDocument);
  if (error.mWasError) {
    AddError(doc, root);
    // Cleared only once "Error" is in the document. If an earlier step throws, the error stays
    // pending for the next record. The texts stay in the state; only the flag goes.
    error.mWasError = false;
  }
  return doc;
}

void AddOS(fw::XmlDocument& doc, fw::XmlNode& parent, const plugins::Lumtra& display) {
  std::string profilePath;
  // A nil display is never passed on; its path stays empty, and the overload taking a text writes
  // the element either way.
  if (!display.IsNil()) CMSSupport::GetProfilePath(display, profilePath);
  AddOS(doc, parent, profilePath);
}

fw::XmlNode AddMonitor(fw::XmlDocument& doc, fw::XmlNode& parent, const plugins::Lumtra& display) {
  namespace key = DisplayInfo::Keys;
  fw::XmlNode monitor = AddElement(doc, parent, "Monitor");
  // Ties each lookup below to this display, with an empty text as the fallback.
  auto value = [&](const char* name) { return DisplayInfo::GetValue(display, name, ""); };
  AddTextElement(doc, monitor, "SystemName", value(key::DisplayName));
  AddTextElement(doc, monitor, "UserName", value(key::DisplayNameUser));
  AddTextElement(doc, monitor, "Manufacturer", value(key::Manufacturer));
  AddTextElement(doc, monitor, "Model", value(key::Model));
  AddTextElement(doc, monitor, "Type", DefMonitorType(display));
  // Here the key is also the element's name, so changing one of these key texts changes the
  // record's format, and each must be a valid XML name.
  for (const char* name : {key::ResolutionHorizontal, key::ResolutionVertical, key::ColorDepth, key::Gamut,
                           key::Backlight, key::Key, key::VID, key::PID})
    AddTextElement(doc, monitor, name, value(name));
  AddTextElement(doc, monitor, "MonitorList", std::to_string(MonitorList::SensorMode(display)));
  return monitor;
}

std::string DefMonitorType(const plugins::Lumtra& display) { return MonitorTypeText(display.GetMonitorType()); }

void AddHardwareMonitor(fw::XmlDocument& doc, fw::XmlNode& parent, const plugins::Lumtra& current,
                        const plugins::LumtraTracker& tracker) {
  namespace key = DisplayInfo::Keys;
  fw::XmlNode hardware = AddElement(doc, parent, "Hardware");
  AddTextElement(doc, hardware, "NumberOfMonitors", std::to_string(tracker.GetCount()));
  std::string serial = DisplayInfo::GetValue(current, key::SensorSN, "");
  // A serial number that did not come from the display record is marked.
  if (serial.empty()) serial = current.GetProfileSensorSN() + "*";
  AddTextElement(doc, hardware, "SensorSerialNumber", serial);
  AddTextElement(doc, hardware, "SensorVersion", DisplayInfo::GetValue(current, key::SensorVersion, ""));
  AddTextElement(doc, hardware, "SensorMode", DisplayInfo::GetValue(current, key::SensorMode, ""));
}

void WriteFile(const plugins::Lumtra& display, const std::string& baseName, const fw::XmlDocument* resultDocument) {
  // Declared outside the first try because the second one serialises it; the separate blocks let
  // the debug text tell a failed build from a failed ToString.
  fw::XmlDocument record;
  try {
    record = CreateRecord(display, resultDocument);
  } catch (...) {
    Utils::DebugMsgBox("DebugBuild: ShareInfo.WriteFile-UnhandledException");
    return;
  }
  // Serialising is part of writing the record, and its failure is told so.
  std::string text;
  try {
    text = record.ToString();
  } catch (...) {
    Utils::DebugMsgBox("DebugBuild: ShareInfo.WriteFile-xmlDoc.ToString UnhandledException");
    return;
  }
  StoreRecord(baseName, text);
}

// Hands over the plain pointer; without a preference file it is null and the answer is False.
bool SharingAllowed() { return SharingAllowed(Globals::gNewPrefs.get()); }

std::string SendErrorWindowReport(int64_t code, const std::string& message, const std::string& where,
                                  const std::vector<std::string>& stack, const std::vector<std::string>& rawStack,
                                  bool isError) {
  // The order matters: SetError marks the error that CreateRecord, called by WriteFile, puts into
  // the record, and WriteFile stores the file that FindXML then looks for. The error is marked
  // whatever isError says; isError only chooses the way of sending.
  SetError(code, message, where, "CheckErrorDialog", stack, rawStack);
  WriteFile(Globals::gGamma, "Report", nullptr);
  return SendXML(FindXML(), isError);
}

// Registers the function itself, so its parameters have to keep matching what SetReportSender
// accepts.
void InstallErrorWindowReports() { DisplayErrorDial::SetReportSender(SendErrorWindowReport); }

}  // namespace ShareInfo
