// The gallery's page of the room-light sheets: each page of the measurement
// sheet and of the light-meter sheet, through the sheet over a window.
#include <functional>
#include <memory>
#include <string>

#include "customsettings/modalAmbientMeasurement.h"
#include "customsettings/modalLuxandraMeter.h"
#include "fw/events.h"
#include "fw/picture.h"
#include "fw/thread.h"
#include "gallery_custom_settings.h"
#include "toolkit/labels.h"
#include "toolkit/modal.h"
#include "toolkit/window.h"

namespace gallery {
namespace {

using namespace TavrelUI;

class RoomLightWindow : public OmbrixWindow {
 public:
  RoomLightWindow() {
    SetTitle("Room light");
    SetBounds(fw::Rect{40, 40, 900, 680});
    auto& title = Add<OmbrixHeaderControl>("title", 32, 30, 300, 20);
    title.SetText("Calibration Settings");
  }
};

// Has the same signature as the Save of the custom-settings page; the unnamed namespace keeps the
// two apart, so each opens its own window class. The content belongs to the sheet from here on,
// and a null pose leaves it as it opened.
void Save(std::unique_ptr<OmbrixModalContainer> content, const std::function<void()>& pose,
          const fw::FolderItem& file) {
  auto window = fw::NewWindow<RoomLightWindow>();
  window->Show();
  fw::AllowEventsFor(1);
  OmbrixModal::ShowIn(std::make_unique<OmbrixModal>(std::move(content)), window.get());
  fw::Thread::Sleep(OmbrixModal::kSlideMilliseconds + 40);
  fw::DoEvents();
  if (pose) pose();
  // Lets the changes a pose made take effect before the window is drawn.
  fw::Thread::Sleep(20);
  fw::DoEvents();
  fw::Picture whole = window->BitmapForCaching(window->Width(), window->Height());
  window->DrawInto(whole.GetGraphics(), 0, 0);
  whole.SaveAsPNG(file);
  window->Close();
  fw::DoEvents();
}

// The measurement's results as a reading of `lux` would give them, without
// a colorimeter.
void ShowResultsOf(modalAmbientMeasurement& sheet, int level) {
  // The level is an index, not a lux value, and picks the entries of gWlRecc and gWpRecc directly,
  // so it must lie within both; the caller here passes 2.
  sheet.gAmbientIndex = level;
  sheet.valueLevel->SetText("Room light is " + modalAmbientMeasurement::GetStr5555(level) + ".");
  sheet.valueDescription->SetText("This level is " + modalAmbientMeasurement::GetStr5566(level));
  sheet.valueBrightness->SetText(std::to_string(sheet.gWlRecc[level]) + " cd/m^2");
  sheet.valueWhitePoint->SetText(std::to_string(sheet.gWpRecc[level]));
  // The results canvas takes the place of the placement canvas: it is moved to the left edge
  // before it is made visible.
  sheet.canvasPlaceSensor->SetVisible(false);
  sheet.canvasValues->SetLeft(0);
  sheet.canvasValues->SetVisible(true);
}

}  // namespace

// Writes two pictures of the measurement sheet and four of the light-meter sheet, and so returns
// 6.
int WriteRoomLightPictures(const fw::FolderItem& folder) {
  int written = 0;
  auto save = [&](std::unique_ptr<OmbrixModalContainer> content, const std::function<void()>& pose,
                  const char* name) {
    Save(std::move(content), pose, folder.Child(name));
    ++written;
  };
  save(std::make_unique<modalAmbientMeasurement>(), nullptr, "room-light-placement.png");
  {
    auto sheet = std::make_unique<modalAmbientMeasurement>();
    auto* shown = sheet.get();
    save(std::move(sheet), [shown] { ShowResultsOf(*shown, 2); }, "room-light-results.png");
  }
  const char* entries[] = {"light-meter-reading1.png", "light-meter-reading2.png", "light-meter-reading3.png"};
  for (int reading = 0; reading < 3; ++reading) {
    auto sheet = std::make_unique<modalLuxandraMeter>();
    auto* shown = sheet.get();
    save(std::move(sheet),
         [shown, reading] {
           // Confirms the earlier readings first: for reading 2 (the third picture), 100 is
           // entered and OK pressed twice, then 120.5 is typed and left unconfirmed so that the
           // entry page stays up.
           for (int i = 0; i < reading; ++i) {
             shown->valueField->SetText("100");
             shown->buttonOK->Press();
           }
           shown->valueField->SetText("120.5");
         },
         entries[reading]);
  }
  {
    auto sheet = std::make_unique<modalLuxandraMeter>();
    auto* shown = sheet.get();
    save(std::move(sheet),
         [shown] {
           // One press more than the third entry picture has: the third OK completes the readings
           // and brings up the results.
           for (int i = 0; i < 3; ++i) {
             shown->valueField->SetText("100");
             shown->buttonOK->Press();
           }
         },
         "light-meter-results.png");
  }
  return written;
}

}  // namespace gallery
