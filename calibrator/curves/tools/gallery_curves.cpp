#include "gallery_curves.h"

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

#include "app/App.h"
#include "curves/Curves.h"
#include "curves/CurvesEdit.h"
#include "curves/CurvesNew.h"
#include "displayinfo/DisplayInfo.h"
#include "engine/HeadlessCalibrateHost.h"
#include "fw/application.h"
#include "fw/clock.h"
#include "fw/events.h"
#include "fw/picture.h"
#include "fw/services.h"
#include "fw/thread.h"
#include "fw/timer.h"
#include "globals/Globals.h"
#include "globals/Placement.h"
#include "infowindows/Information.h"
#include "infowindows/ValidationResults.h"
#include "sim/sim.h"
#include "tasks/CalibrationChoice.h"

namespace gallery {
namespace {

// A display whose channels answer with gammas of their own, so that the
// three channels' curves part, and a colorimeter on it.
constexpr const char* kDescription = R"({ "displays": [
  { "id": 1, "connector": "SIM-1", "main": true, "bounds": { "x": 0, "y": 0, "width": 1280, "height": 800 },
    "edid": { "vendor": "TVR", "product": 4097, "serial": 1001, "name": "Tavrel Sim 24", "widthCm": 53, "heightCm": 30 },
    "model": { "primaries": { "red": [0.640, 0.330], "green": [0.300, 0.600], "blue": [0.150, 0.060] },
               "white": [0.3127, 0.3290], "black": 0.25, "peak": 160,
               "response": { "red": { "gamma": 2.4 }, "green": { "gamma": 2.2 }, "blue": { "gamma": 2.0 } },
               "noise": { "sigma": 0.001, "seed": 7 } } } ],
  "colorimeters": [ { "kind": "H", "serial": "00000001", "display": 1 } ],
  "room": { "lux": 120 } })";

constexpr int64_t kToolPlacement = 6;  // where the Curves command places the viewer

// A window the run shows modally (an error) is written to standard error and
// put away, so that the page never waits for a user.
class ModalWindowsAway : public fw::Timer {
 public:
  ModalWindowsAway() {
    SetPeriod(50);
    SetMode(kModeMultiple);
  }

 protected:
  void Event_Action() override {
    fw::Application* application = fw::Application::Current();
    for (int i = 0; application && i < application->WindowCount(); ++i) {
      fw::Window* window = application->WindowAt(i);
      if (!window || !window->IsModal() || !window->Visible()) continue;
      std::fprintf(stderr, "toolkit-gallery: curves viewer: a window \"%s\" was put away\n", window->Title().c_str());
      window->Hide();
    }
  }
};

// An environment variable set for the scope and put back after it.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const std::string& value) : name_(name) {
    if (const char* before = std::getenv(name)) before_ = before;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedVariable() {
    if (before_) setenv(name_, before_->c_str(), 1);
    else unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> before_;
};

}  // namespace

// The grey calibration as the calibration window runs it, Continue pressed
// whenever it waits; true when it completed.
bool CalibrateGrey() {
  Globals::gGammaTracker.ReplaceCurrent(calibration_choice::kGreySolver);
  Globals::RefreshGammaObject();
  std::unique_ptr<CoreSample> task = calibration_choice::MakeCalibrateTask("CalibrateG");
  HeadlessCalibrateHost host;
  host.Bind(*task, 0);
  for (bool ended = host.Run(); !ended;) ended = host.Continue();
  return host.Result() == 1;
}

namespace {

// The window drawn whole into a PNG of the folder.
void Grab(fw::Window& window, const fw::FolderItem& folder, const std::string& name) {
  fw::AllowEventsFor(1);
  fw::DoEvents();
  fw::Picture whole = window.BitmapForCaching(window.Width(), window.Height());
  window.DrawInto(whole.GetGraphics(), 0, 0);
  whole.SaveAsPNG(folder.Child(name));
}

// Presses on arrow pairs as a user shaping the curve: `presses` on each
// pair of `pairs`, up or down.
void Shape(CurveEditForm& window, std::initializer_list<int> pairs, int presses, bool up) {
  for (int pair : pairs) {
    UpDownArrows& arrows = window.m_UpDownArrows(pair);
    for (int i = 0; i < presses; ++i) (up ? arrows.onUp : arrows.onDown)(pair);
  }
}

}  // namespace

int WriteCurvesViewerPictures(const fw::FolderItem& folder) {
  const fw::FolderItem world = folder.Child("curves-viewer-world");
  world.CreateFolders();
  ScopedVariable config("XDG_CONFIG_HOME", world.Child("config").Path());
  ScopedVariable data("XDG_DATA_HOME", world.Child("data").Path());
  const std::optional<sim::Description> before =
      sim::Enabled() ? std::optional<sim::Description>(sim::Active()) : std::nullopt;
  sim::UseDescription(sim::ParseDescription(kDescription, "curves-viewer.json", world.Path()));
  // The run's waits on the sim clock, which moves the virtual hardware's time.
  fw::SetClockSource(nullptr);
  auto services = fw::ScriptedServices::Install();

  // The display list of this world, not one a page before left behind.
  Globals::gGamma = plugins::Lumtra();
  Globals::gGammaTracker = plugins::LumtraTracker();

  int written = 0;
  {
    App app;  // the main application's object, as the run and the command expect it
    ModalWindowsAway modalWindows;
    Globals::LoadPreferences();
    if (Globals::Constructor()) {
      Globals::OpenSensor(3);
      Globals::gSensor.Initialize(0, 1);
      if (Globals::gSensor.DeviceIsPresent() && CalibrateGrey()) {
        auto viewer = fw::NewWindow<Curves>();
        Globals::gCurves = viewer.get();
        Utils::PositionWindowOnCurrentDevice(viewer.get(), kToolPlacement);
        viewer->Show();
        Grab(*viewer, folder, "curves-viewer.png");
        ++written;
        viewer->Close();
        fw::DoEvents();

        // The information window as the Information command shows it.
        auto information = fw::NewWindow<Information>();
        Globals::gInfo = information.get();
        Utils::PositionWindowOnCurrentDevice(information.get(), kToolPlacement);
        information->Show();
        Grab(*information, folder, "information-window.png");
        ++written;
        information->Close();
        fw::DoEvents();

        // The check results window on the same calibration, as App::Validate
        // shows it.
        auto results = ValidationResultsDialog::Instance();
        results->Show();
        Grab(*results, folder, "check-results-window.png");
        ++written;
        results->Close();
        fw::DoEvents();

        // The editor after the mid-tones were lifted on all three channels
        // and the shadows lowered on red alone.
        auto editor = fw::NewWindow<CurvesEdit>();
        Globals::gCurvesEdit = editor.get();
        Utils::PositionWindowOnCurrentDevice(editor.get(), kToolPlacement);
        editor->Show();
        fw::DoEvents();
        Shape(*editor, {3, 4, 5}, 12, true);
        editor->m_Channel().SetListIndex(1);
        Shape(*editor, {0, 1}, 8, false);
        Grab(*editor, folder, "curves-editor.png");
        ++written;
        editor->DoReset();
        editor->Close();
        fw::DoEvents();

        // The new-curve window, shown without waiting, after the green
        // channel's highlights were raised.
        auto newCurve = fw::NewWindow<CurvesNew>();
        Utils::PositionWindowOnCurrentDevice(newCurve.get(), kToolPlacement);
        newCurve->Show();
        fw::DoEvents();
        newCurve->m_Channel().SetListIndex(2);
        Shape(*newCurve, {6, 7}, 16, true);
        Grab(*newCurve, folder, "curves-new.png");
        ++written;
        newCurve->Close();
        fw::DoEvents();
      }
      for (const auto& shown : services->Transcript())
        if (shown.kind == "message") std::fprintf(stderr, "toolkit-gallery: curves viewer: %s\n", shown.text.c_str());
    }
    Globals::Destructor();
    Globals::gGamma = plugins::Lumtra();
    Globals::gGammaTracker = plugins::LumtraTracker();
    Globals::gRBA.reset();
    Globals::gNewPrefs.reset();
    Globals::gT3U_Prefs.reset();
    DisplayInfo::ClearStore();
  }

  fw::ScriptedServices::Uninstall();
  if (before) sim::UseDescription(*before);
  fw::SetClockSource(std::make_shared<fw::DrivenClock>(fw::Microseconds()));
  return written;
}

}  // namespace gallery
