// The gallery's page of the menus: pop-up menus closed (with a selection,
// with a label too long for the box, without a selection, disabled), one
// open with its menu window slid out under it, and a radio accordion with
// its selected item expanded, a disabled item and a detail text, at rest
// and during a slide to another item.
#include "gallery_menus.h"

#include "gallery_render.h"

#include "fw/clock.h"
#include "fw/events.h"
#include "fw/graphics.h"
#include "fw/picture.h"
#include "fw/thread.h"
#include "ui/popup_menu.h"
#include "ui/radio_accordion.h"
#include "toolkit/window.h"

namespace gallery {
namespace {

using namespace TavrelUI;

constexpr int kMenuWidth = 220, kMenuHeight = 30;

// An accordion clicked through its own handlers, as the framework calls them.
class ClickedAccordion : public OmbrixRadioAccordion {
 public:
  void ClickAt(int x, int y) {
    if (Event_MouseDown(x, y)) Event_MouseUp(x, y);
  }
};

class MenusWindow : public OmbrixWindow {
 public:
  MenusWindow() {
    SetTitle("Menus");
    SetBounds(fw::Rect{60, 60, 760, 470});
    const char* names[] = {"selected", "long", "unselected", "disabled"};
    for (int i = 0; i < 4; ++i) {
      auto& menu = Add<OmbrixPopupMenu>(names[i], 20, 20 + i * 50, kMenuWidth, kMenuHeight);
      closed[i] = &menu;
      for (const char* text : {"Native white point", "D50", "D65", "-", "Custom…"})
        menu.AddItem(std::make_shared<OmbrixPopupMenuItem>(text));
    }
    closed[0]->SetSelectedItem(closed[0]->ItemAt(2));
    closed[1]->ItemAt(0)->SetText("A display name far too long to fit into the box");
    closed[1]->SetSelectedItem(closed[1]->ItemAt(0));
    closed[2]->SetUnselectedText("Choose a white point");
    closed[3]->SetSelectedItem(closed[3]->ItemAt(1));
    closed[3]->SetEnabled(false);

    open = &Add<OmbrixPopupMenu>("open", 20, 240, kMenuWidth, kMenuHeight);
    for (const char* text : {"Built-in display", "Studio monitor", "-", "Projector", "Television"})
      open->AddItem(std::make_shared<OmbrixPopupMenuItem>(text));
    open->SetSelectedItem(open->ItemAt(1));

    accordion = &Add<ClickedAccordion>("accordion", 300, 20, 440, 380);
    accordion->onOpening = [this] {
      auto add = [this](const char* title, const char* subtitle, const char* description) {
        auto item = std::make_shared<OmbrixRadioAccordionItem>(title, subtitle, description);
        accordion->AddItem(item);
        return item;
      };
      add("White LED", "Most displays made since 2010", "");
      auto wide = add("Wide-gamut LED", "Displays that cover the wider colour spaces",
                      "Choose this for displays that advertise a wide colour gamut, such as those covering most "
                      "of the cinema or print colour spaces. The measurements are corrected for the narrower "
                      "spectral peaks of their backlight.");
      wide->SetDetail("(recommended)");
      add("CCFL", "Older displays with fluorescent tubes", "");
      auto oled = add("OLED", "", "Self-lit pixels");
      oled->SetEnabled(false);
      accordion->SetSelectedItem(wide);
    };
  }
  OmbrixPopupMenu* closed[4] = {};
  OmbrixPopupMenu* open = nullptr;
  ClickedAccordion* accordion = nullptr;
};

fw::Picture Crop(const fw::Picture& whole, const fw::Window& window, fw::Rect r) {
  constexpr int kMargin = 8;
  const double scale = whole.ScaleFactor();
  const fw::Rect area{r.left - kMargin, r.top - kMargin, r.width + 2 * kMargin, r.height + 2 * kMargin};
  fw::Picture part = window.BitmapForCaching(area.width, area.height);
  part.GetGraphics().DrawPicture(whole, 0, 0, area.width, area.height, area.left * scale, area.top * scale,
                                 area.width * scale, area.height * scale);
  return part;
}

}  // namespace

int WriteMenuPictures(const fw::FolderItem& folder) {
  auto window = fw::NewWindow<MenusWindow>();
  window->Show();
  fw::AllowEventsFor(6);
  int written = 0;
  auto save = [&](const fw::Picture& picture, const std::string& name) {
    picture.SaveAsPNG(folder.Child(name));
    ++written;
  };

  const fw::Picture closed = Render(*window);
  const char* names[] = {"popup-selected.png", "popup-long-label.png", "popup-unselected.png", "popup-disabled.png"};
  for (int i = 0; i < 4; ++i) save(Crop(closed, *window, window->closed[i]->Bounds()), names[i]);
  save(Crop(closed, *window, window->accordion->Bounds()), "accordion.png");

  // A fifth of the way through the slide from the selected item to the third.
  ClickedAccordion& accordion = *window->accordion;
  const auto third = accordion.ItemAt(2);
  accordion.ClickAt(30, static_cast<int>(third->Bounds()->top) + 11);
  fw::Thread::Sleep(OmbrixRadioAccordion::kSlideMilliseconds / 5);
  fw::AllowEventsFor(6);
  save(Crop(Render(*window), *window, accordion.Bounds()), "accordion-sliding.png");
  fw::Thread::Sleep(OmbrixRadioAccordion::kSlideMilliseconds);
  fw::AllowEventsFor(6);

  // The open menu: the window and the menu window over it, where the
  // desktop would show them once the slide has ended.
  window->open->PopUp();
  fw::Thread::Sleep(GraffitiMenuWindow::kSlideMilliseconds + 40);
  fw::AllowEventsFor(6);
  GraffitiMenuWindow& menu = *window->open->MenuWindow();
  fw::Picture desktop = Render(*window);
  fw::Graphics& g = desktop.GetGraphics();
  fw::Picture list = Render(menu);
  g.DrawPicture(list, menu.Left() - window->Left(), menu.Top() - window->Top());
  const fw::Rect control = window->open->Bounds();
  save(Crop(desktop, *window,
            fw::Rect{control.left, control.top, control.width, control.height + menu.Height()}),
       "popup-open.png");
  save(desktop, "menus-window.png");
  window->Close();
  fw::DoEvents();
  return written;
}

}  // namespace gallery
