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
    SetBounds(fw::Rect{0, 0, 780, 600});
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
