#include "gallery_display_setup.h"

#include <memory>
#include <string>

#include "displaysetup/displaySetupChooser.h"
#include "displaysetup/modalDisplayChange.h"
#include "displaysetup/modalDisplayEdit.h"
#include "displaysetup/modalLCDRGBWarning.h"
#include "displaysetup/modalResetKelvin.h"
#include "fw/events.h"
#include "fw/picture.h"
#include "fw/thread.h"
#include "globals/Globals.h"
#include "globals/PluginClasses.h"
#include "test_world/world.h"
#include "toolkit/modal.h"
#include "toolkit/window.h"

namespace gallery {
namespace {

using namespace TavrelUI;

void Write(fw::Window& window, const fw::FolderItem& file) {
  fw::Thread::Sleep(20);
  fw::DoEvents();
  fw::Picture whole = window.BitmapForCaching(window.Width(), window.Height());
  window.DrawInto(whole.GetGraphics(), 0, 0);
  whole.SaveAsPNG(file);
}

// Shows the content over the window through a sheet, writes the picture
// and closes the sheet again.
void WriteSheet(fw::Window& window, std::unique_ptr<OmbrixModalContainer> content, const fw::FolderItem& file) {
  OmbrixModal* sheet = OmbrixModal::ShowIn(std::make_unique<OmbrixModal>(std::move(content)), &window);
  fw::Thread::Sleep(OmbrixModal::kSlideMilliseconds + 40);
  fw::DoEvents();
  Write(window, file);
  if (sheet) sheet->Close();
  fw::Thread::Sleep(OmbrixModal::kSlideMilliseconds + 40);
  fw::DoEvents();
}

}  // namespace

int WriteDisplaySetupPictures(const fw::FolderItem& folder) {
  // The records go to a world of the page's own (its folders, not the
  // user's), with a record of each display and the first one chosen.
  test_world::World page({.application = false, .services = false, .records = true, .firstDisplay = true});

  int written = 0;
  {
    auto window = fw::NewWindow<OmbrixWindow>();
    window->SetTitle("Display setup");
    window->SetBounds(fw::Rect{60, 60, 600, 540});
    window->Show();
    fw::AllowEventsFor(1);
    auto& panel = window->Add<displaySetupChooser>("display", 40, 30, displaySetupChooser::kWidth,
                                                   displaySetupChooser::kHeight);
    Write(*window, folder.Child("display-chooser.png"));
    ++written;
    WriteSheet(*window, std::make_unique<modalDisplayChange>(Globals::gGamma), folder.Child("display-switch-sheet.png"));
    ++written;
    fw::JSONItem data;
    data.SetValue("make", fw::Variant(panel.valueMake().Text()));
    data.SetValue("model", fw::Variant(panel.valueModel().Text()));
    WriteSheet(*window, std::make_unique<modalDisplayEdit>(data), folder.Child("display-edit-sheet.png"));
    ++written;
    // The other layout: a make that is not in the list.
    data.SetValue("make", fw::Variant("Acme Corp"));
    WriteSheet(*window, std::make_unique<modalDisplayEdit>(data), folder.Child("display-edit-sheet-other.png"));
    ++written;
    WriteSheet(*window, std::make_unique<modalLCDRGBWarning>(), folder.Child("rgb-warning-sheet.png"));
    ++written;
    Globals::gGamma.SetTargetWhitePoint(int64_t{5000});
    WriteSheet(*window, std::make_unique<modalResetKelvin>(), folder.Child("kelvin-preset-sheet.png"));
    ++written;
    window->Close();
    fw::DoEvents();
  }

  return written;
}

}  // namespace gallery
