// The colorimeter window's page of the toolkit gallery.
#include "gallery_colorimeter.h"

#include <memory>

#include "app/App.h"
#include "colorimeter/Colorimeter.h"
#include "fw/events.h"
#include "fw/picture.h"
#include "gallery_custom_settings.h"
#include "gallery_render.h"
#include "globals/Globals.h"

namespace gallery {
namespace {

// The application object as the window sees it on the gallery's display:
// the colorimeter check opens the virtual colorimeter and asks nothing.
class PageApp : public App {
 public:
  bool SensorIsSelected(bool, bool, int64_t) override {
    Globals::gSensor.Initialize(2, 0);
    return Globals::gSensor.DeviceIsPresent();
  }
};

}  // namespace

int WriteColorimeterPictures(const fw::FolderItem& folder) {
  // The window reads the display list, and places itself on the display
  // being worked on.
  if (Globals::gGamma.IsNil()) UseCalibrationObject();
  PageApp app;
  app.IndexBacklightPopupsInit();
  Globals::OpenSensor(3);
  auto window = fw::NewWindow<Colorimeter>();
  Globals::gColorimeter = window.get();
  window->Show();
  fw::AllowEventsFor(6);
  for (CopyPasteTextField* field : {&window->m_RGB_R(), &window->m_RGB_G(), &window->m_RGB_B()}) field->SetText("128");
  window->SetColor();
  fw::AllowEventsFor(2);
  window->TakeReading().Press();
  fw::AllowEventsFor(2);
  Render(*window).SaveAsPNG(folder.Child("colorimeter-window.png"));
  window->Close();
  fw::DoEvents();
  Globals::gSensor = plugins::Vomerix();
  return 1;
}

}  // namespace gallery
