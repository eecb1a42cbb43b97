// toolkit-gallery OUTDIR: draws the toolkit's controls in their states on one
// window, offscreen and on the driven clock, and writes the whole window and
// one PNG per control and state into OUTDIR, so that the look can be
// reviewed from one folder. A development tool, not part of the application.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "fw/application.h"
#include "fw/clock.h"
#include "fw/events.h"
#include "fw/files.h"
#include "fw/picture.h"
#include "toolkit/containers.h"
#include "toolkit/custom_control.h"
#include "toolkit/labels.h"
#include "toolkit/option_box.h"
#include "toolkit/panel_selector.h"
#include "toolkit/tab_bar.h"
#include "toolkit/window.h"

namespace {

using namespace TavrelUI;

// A file name and the control it shows, in window coordinates.
struct Shot {
  std::string file;
  fw::Rect bounds;
};

class GalleryWindow : public OmbrixWindow {
 public:
  GalleryWindow() {
    SetTitle("Toolkit gallery");
    SetBounds(fw::Rect{0, 0, 1240, 600});
    Place<OmbrixButton>("button-enabled", fw::Rect{30, 30, 140, 38});
    Place<OmbrixButton>("button-disabled", fw::Rect{200, 30, 140, 38}).SetEnabled(false);

    auto& panel = Place<OmbrixContainer>("panel-shadow", fw::Rect{30, 110, 230, 150});
    panel.SetHasShadow(true);
    panel.Add<OmbrixButton>("button", 20, 20, 140, 38);
    auto& dark = Place<OmbrixContainer>("panel-dark", fw::Rect{290, 110, 200, 150});
    dark.SetHasShadow(true);
    dark.SetIsDark(true);
    auto& stage = Place<OmbrixStageContainer>("stage", fw::Rect{520, 110, 230, 150});
    stage.Add<OmbrixButton>("button", 20, 20, 140, 38);
    auto& modal = Place<OmbrixModalContainer>("modal-content", fw::Rect{520, 290, 230, 150});
    modal.Add<OmbrixButton>("button", 20, 20, 140, 38);

    int top = 290;
    auto label = [&](auto& l, const char* file, const char* text, int height) {
      l.SetText(text);
      shots.push_back({file, fw::Rect{30, top, 460, height}});
      top += height + 8;
    };
    label(Add<OmbrixHeaderLarge>("headerLarge", 30, top, 460, 34), "label-header-large.png", "Header large", 34);
    label(Add<OmbrixHeaderSmall>("headerSmall", 30, top, 460, 22), "label-header-small.png", "Header small", 22);
    label(Add<OmbrixHeaderControl>("headerControl", 30, top, 460, 20), "label-header-control.png", "Header control", 20);
    label(Add<OmbrixLabelName>("labelName", 30, top, 460, 22), "label-name.png", "Name label", 22);
    label(Add<OmbrixLabelValue>("labelValue", 30, top, 460, 22), "label-value.png", "Value label", 22);
    label(Add<OmbrixLabelContent>("labelContent", 30, top, 460, 20), "label-content.png", "Content label", 20);
    label(Add<OmbrixLabelContentSmall>("labelContentSmall", 30, top, 460, 18), "label-content-small.png",
          "Small content label", 18);
    PlaceSelectionWidgets();
  }

  // The option boxes, a panel selector and tab bars in their states, in the
  // right-hand column.
  void PlaceSelectionWidgets() {
    struct BoxState {
      const char* name;
      OmbrixOptionBox::Types type;
      bool value, enabled;
      const char* subtext;
    };
    const BoxState boxes[] = {
        {"option-checkbox", OmbrixOptionBox::Checkbox, false, true, ""},
        {"option-checkbox-checked", OmbrixOptionBox::Checkbox, true, true, "(recommended)"},
        {"option-checkbox-disabled-checked", OmbrixOptionBox::Checkbox, true, false, "(recommended)"},
        {"option-radio", OmbrixOptionBox::Radio, false, true, ""},
        {"option-radio-checked", OmbrixOptionBox::Radio, true, true, ""},
        {"option-radio-disabled-checked", OmbrixOptionBox::Radio, true, false, ""},
    };
    int top = 30;
    for (const BoxState& b : boxes) {
      auto& box = Place<OmbrixOptionBox>(b.name, fw::Rect{800, top, 410, 22});
      box.SetTransparent(true);
      box.SetType(b.type);
      box.SetText(b.type == OmbrixOptionBox::Radio ? "Wide gamut display" : "Don't show this message again");
      box.SetSubtext(b.subtext);
      box.SetValue(b.value);
      box.SetEnabled(b.enabled);
      top += 30;
    }
    auto& coloured = Place<OmbrixOptionBox>("option-radio-text-color", fw::Rect{800, top, 410, 22});
    coloured.SetType(OmbrixOptionBox::Radio);
    coloured.SetText("sRGB");
    coloured.SetTextColor(fw::ColorFromHex(0x2F7FD7));
    coloured.SetOverrideTextColor(true);

    auto& selector = Place<OmbrixPanelSelector>("panel-selector", fw::Rect{800, 250, 410, 190});
    auto icon = [](fw::Color color) {
      fw::Picture p = fw::Picture::ForScale(64, 48, 2);
      p.GetGraphics().SetDrawingColor(color);
      p.GetGraphics().FillRoundRectangle(0, 0, 64, 48, 12, 12);
      return p;
    };
    selector.AddItem(std::make_shared<OmbrixPanelSelectorItem>(icon(fw::ColorFromHex(0xD7172F)), "Calibrate",
                                                               "Measure this display", false));
    selector.AddItem(std::make_shared<OmbrixPanelSelectorItem>(fw::Picture(), "Soft proof"));
    selector.AddItem(std::make_shared<OmbrixPanelSelectorItem>(icon(fw::ColorFromHex(0x2F7FD7)), "Match",
                                                               "Not available", true));
    selector.SetSelectedItem(selector.ItemAt(0));

    auto tabs = [&](const char* name, int tabTop) -> OmbrixTabBar& {
      auto& bar = Place<OmbrixTabBar>(name, fw::Rect{800, tabTop, 193, 38});
      bar.AddItem(std::make_shared<OmbrixTabBarItem>("Proof"));
      bar.AddItem(std::make_shared<OmbrixTabBarItem>("Tune the display profile"));
      bar.SetSelectedItem(bar.ItemAt(0));
      return bar;
    };
    tabs("tab-bar", 455);
    tabs("tab-bar-disabled-tab", 500).ItemAt(1)->SetEnabled(false);
    tabs("tab-bar-disabled", 545).SetEnabled(false);
  }

  template <class T>
  T& Place(const std::string& name, fw::Rect r) {
    shots.push_back({name + ".png", r});
    return Add<T>(name, r.left, r.top, r.width, r.height);
  }

  std::vector<Shot> shots;
};

// The part of the window's picture around r, with room for the shadow.
fw::Picture Crop(const fw::Picture& whole, const fw::Window& window, fw::Rect r) {
  constexpr int kMargin = 12;
  const double scale = whole.ScaleFactor();
  fw::Rect area{r.left - kMargin, r.top - kMargin, r.width + 2 * kMargin, r.height + 2 * kMargin};
  fw::Picture part = window.BitmapForCaching(area.width, area.height);
  part.GetGraphics().DrawPicture(whole, 0, 0, area.width, area.height, area.left * scale, area.top * scale,
                                 area.width * scale, area.height * scale);
  return part;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: toolkit-gallery OUTDIR\n");
    return 2;
  }
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  try {
    fw::SetClockSource(std::make_shared<fw::DrivenClock>(0));
    fw::Application app("toolkit-gallery");
    app.Open();
    const fw::FolderItem folder(argv[1]);
    if (!folder.CreateFolders() && !folder.IsFolder()) {
      std::fprintf(stderr, "toolkit-gallery: cannot make the folder %s\n", folder.Path().c_str());
      return 1;
    }
    auto window = fw::NewWindow<GalleryWindow>();
    window->Show();
    fw::AllowEventsFor(6);

    fw::Picture whole = window->BitmapForCaching(window->Width(), window->Height());
    window->DrawInto(whole.GetGraphics(), 0, 0);
    whole.SaveAsPNG(folder.Child("window.png"));
    for (const Shot& shot : window->shots) Crop(whole, *window, shot.bounds).SaveAsPNG(folder.Child(shot.file));
    std::printf("toolkit-gallery: %zu pictures in %s\n", window->shots.size() + 1, folder.Path().c_str());
    window->Close();
    fw::DoEvents();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "toolkit-gallery: %s\n", e.what());
    return 1;
  }
  return 0;
}
