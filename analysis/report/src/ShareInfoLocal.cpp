// The analysis application's record parts.
#include "reportlocal/ShareInfoLocal.h"

#include <memory>

#include "analysis/globals.h"
#include "displayinfo/DisplayInfo.h"
#include "fw/thread.h"
#include "report/ShareInfoElements.h"
#include "report/ShareInfoRecord.h"
#include "report/ShareInfoStorage.h"

namespace ShareInfoLocal {

namespace {

// Hands the shared report code this application's own parts: each override passes its call on to a
// function of this namespace or adds the application's name and language.
class AnalysisParts : public ShareInfo::LocalParts {
 public:
  void WriteType(fw::XmlDocument& doc, bool isError) override { ShareInfoLocal::WriteType(doc, isError); }
  void AddApplication(fw::XmlDocument& doc, fw::XmlNode& parent) override {
    ShareInfo::AddApplication(doc, parent, globals::GetApplicationName(), globals::kLanguage());
  }
  void CreateRecord(fw::XmlDocument& doc, fw::XmlNode& root, const plugins::Lumtra& display,
                    const fw::XmlDocument* resultDocument) override {
    // The namespace qualifier is needed here and in WriteType: the bare name would find this
    // member again and recurse without end.
    ShareInfoLocal::CreateRecord(doc, root, display, resultDocument);
  }
};

}  // namespace

// The document must already have its root element, because the type is added beneath it.
void WriteType(fw::XmlDocument& doc, bool isError) {
  fw::XmlNode root = doc.DocumentElement();
  ShareInfo::AddTextElement(doc, root, "ReportType", isError ? "ErrorReportPXR" : "ShareInfoPXR");
}

// A given display is recorded alone; a nil one stands for every display the tracker lists. The
// hardware monitors follow the displays, and the test results come last.
void CreateRecord(fw::XmlDocument& doc, fw::XmlNode& parent, const plugins::Lumtra& display,
                  const fw::XmlDocument* resultDocument) {
  if (!display.IsNil()) {
    AddInformation(doc, parent, display);
  } else {
    const plugins::LumtraTracker& tracker = globals::gGammaTracker;
    // The tracker's list is brought up to date before the walk starts, so that the loop sees the
    // current displays.
    DisplayInfo::UpdateGammaObjects(tracker, globals::GetApplicationNameForPXRPrefsFolder());
    for (plugins::Lumtra d = tracker.GetFirstGammaObject(); !d.IsNil(); d = tracker.GetNextGammaObject(d)) {
      AddInformation(doc, parent, d);
      // Lets other threads run between two displays.
      fw::Thread::Yield();
    }
  }
  AddHardwareMonitor(doc, parent);
  if (resultDocument) {
    fw::XmlNode resultRoot = resultDocument->DocumentElement();
    // A result document without a root element adds nothing.
    if (!resultRoot.IsNull()) ShareInfo::AppendXML(doc, resultRoot);
  }
}

// Each call adds its own "Information" element, so a record of several displays holds several of
// them side by side.
void AddInformation(fw::XmlDocument& doc, fw::XmlNode& parent, const plugins::Lumtra& display) {
  fw::XmlNode information = ShareInfo::AddElement(doc, parent, "Information");
  ShareInfo::AddMonitor(doc, information, display);
}

void AddHardwareMonitor(fw::XmlDocument& doc, fw::XmlNode& parent) {
  ShareInfo::AddHardwareMonitor(doc, parent, globals::gGamma, globals::gGammaTracker);
}

// Has to run before the shared code builds a record that needs these parts.
void Install() {
  ShareInfo::SetLocalParts(std::make_shared<AnalysisParts>());
  ShareInfo::Storage().mReportApplication = globals::GetApplicationNameForPXRPrefsFolder();
}

}  // namespace ShareInfoLocal
