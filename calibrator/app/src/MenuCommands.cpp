// The main window's menu commands that the application answers: the tool
// windows, one of each, and the interactive software-update check.

#include "app/App.h"

#include <algorithm>

#include "globals/Placement.h"
#include "online/SoftwareUpdateCheckDialog.h"
#include "texts/Vask3_10_Strings.h"

namespace {

// The stand-in of a tool window: a document window under the tool's name.
class ToolWindowStandIn : public fw::Window {
 public:
  explicit ToolWindowStandIn(const std::string& title) {
    SetKind(fw::WindowKind::Document);
    SetTitle(title);
    SetBounds(fw::Rect{0, 0, 640, 480});
  }
};

}  // namespace

fw::Window* App::ToolWindow(const std::string& name) const {
  for (const auto& [kept, window] : fToolWindows)
    if (kept == name && window && !window->IsClosed()) return window.get();
  return nullptr;
}

namespace {

void BringForward(std::vector<std::pair<std::string, std::shared_ptr<fw::Window>>>& windows,
                  const std::string& name, const std::string& title) {
  auto slot = std::find_if(windows.begin(), windows.end(), [&](const auto& kept) { return kept.first == name; });
  if (slot == windows.end()) slot = windows.insert(windows.end(), {name, nullptr});
  std::shared_ptr<fw::Window>& window = slot->second;
  if (!window || window->IsClosed()) {
    window = fw::NewWindow<ToolWindowStandIn>(title);
    Utils::PositionWindowOnCurrentDevice(window.get(), 6);
  }
  window->Show();
}

}  // namespace

void App::DoMenuItemCurves() { BringForward(fToolWindows, "Curves", Vask3_10_Strings::MenuItem_Curves()); }
void App::DoMenuItemInformation() {
  BringForward(fToolWindows, "Information", Vask3_10_Strings::MenuItem_Information());
}
void App::DoMenuItemColorimeter() {
  BringForward(fToolWindows, "Colorimeter", Vask3_10_Strings::MenuItem_Colorimeter());
}
void App::DoMenuItemHistory() { BringForward(fToolWindows, "History", Vask3_10_Strings::MenuItem_History()); }
void App::DoMenuItemEditCurves() {
  BringForward(fToolWindows, "EditCurves", Vask3_10_Strings::MenuItem_EditCurves());
}

void App::DoMenuItemSoftwareUpdate() { RunSoftwareUpdateCheck(false); }
