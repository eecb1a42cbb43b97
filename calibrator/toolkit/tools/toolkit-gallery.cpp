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
#include "toolkit/button.h"
#include "toolkit/containers.h"
#include "toolkit/custom_control.h"
#include "toolkit/labels.h"
#include "toolkit/listbox.h"
#include "toolkit/progress_bar.h"
#include "toolkit/separator.h"
#include "toolkit/slider.h"
#include "toolkit/switch.h"
#include "toolkit/text_input.h"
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
    SetBounds(fw::Rect{0, 0, 780, 900});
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

    // Value controls and inputs, from y 560 down.
    Place<OmbrixSwitch>("switch-off", fw::Rect{30, 560, 52, 28});
    Place<OmbrixSwitch>("switch-on", fw::Rect{110, 560, 52, 28}).SetValue(true);
    auto& switchDisabled = Place<OmbrixSwitch>("switch-disabled-on", fw::Rect{190, 560, 52, 28});
    switchDisabled.SetValue(true);
    switchDisabled.SetEnabled(false);
    Place<OmbrixSwitch>("switch-disabled-off", fw::Rect{270, 560, 52, 28}).SetEnabled(false);

    auto& slider = Place<OmbrixSlider>("slider-three-stops", fw::Rect{30, 610, 212, 18});
    slider.ColorStops = {fw::ColorFromHex(0x276EBE), fw::ColorFromHex(0xFEFEFE), fw::ColorFromHex(0xFBB058)};
    slider.SetValue(30);
    Place<OmbrixSlider>("slider-no-stops", fw::Rect{270, 610, 212, 18}).SetValue(50);
    auto& sliderDisabled = Place<OmbrixSlider>("slider-disabled", fw::Rect{510, 610, 212, 18});
    sliderDisabled.ColorStops = {fw::ColorFromHex(0x010101), fw::ColorFromHex(0xFEFEFE)};
    sliderDisabled.SetValue(80);
    sliderDisabled.SetEnabled(false);

    Place<OmbrixSeparator>("separator-horizontal", fw::Rect{30, 650, 200, 1});
    Place<OmbrixSeparator>("separator-vertical", fw::Rect{260, 640, 1, 40});
    auto& rule = Place<OmbrixSeparator>("separator-custom", fw::Rect{290, 660, 200, 1});
    rule.SetCustomColor(fw::ColorFromHex(0xD7172F));
    rule.SetHasCustomColor(true);

    auto& list = Place<OmbrixListbox>("listbox", fw::Rect{520, 650, 230, 150});
    list.SetFontName("Helvetica-Light");  // rows as high as the toolkit's text
    list.SetFontSize(14);
    for (const char* row : {"Display 1", "Display 2", "-", "Other display…"}) list.AddRow(row);
    list.SetListIndex(1);

    auto& bar = Place<OmbrixProgressBar>("progressbar-band", fw::Rect{30, 700, 220, 24});
    bar.SetValueMaximum(100);
    bar.SetValue(40);
    bar.SetTargetLow(50);
    bar.SetTargetHigh(70);
    auto& pulsing = Place<OmbrixProgressBar>("progressbar-pulsing", fw::Rect{270, 700, 220, 24});
    pulsing.SetValueMaximum(100);
    pulsing.SetValue(90);
    pulsing.SetIsPulsing(true);
    auto& custom = Place<OmbrixProgressBar>("progressbar-custom", fw::Rect{30, 740, 220, 24});
    custom.SetValueMaximum(255);
    custom.SetValue(180);
    custom.SetCustomColors(true);
    custom.SetColorValue(fw::ColorFromHex(0x2060D0));
    custom.SetColorBackground(fw::ColorFromHex(0xD8E4F8));
    Place<OmbrixProgressBar>("progressbar-empty-range", fw::Rect{270, 740, 220, 24});

    Place<OmbrixTextInputSingleLine>("textinput", fw::Rect{30, 790, 220, 38}).SetText("Studio display");
    auto& inputDisabled = Place<OmbrixTextInputSingleLine>("textinput-disabled", fw::Rect{270, 790, 220, 38});
    inputDisabled.SetText("2.2");
    inputDisabled.SetEnabled(false);
    auto& inputCustom = Place<OmbrixTextInputSingleLine>("textinput-custom", fw::Rect{30, 840, 64, 31});
    inputCustom.SetText("50.0");
    inputCustom.SetFieldPadding(8);
    inputCustom.SetTextAlignment(fw::TextAlignment::Center);
    inputCustom.SetBackgroundColor(fw::ColorFromHex(0xFBB058));
    inputCustom.SetUseCustomColors(true);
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
    fw::AllowEventsFor(30);  // the progress bar's sweep half way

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
