// The help viewer's window: one window with an HTML viewer that shows the
// page it was last asked for.
#include "fw/controls.h"
#include "fw/window.h"
#include "globals/HelpPages.h"

namespace {

class HelpWindow : public fw::Window {
  bool settingsApplied_;

 public:
  HelpWindow() : settingsApplied_(ApplySettings()), viewer(Add<fw::HTMLViewer>("viewer", 0, 0, 720, 560)) {
    viewer.SetLocks(true, true, true, true);
  }

  fw::HTMLViewer& viewer;

 private:
  bool ApplySettings() {
    SetKind(fw::WindowKind::Document);
    SetBounds(fw::Rect{80, 80, 720, 560});
    SetMinimumSize(320, 240);
    SetTitle("Help");
    return true;
  }
};

}  // namespace

void UniHelpEngine::Run(const fw::FolderItem& page) {
  std::shared_ptr<HelpWindow> window = fw::ImplicitInstance<HelpWindow>();
  window->viewer.LoadPage(page);
  Utils::Load5orXHelp(window->viewer, page);
  window->SetTitle(page.Name());
  window->Show();
}
