// The main window's menu commands that the application answers: the tool
// windows, one of each, and the interactive software-update check. The tool
// windows are those of the classic menus too: each is referred to by its
// Globals slot while it is open, so a run's refresh reaches it whichever
// menu bar opened it.

#include "app/App.h"

#include <algorithm>

#include "infowindows/Information.h"
#include "colorimeter/Colorimeter.h"
#include "curves/Curves.h"
#include "curves/CurvesEdit.h"
#include "globals/Globals.h"
#include "globals/Placement.h"
#include "history/HistoryWindow.h"
#include "online/SoftwareUpdateCheckDialog.h"

namespace {

constexpr int64_t kToolPlacement = 6;

struct ToolSlot {
  const char* name;
  fw::Window** global;
};

const ToolSlot kToolSlots[] = {{"Curves", &Globals::gCurves},
                               {"Information", &Globals::gInfo},
                               {"Colorimeter", &Globals::gColorimeter},
                               {"History", &Globals::gHistory},
                               {"EditCurves", &Globals::gCurvesEdit}};

}  // namespace

fw::Window* App::ToolWindow(const std::string& name) const {
  for (const ToolSlot& slot : kToolSlots)
    if (slot.name == name && *slot.global && !(*slot.global)->IsClosed()) return *slot.global;
  return nullptr;
}

template <typename W>
void App::BringToolForward(const std::string& name, fw::Window*& global) {
  if (!global) {
    std::shared_ptr<W> window = fw::NewWindow<W>();
    auto kept = std::find_if(fToolWindows.begin(), fToolWindows.end(), [&](const auto& k) { return k.first == name; });
    if (kept == fToolWindows.end()) kept = fToolWindows.insert(fToolWindows.end(), {name, nullptr});
    kept->second = window;
    global = window.get();
  }
  // Placed again also when it was open: the display being worked on may
  // have changed since.
  Utils::PositionWindowOnCurrentDevice(global, kToolPlacement);
  global->Show();
}

void App::DoMenuItemCurves() { BringToolForward<Curves>("Curves", Globals::gCurves); }
void App::DoMenuItemInformation() { BringToolForward<Information>("Information", Globals::gInfo); }
void App::DoMenuItemColorimeter() {
  // The colorimeter tool never lets a failure out: the command just leaves
  // no window behind.
  try {
    BringToolForward<Colorimeter>("Colorimeter", Globals::gColorimeter);
  } catch (...) {
    Globals::gColorimeter = nullptr;
  }
}
void App::DoMenuItemHistory() { BringToolForward<HistoryWindow>("History", Globals::gHistory); }
void App::DoMenuItemEditCurves() { BringToolForward<CurvesEdit>("EditCurves", Globals::gCurvesEdit); }

void App::DoMenuItemSoftwareUpdate() { RunSoftwareUpdateCheck(false); }
