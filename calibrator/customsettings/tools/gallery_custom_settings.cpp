/*
 * Draws the custom gamma, brightness and white-point sheets into PNG files, each sheet over a new
 * window that is closed once its picture is saved. WriteCustomSettingsPictures chooses the
 * content, the pose and the file name; Save shows, waits, poses and draws. State passes through
 * Globals::gGamma: the calibration object is requested first, the target white point is set before
 * each kind of white-point sheet is built, and both globals are replaced by default objects at the
 * end.
 */
#include "gallery_custom_settings.h"

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "customsettings/modalOtherBrightness.h"
#include "customsettings/modalOtherGammaCurve.h"
#include "customsettings/modalOtherWhitePoint.h"
#include "fw/clock.h"
#include "fw/events.h"
#include "fw/picture.h"
#include "fw/thread.h"
#include "globals/Globals.h"
#include "globals/PluginClasses.h"
#include "test_world/world.h"
#include "toolkit/labels.h"
#include "toolkit/modal.h"
#include "toolkit/window.h"

namespace gallery {
namespace {

using namespace TavrelUI;

// The gallery's display, with a virtual colorimeter where the colorimeter
// window's patch lies.
constexpr const char* kDescription = R"({ "displays": [
  { "id": 1, "connector": "SIM-1", "main": true, "bounds": { "x": 0, "y": 0, "width": 1280, "height": 800 } }
], "colorimeters": [ { "kind": "H", "serial": "00000001", "display": 1, "position": { "x": 300, "y": 300 } } ] })";

// A window with some of a settings panel behind the sheet.
class BehindWindow : public OmbrixWindow {
 public:
  BehindWindow() {
    SetTitle("Custom settings");
    SetBounds(fw::Rect{60, 60, 760, 480});
    auto& title = Add<OmbrixHeaderControl>("title", 32, 30, 300, 20);
    title.SetText("White Point");
    auto& text = Add<OmbrixLabelContent>("text", 32, 60, 600, 40);
    text.SetText("The sheet lies over the window, which shows blurred and darkened behind it.");
  }
};

// Shows the content through a sheet, lets `pose` put it in its state once
// it is shown, and writes the window.
void Save(std::unique_ptr<OmbrixModalContainer> content, const std::function<void()>& pose,
          const fw::FolderItem& file) {
  auto window = fw::NewWindow<BehindWindow>();
  window->Show();
  fw::AllowEventsFor(1);
  OmbrixModal::ShowIn(std::make_unique<OmbrixModal>(std::move(content)), window.get());
  // The wait outlasts the slide by 40 ms, so the pose and the picture meet the sheet at rest and
  // not halfway in.
  fw::Thread::Sleep(OmbrixModal::kSlideMilliseconds + 40);
  fw::DoEvents();
  if (pose) pose();
  fw::Thread::Sleep(20);
  fw::DoEvents();
  fw::Picture whole = window->BitmapForCaching(window->Width(), window->Height());
  window->DrawInto(whole.GetGraphics(), 0, 0);
  whole.SaveAsPNG(file);
  window->Close();
  fw::DoEvents();
}

}  // namespace

// The variable's presence decides, not its content: one set to an empty text still gives "".
std::string GalleryDisplays() { return std::getenv("TAVREL_SIMULATION") ? "" : kDescription; }

// Does nothing without a current world; gGamma then stays as it was.
void UseCalibrationObject() {
  if (test_world::World* world = test_world::World::Current()) world->NewTracker();
}

int WriteCustomSettingsPictures(const fw::FolderItem& folder) {
  UseCalibrationObject();
  int written = 0;
  auto save = [&](std::unique_ptr<OmbrixModalContainer> content, const std::function<void()>& pose,
                  const char* name) {
    Save(std::move(content), pose, folder.Child(name));
    ++written;
  };
  save(std::make_unique<modalOtherGammaCurve>(2.2), nullptr, "custom-gamma.png");
  save(std::make_unique<modalOtherGammaCurve>(4.0), nullptr, "custom-gamma-ok-disabled.png");
  save(std::make_unique<modalOtherBrightness>(-1), nullptr, "custom-brightness.png");
  {
    auto brightness = std::make_unique<modalOtherBrightness>(-1);
    // Save takes ownership, so the pointer is taken before the move; the pose uses it while the
    // window is still open.
    auto* shown = brightness.get();
    save(std::move(brightness), [shown] { shown->valueField->SetText("3000"); }, "custom-brightness-ok-disabled.png");
  }
  Globals::gGamma.SetTargetWhitePoint(int64_t{6500});
  save(std::make_unique<modalOtherWhitePoint>(), nullptr, "custom-white-point.png");
  {
    auto white = std::make_unique<modalOtherWhitePoint>();
    auto* shown = white.get();
    save(std::move(white), [shown] { shown->valueKelvin->SetText("2999"); }, "custom-white-point-ok-disabled.png");
  }
  // A target of -1 in place of a temperature brings the sheet up in CIE mode, so it has to be set
  // before the sheet is made and shown.
  Globals::gGamma.SetTargetWhitePoint(int64_t{-1});
  save(std::make_unique<modalOtherWhitePoint>(), nullptr, "custom-white-point-cie.png");
  // Seven pictures come from this function and six from the room-light pages, so the result is 13.
  written += WriteRoomLightPictures(folder);
  Globals::gGamma = plugins::Lumtra();
  Globals::gGammaTracker = plugins::LumtraTracker();
  return written;
}

}  // namespace gallery
