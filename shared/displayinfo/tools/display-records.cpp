// display-records: reads the display records of the main application's
// record folder, binds this machine's displays to them (the virtual ones
// under TAVREL_SIMULATION) and prints the folder, each display's record and
// what the make-and-model list says of the display.
// A development tool, not part of any application; it writes nothing.
// Exit status 0, or 1 with the reason on standard error.
#include <iostream>
#include <string>

#include "displayinfo/DisplayInfo.h"
#include "fw/services.h"
#include "globals/Globals.h"
#include "globals/ToolApp.h"
#include "monitorlist/MonitorList.h"
#include "prefs/Utils.h"

int main() {
  ToolApp app;
  SetRunningApp(&app);
  fw::SetMessageBoxService(std::make_shared<TerminalMessages>());
  int status = 0;
  try {
    plugins::LoadLibraries();
    Globals::gGammaTracker = plugins::LumtraTracker::New();
    Globals::gGammaTracker.Initialize(0);
    const std::string application = Utils::GetApplicationNameForPrefsFolder();
    DisplayInfo::UpdateGammaObjects(Globals::gGammaTracker, application);

    std::cout << "folder: " << DisplayInfo::RecordFolder("Morvaleen", application).Path() << "\n"
              << "records read: " << DisplayInfo::NumRecords() << "\n";
    const plugins::LumtraTracker& tracker = Globals::gGammaTracker;
    for (plugins::Lumtra gamma = tracker.GetFirstGammaObject(); !gamma.IsNil();
         gamma = tracker.GetNextGammaObject(gamma)) {
      const int64_t index = gamma.Get(plugins::LumtraProperty::mDI_Index);
      std::cout << "\ndisplay " << gamma.GetMonitorHandle() << " " << gamma.GetDeviceUUIDString() << ": ";
      std::string make, model, listed;
      try {
        const int64_t mode = MonitorList::GetMonitorMakeModel(gamma.GetMonitorHandle(), make, model);
        listed = mode == -1 ? "not listed" : make + " / " + model + ", sensor mode " + std::to_string(mode);
      } catch (const std::exception& e) {
        // A list the look-up reports on (not XML) wants the error window, which a tool has not.
        listed = std::string("not readable: ") + e.what();
      }
      if (index == -1) {
        std::cout << "no record\n  make-and-model list: " << listed << "\n";
        continue;
      }
      std::cout << "record " << index << "\n";
      const DisplayInfo::Record record = DisplayInfo::RecordAt(index);
      for (const fw::Variant& key : record.Keys())
        std::cout << "  " << key.StringValue() << " = " << record.Value(key).StringValue() << "\n";
      std::cout << "  make-and-model list: " << listed << "\n";
    }
  } catch (const std::exception& e) {
    std::cerr << "display-records: " << e.what() << "\n";
    status = 1;
  }
  Globals::gGammaTracker = plugins::LumtraTracker();
  SetRunningApp(nullptr);
  return status;
}
