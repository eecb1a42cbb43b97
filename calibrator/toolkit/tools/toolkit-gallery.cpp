// toolkit-gallery OUTDIR: draws the toolkit's controls in their states on one
// window, offscreen and on the driven clock, and writes the whole window and
// one PNG per control and state into OUTDIR, so that the look can be
// reviewed from one folder. A development tool, not part of the application.
//
// The buttons, the link and the icon stand in every state: normal, under the
// pointer, pressed, disabled and, for those that pulse, at the peak of the
// pulse. The states come from the controls' own event handlers, called as
// the framework would call them. Below them the value controls and inputs:
// switches, sliders, rules, the list box, progress bars (one sweeping) and
// text inputs, each in its states. Then, on windows of their own: the five
// notes and a breadcrumb of eight steps, and the modal sheet of each
// animation style at 0, 50 and 100 % of its slide-in (sheet-STYLE-PCT.png,
// and all of them on sheets.png); the pop-up menus, closed and open, and the
// radio accordion; the main window at rest on each of its stages and in a
// slide between two; the measuring windows' progress panel in its states;
// their brightness and pre-calibration panels; the custom gamma,
// brightness and white-point sheets; the line chart of the tone-curve
// windows; the curves viewer after a grey calibration; and the classic
// custom gamma, luminance, white-point and display-maker dialogs.
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "gallery_render.h"
#include "fw/clock.h"
#include "fw/events.h"
#include "fw/files.h"
#include "fw/picture.h"
#include "fw/thread.h"
#include "toolkit/button.h"
#include "toolkit/containers.h"
#include "toolkit/custom_control.h"
#include "toolkit/help_button.h"
#include "toolkit/icon.h"
#include "toolkit/icon_buttons.h"
#include "toolkit/labels.h"
#include "toolkit/link.h"
#include "toolkit/listbox.h"
#include "toolkit/progress_bar.h"
#include "toolkit/separator.h"
#include "toolkit/slider.h"
#include "toolkit/switch.h"
#include "toolkit/text_input.h"
#include "toolkit/option_box.h"
#include "toolkit/panel_selector.h"
#include "toolkit/tab_bar.h"
#include "toolkit/window.h"
#include "toolkit/alert.h"
#include "toolkit/breadcrumb.h"
#include "toolkit/modal.h"
#include "test_world/world.h"
#include "gallery_custom_settings.h"
#include "gallery_tune.h"
#include "gallery_display_setup.h"
#include "gallery_display_setup_stage.h"
#include "gallery_mainwindow.h"
#include "gallery_routing.h"
#include "gallery_classic_wizard.h"
#include "gallery_calibration_settings.h"
#include "gallery_display_selection.h"
#include "gallery_intro_pages.h"
#include "gallery_matching_pages.h"
#include "gallery_menus.h"
#include "gallery_panels.h"
#include "gallery_calibrate.h"
#include "gallery_precal.h"
#include "gallery_stages.h"
#include "gallery_results.h"
#include "gallery_overview.h"
#include "gallery_save_stage.h"
#include "gallery_linechart.h"
// The curves viewer's page.
#include "gallery_curves.h"
// The calibration settings panel's page.
#include "gallery_settings.h"
#include "gallery_white_point.h"
#include "gallery_progress.h"
#include "gallery_history.h"
// The colorimeter window's page.
#include "gallery_colorimeter.h"
// The soft-proof window's page.
#include "gallery_softproof.h"
#include "gallery_proofer.h"
#include "gallery_startup_windows.h"
// The classic value dialogs' page.
#include "gallery_classic_dialogs.h"
#include "gallery_classic_controls.h"

namespace {

using gallery::Render;

using namespace TavrelUI;

// Pictures are taken at two moments: the glows' peak (the first animator
// step at or after their 750 ms) and the push buttons' colour peak (the first
// step at or after 1000 ms), when every other control shows its state too.
enum class Moment { GlowPeak, ColourPeak };
constexpr int64_t kGlowPeakMs = 750 + 16;
constexpr int64_t kColourPeakMs = 1000 + 16;

// A file name, the control it shows, in window coordinates, and when.
struct Shot {
  std::string file;
  fw::Rect bounds;
  Moment moment = Moment::ColourPeak;
};

enum class State { Normal, Hover, Pressed, Disabled, Pulse };
constexpr State kStates[] = {State::Normal, State::Hover, State::Pressed, State::Disabled, State::Pulse};
const char* StateName(State s) {
  switch (s) {
    case State::Normal: return "normal";
    case State::Hover: return "hover";
    case State::Pressed: return "pressed";
    case State::Disabled: return "disabled";
    case State::Pulse: return "pulse";
  }
  return "";
}

// A control put into a state through its own handlers: the pointer entering
// and moving to (x, y), the button going down there.
template <class Control>
class Posed : public Control {
 public:
  void Hover(int x, int y) {
    this->Event_MouseEnter();
    this->Event_MouseMove(x, y);
  }
  void Hold(int x, int y) {
    Hover(x, y);
    this->Event_MouseDown(x, y);
  }
};

// The gallery's icons, drawn in memory at 1x and 2x: a disk with a question
// mark (help), an arrow (save) and a cross (cancel).
fw::Picture MakeIcon(const char* kind) {
  std::vector<fw::Picture> reps;
  for (double scale : {1.0, 2.0}) {
    fw::Picture p = fw::Picture::ForScale(18, 18, scale);
    fw::Graphics& g = p.GetGraphics();
    g.SetDrawingColor(fw::ColorFromHex(0x000000));
    const std::string k = kind;
    if (k == "help") {
      g.FillOval(0, 0, 18, 18);
      g.SetDrawingColor(fw::ColorFromHex(0xFFFFFF));
      g.SetFontName("Helvetica");
      g.SetFontSize(14);
      g.SetBold(true);
      g.DrawText("?", (18 - g.TextWidth("?")) / 2, 14);
    } else if (k == "save") {
      g.FillRectangle(7, 1, 4, 9);
      fw::GraphicsPath head;
      head.MoveToPoint(2, 9);
      head.AddLineToPoint(16, 9);
      head.AddLineToPoint(9, 15);
      head.ClosePath();
      g.FillPath(head);
      g.FillRectangle(1, 16, 16, 2);
    } else {
      g.SetPenSize(3);
      g.DrawLine(2, 2, 15, 15);
      g.DrawLine(15, 2, 2, 15);
    }
    reps.push_back(p);
  }
  return fw::Picture::FromRepresentations(reps);
}

class GalleryWindow : public OmbrixWindow {
 public:
  GalleryWindow() {
    SetTitle("Toolkit gallery");
    SetBounds(fw::Rect{0, 0, 1460, 1000});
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

    top = 290;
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

    // One row per control, one column per state.
    top = 540;
    const char* types[] = {"red", "grey", "outlined"};
    for (int t = 0; t < 3; ++t) {
      Row<OmbrixButton>(std::string("button-") + types[t], 140, 38, true, [t](OmbrixButton& b) {
        b.SetType(static_cast<OmbrixButton::Types>(t));
        b.SetText(t == 2 ? "Back" : "Next");
      });
    }
    Row<OmbrixButtonHelp>("help", 100, 38, true, [](OmbrixButtonHelp& b) {
      b.SetIcon(MakeIcon("help"));
      b.SetText("Help");
    });
    Row<OmbrixLink>("link", 150, 24, false, [](OmbrixLink& l) { l.SetText("Learn more"); });
    Row<OmbrixButtonIcon>("icon-button", 38, 38, true, [](OmbrixButtonIcon& b) { b.SetIcon(MakeIcon("cancel")); });
    Row<OmbrixButtonWithIcon>("button-with-icon", 140, 38, true, [](OmbrixButtonWithIcon& b) {
      b.SetIcon(MakeIcon("save"));
      b.SetText("Save");
      b.SetAlignment(fw::TextAlignment::Center);
    });
    auto& custom = Add<OmbrixButtonWithIcon>("button-with-icon-custom", 30, top, 140, 38);
    custom.SetIcon(MakeIcon("save"));
    custom.SetText("Save");
    custom.SetHasCustomColor(true);
    custom.SetTextColor(fw::ColorFromHex(0x2060C0));
    shots.push_back({"button-with-icon-custom.png", fw::Rect{30, top, 140, 38}});
    auto& foreground = Add<OmbrixButtonIcon>("icon-button-custom", 200, top, 38, 38);
    foreground.SetIcon(MakeIcon("cancel"));
    foreground.SetHasForegroundColor(true);
    foreground.SetForegroundColor(fw::ColorFromHex(0x2060C0));
    shots.push_back({"icon-button-custom.png", fw::Rect{200, top, 38, 38}});
    auto& icon = Add<OmbrixIcon>("icon", 370, top, 60, 38);
    icon.SetIcon(MakeIcon("help"));
    shots.push_back({"icon.png", fw::Rect{370, top, 60, 38}});
    auto& backed = Add<OmbrixIcon>("icon-background", 540, top, 60, 38);
    backed.SetIcon(MakeIcon("save"));
    backed.SetHasBackgroundColor(true);
    backed.SetBackgroundColor(fw::ColorFromHex(0xFCDFE4));
    shots.push_back({"icon-background.png", fw::Rect{540, top, 60, 38}});
    top += 38 + 40;

    // The value controls and inputs, from `top` down.
    const int v = top;
    Place<OmbrixSwitch>("switch-off", fw::Rect{30, v, 52, 28});
    Place<OmbrixSwitch>("switch-on", fw::Rect{110, v, 52, 28}).SetValue(true);
    auto& switchDisabled = Place<OmbrixSwitch>("switch-disabled-on", fw::Rect{190, v, 52, 28});
    switchDisabled.SetValue(true);
    switchDisabled.SetEnabled(false);
    Place<OmbrixSwitch>("switch-disabled-off", fw::Rect{270, v, 52, 28}).SetEnabled(false);

    auto& slider = Place<OmbrixSlider>("slider-three-stops", fw::Rect{30, v + 50, 212, 18});
    slider.ColorStops = {fw::ColorFromHex(0x276EBE), fw::ColorFromHex(0xFEFEFE), fw::ColorFromHex(0xFBB058)};
    slider.SetValue(30);
    Place<OmbrixSlider>("slider-no-stops", fw::Rect{270, v + 50, 212, 18}).SetValue(50);
    auto& sliderDisabled = Place<OmbrixSlider>("slider-disabled", fw::Rect{510, v + 50, 212, 18});
    sliderDisabled.ColorStops = {fw::ColorFromHex(0x010101), fw::ColorFromHex(0xFEFEFE)};
    sliderDisabled.SetValue(80);
    sliderDisabled.SetEnabled(false);

    Place<OmbrixSeparator>("separator-horizontal", fw::Rect{30, v + 90, 200, 1});
    Place<OmbrixSeparator>("separator-vertical", fw::Rect{260, v + 80, 1, 40});
    auto& rule = Place<OmbrixSeparator>("separator-custom", fw::Rect{290, v + 100, 200, 1});
    rule.SetCustomColor(fw::ColorFromHex(0xD7172F));
    rule.SetHasCustomColor(true);

    auto& list = Place<OmbrixListbox>("listbox", fw::Rect{520, v + 90, 230, 150});
    list.SetFontName("Helvetica-Light");  // rows as high as the toolkit's text
    list.SetFontSize(14);
    for (const char* row : {"Display 1", "Display 2", "-", "Other display…"}) list.AddRow(row);
    list.SetListIndex(1);

    auto& bar = Place<OmbrixProgressBar>("progressbar-band", fw::Rect{30, v + 140, 220, 24});
    bar.SetValueMaximum(100);
    bar.SetValue(40);
    bar.SetTargetLow(50);
    bar.SetTargetHigh(70);
    auto& pulsing = Place<OmbrixProgressBar>("progressbar-pulsing", fw::Rect{270, v + 140, 220, 24});
    pulsing.SetValueMaximum(100);
    pulsing.SetValue(90);
    pulsing.SetIsPulsing(true);
    auto& colours = Place<OmbrixProgressBar>("progressbar-custom", fw::Rect{30, v + 180, 220, 24});
    colours.SetValueMaximum(255);
    colours.SetValue(180);
    colours.SetCustomColors(true);
    colours.SetColorValue(fw::ColorFromHex(0x2060D0));
    colours.SetColorBackground(fw::ColorFromHex(0xD8E4F8));
    Place<OmbrixProgressBar>("progressbar-empty-range", fw::Rect{270, v + 180, 220, 24});

    Place<OmbrixTextInputSingleLine>("textinput", fw::Rect{30, v + 230, 220, 38}).SetText("Studio display");
    auto& inputDisabled = Place<OmbrixTextInputSingleLine>("textinput-disabled", fw::Rect{270, v + 230, 220, 38});
    inputDisabled.SetText("2.2");
    inputDisabled.SetEnabled(false);
    auto& inputCustom = Place<OmbrixTextInputSingleLine>("textinput-custom", fw::Rect{30, v + 280, 64, 31});
    inputCustom.SetText("50.0");
    inputCustom.SetFieldPadding(8);
    inputCustom.SetTextAlignment(fw::TextAlignment::Center);
    inputCustom.SetBackgroundColor(fw::ColorFromHex(0xFBB058));
    inputCustom.SetUseCustomColors(true);
    SetHeight(v + 280 + 31 + 30);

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
      auto& box = Place<OmbrixOptionBox>(b.name, fw::Rect{1020, top, 410, 22});
      box.SetTransparent(true);
      box.SetType(b.type);
      box.SetText(b.type == OmbrixOptionBox::Radio ? "Wide gamut display" : "Don't show this message again");
      box.SetSubtext(b.subtext);
      box.SetValue(b.value);
      box.SetEnabled(b.enabled);
      top += 30;
    }
    auto& coloured = Place<OmbrixOptionBox>("option-radio-text-color", fw::Rect{1020, top, 410, 22});
    coloured.SetType(OmbrixOptionBox::Radio);
    coloured.SetText("sRGB");
    coloured.SetTextColor(fw::ColorFromHex(0x2F7FD7));
    coloured.SetOverrideTextColor(true);

    auto& selector = Place<OmbrixPanelSelector>("panel-selector", fw::Rect{1020, 250, 410, 190});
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
      auto& bar = Place<OmbrixTabBar>(name, fw::Rect{1020, tabTop, 193, 38});
      bar.AddItem(std::make_shared<OmbrixTabBarItem>("Proof"));
      bar.AddItem(std::make_shared<OmbrixTabBarItem>("Tune the display profile"));
      bar.SetSelectedItem(bar.ItemAt(0));
      return bar;
    };
    tabs("tab-bar", 455);
    tabs("tab-bar-disabled-tab", 500).ItemAt(1)->SetEnabled(false);
    tabs("tab-bar-disabled", 545).SetEnabled(false);
  }

  // Puts the controls of the state rows into their states and starts their
  // pulses; the pictures follow after the pulses' peaks.
  void Pose() {
    for (auto& pose : poses) pose();
  }

  template <class T>
  T& Place(const std::string& name, fw::Rect r) {
    shots.push_back({name + ".png", r});
    return Add<T>(name, r.left, r.top, r.width, r.height);
  }

  // A row of one control in every state, set up by `setUp`; the pointer
  // stands at a point of its caption or icon.
  template <class T, class SetUp>
  void Row(const std::string& name, int width, int height, bool pulses, SetUp setUp) {
    int left = 30;
    for (State state : kStates) {
      if (state == State::Pulse && !pulses) continue;
      const std::string file = name + "-" + StateName(state);
      auto& c = Add<Posed<T>>(file, left, top, width, height);
      setUp(c);
      Moment moment = Moment::ColourPeak;
      if constexpr (!std::is_base_of_v<OmbrixButton, T>)
        if (state == State::Pulse) moment = Moment::GlowPeak;
      shots.push_back({file + ".png", fw::Rect{left, top, width, height}, moment});
      const int x = std::is_base_of_v<OmbrixLink, T> ? 10 : width / 2, y = height / 2;
      poses.push_back([&c, state, x, y] {
        switch (state) {
          case State::Hover: c.Hover(x, y); break;
          case State::Pressed: c.Hold(x, y); break;
          case State::Disabled: c.SetEnabled(false); break;
          case State::Pulse:
            if constexpr (requires { c.SetIsPulsing(true); }) c.SetIsPulsing(true);
            break;
          case State::Normal: break;
        }
      });
      left += std::max(width, 150) + 20;
    }
    top += height + 24;
  }

  std::vector<Shot> shots;
  std::vector<std::function<void()>> poses;
  int top = 0;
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

// The five notes, one of each type, and a breadcrumb of eight steps (the
// fourth disabled, the third selected, the pointer over the second).
class NotesWindow : public OmbrixWindow {
 public:
  NotesWindow() {
    SetBounds(fw::Rect{40, 40, 860, 420});
    const char* names[] = {"grey", "green", "yellow", "pink", "blue"};
    for (int i = 0; i < 5; ++i) {
      auto& note = Add<OmbrixAlert>(std::string("note-") + names[i], 20 + (i % 3) * 280, 20 + (i / 3) * 150,
                                    250, 250, std::string("Note of type ") + names[i],
                                    "The message wraps to the width of the note and the note fits its height.",
                                    static_cast<OmbrixAlert::Types>(i));
      notes.push_back(&note);
    }
    crumb = &Add<OmbrixBreadcrumb>("breadcrumb", 20, 340, 820, 44);
    const char* steps[] = {"Start", "Display", "Settings", "Room", "Measure", "Review", "Save", "Done"};
    for (int i = 0; i < 8; ++i) {
      auto item = std::make_shared<OmbrixBreadcrumbItem>(steps[i]);
      if (i == 3) item->SetEnabled(false);
      crumb->AddItem(item);
    }
    crumb->SetSelectedItem(crumb->ItemAt(2));
  }
  std::vector<OmbrixAlert*> notes;
  OmbrixBreadcrumb* crumb = nullptr;
};

// A window with a few controls under the sheet, and a content to show.
class SheetWindow : public OmbrixWindow {
 public:
  SheetWindow() {
    SetBounds(fw::Rect{40, 40, 480, 300});
    auto& crumb = Add<OmbrixBreadcrumb>("crumb", 20, 20, 440, 36);
    for (const char* step : {"Start", "Measure", "Save"}) crumb.AddItem(std::make_shared<OmbrixBreadcrumbItem>(step));
    crumb.SetSelectedItem(crumb.ItemAt(1));
    Add<OmbrixButton>("next", 360, 240, 100, 36).SetText("Next");
    Add<OmbrixLink>("link", 20, 250, 120, 20);
  }
};

class SampleContent : public OmbrixModalContainer {
 public:
  SampleContent() {
    SetBounds(fw::Rect{0, 0, 260, 150});
    Add<OmbrixButton>("ok", 150, 100, 90, 32).SetText("OK");
    onPaint = [](fw::Graphics& g, const std::vector<fw::Rect>&) {
      g.SetDrawingColor(fw::ColorFromHex(0x010101));
      g.SetFontName("Helvetica");
      g.SetFontSize(16);
      g.SetBold(true);
      g.DrawText("Room light", 20, 34);
      g.SetBold(false);
      g.SetFontSize(12);
      g.DrawText("Hold the sensor up to the room.", 20, 60);
      g.SetDrawingColor(fw::ColorFromHex(0xD7172F));
      g.FillRectangle(20, 72, 100, 4);
    };
  }
};

void SaveNotes(const fw::FolderItem& folder) {
  auto window = fw::NewWindow<NotesWindow>();
  window->Show();
  fw::Thread::Sleep(40);  // the notes fit their heights
  fw::AllowEventsFor(1);
  fw::Picture whole = Render(*window);
  whole.SaveAsPNG(folder.Child("notes.png"));
  for (OmbrixAlert* note : window->notes)
    Crop(whole, *window, note->Bounds()).SaveAsPNG(folder.Child(note->Name() + ".png"));
  Crop(whole, *window, window->crumb->Bounds()).SaveAsPNG(folder.Child("breadcrumb.png"));
  window->Close();
  fw::DoEvents();
}

void SaveSheets(const fw::FolderItem& folder) {
  // The moments at which the cubic ease-out of the 900 ms slide-in stands
  // at 0, 50 and 100 %.
  const int64_t moments[] = {0, 187, 920};
  const char* percents[] = {"0", "50", "100"};
  constexpr int kColumns = 3, kCellW = 240, kCellH = 150;
  fw::Picture sheets = fw::Picture::ForScale(kColumns * kCellW, 10 * kCellH, 1);
  for (int style = 0; style <= 9; ++style) {
    auto window = fw::NewWindow<SheetWindow>();
    window->Show();
    fw::AllowEventsFor(1);
    auto sheet = std::make_unique<OmbrixModal>(std::make_unique<SampleContent>());
    sheet->AnimationStyle = static_cast<OmbrixModal::AnimationStyles>(style);
    const int64_t start = fw::Microseconds() / 1000;
    OmbrixModal::ShowIn(std::move(sheet), window.get());
    for (int m = 0; m < 3; ++m) {
      fw::Thread::Sleep(start + moments[m] - fw::Microseconds() / 1000);
      fw::DoEvents();
      fw::Picture whole = Render(*window);
      whole.SaveAsPNG(folder.Child("sheet-" + std::to_string(style) + "-" + percents[m] + ".png"));
      sheets.GetGraphics().DrawPicture(whole, m * kCellW, style * kCellH, kCellW, kCellH);
    }
    window->Close();
    fw::DoEvents();
  }
  sheets.SaveAsPNG(folder.Child("sheets.png"));
}

// The toolkit's own window: its controls in their states, the notes and the
// sheets.
int WriteToolkitPictures(const fw::FolderItem& folder) {
  auto window = fw::NewWindow<GalleryWindow>();
  window->Show();
  fw::AllowEventsFor(6);

  auto render = [&] {
    fw::Picture whole = window->BitmapForCaching(window->Width(), window->Height());
    window->DrawInto(whole.GetGraphics(), 0, 0);
    return whole;
  };
  auto save = [&](const fw::Picture& whole, Moment moment) {
    for (const Shot& shot : window->shots)
      if (shot.moment == moment) Crop(whole, *window, shot.bounds).SaveAsPNG(folder.Child(shot.file));
  };
  const int64_t start = fw::Microseconds() / 1000;
  window->Pose();
  fw::Thread::Sleep(start + kGlowPeakMs - fw::Microseconds() / 1000);
  save(render(), Moment::GlowPeak);
  fw::Thread::Sleep(start + kColourPeakMs - fw::Microseconds() / 1000);
  fw::Picture whole = render();
  whole.SaveAsPNG(folder.Child("window.png"));
  save(whole, Moment::ColourPeak);
  const int shots = static_cast<int>(window->shots.size()) + 1;
  window->Close();
  fw::DoEvents();
  SaveNotes(folder);
  SaveSheets(folder);
  return shots;
}

// One step of a group: the pictures one module's gallery writes, and what the
// tool prints of them.
struct Step {
  const char* what;
  int (*write)(const fw::FolderItem&);
};

// The pictures fall into groups that each draw in a world of their own, so
// that they can be written by processes of their own side by side; a group's
// steps run in their order, as some leave state the next reads. Without a
// group named, the tool writes every group in turn.
struct Group {
  const char* name;
  std::vector<Step> steps;
};

int UsingCalibrationObject(int (*write)(const fw::FolderItem&), const fw::FolderItem& folder) {
  // The stages read the display being worked on when they are shown.
  gallery::UseCalibrationObject();
  return write(folder);
}

const std::vector<Group>& Groups() {
  static const std::vector<Group> groups = {
      {"toolkit", {{"pictures of the toolkit", WriteToolkitPictures}}},
      {"menus",
       {{"pictures of the menus",
         [](const fw::FolderItem& f) { return UsingCalibrationObject(gallery::WriteMenuPictures, f); }}}},
      {"mainwindow",
       {{"pictures of the main window",
         [](const fw::FolderItem& f) { return UsingCalibrationObject(gallery::WriteMainWindowPictures, f); }},
        {"pictures of the main window's notes", gallery::WriteMainWindowNotePictures}}},
      {"panels",
       {{"pictures of the progress panel",
         [](const fw::FolderItem& f) { return UsingCalibrationObject(gallery::WriteProgressPictures, f); }},
        {"pictures of the measuring panels", gallery::WritePanelPictures},
        {"pictures of the custom settings", gallery::WriteCustomSettingsPictures}}},
      {"stages",
       {{"pictures of the workflow stages",
         [](const fw::FolderItem& f) { return UsingCalibrationObject(gallery::WriteStagesPictures, f); }},
        {"pictures of the display chooser", gallery::WriteDisplaySetupPictures},
        {"pictures of the routing", gallery::WriteRoutingPictures}}},
      {"settings",
       {{"pictures of the settings panel",
         [](const fw::FolderItem& f) { return UsingCalibrationObject(gallery::WriteSettingsPanelPictures, f); }},
        {"pictures of the white point", gallery::WriteWhitePointPictures},
        {"pictures of the display-setup stage", gallery::WriteDisplaySetupStagePictures},
        {"pictures of the save stage", gallery::WriteSaveStagePictures}}},
      {"results",
       {{"pictures of the last stages",
         [](const fw::FolderItem& f) { return UsingCalibrationObject(gallery::WriteResultsPictures, f); }},
        {"picture of the gamut comparison", gallery::WriteOverviewComparePictures},
        {"pictures of the tune tab", gallery::WriteTunePictures}}},
      {"curves",
       {{"pictures of the line chart",
         [](const fw::FolderItem& f) { return UsingCalibrationObject(gallery::WriteLineChartPictures, f); }},
        {"pictures of the history window", gallery::WriteHistoryPictures},
        {"pictures of the tone-curve windows", gallery::WriteCurvesViewerPictures},
        {"picture of the results table", gallery::WriteOverviewResultsPictures}}},
      {"proof",
       {{"pictures of the soft-proof window",
         [](const fw::FolderItem& f) { return UsingCalibrationObject(gallery::WriteSoftProofPictures, f); }},
        {"picture of the before-and-after view", gallery::WriteProoferPictures}}},
      {"dialogs",
       {{"pictures of the classic value dialogs",
         [](const fw::FolderItem& f) { return UsingCalibrationObject(gallery::WriteClassicDialogPictures, f); }},
        {"pictures of the start's windows", gallery::WriteStartupWindowPictures},
        {"pictures of the classic custom controls", gallery::WriteClassicControlPictures}}},
      {"classic",
       {{"picture of the classic wizard window",
         [](const fw::FolderItem& f) { return UsingCalibrationObject(gallery::WriteClassicWizardPictures, f); }},
        {"pictures of the classic wizard's first pages", gallery::WriteIntroPagePictures},
        {"pictures of the soft-proof and colour-temperature pages", gallery::WriteSoftProofAndKelvinPagePictures},
        {"pictures of the sensor placement and profile name pages", gallery::WriteCalibrationPagePictures}}},
      {"classic-displays",
       {{"picture of the classic display selection",
         [](const fw::FolderItem& f) { return UsingCalibrationObject(gallery::WriteDisplaySelectionPictures, f); }},
        {"pictures of the classic calibration, recalibration and expert settings pages",
         gallery::WriteCalibrationSettingsPictures},
        {"pictures of the matching brightness and target saving pages", gallery::WriteMatchingPagePictures}}},
      {"measuring",
       {{"picture of the colorimeter window",
         [](const fw::FolderItem& f) { return UsingCalibrationObject(gallery::WriteColorimeterPictures, f); }},
        {"pictures of the classic pre-calibration window", gallery::WriteClassicPreCalPictures},
        {"pictures of the classic calibration window", gallery::WriteClassicCalibratePictures}}},
  };
  return groups;
}

int Usage() {
  std::string names;
  for (const Group& group : Groups()) names += std::string(names.empty() ? "" : "|") + group.name;
  std::fprintf(stderr, "usage: toolkit-gallery OUTDIR [%s]\n", names.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // An option ("--help", "-h") is no folder name: it gets the usage line
  // instead of a folder of pictures named after it.
  if (argc < 2 || argc > 3 || argv[1][0] == '-') return Usage();
  std::vector<const Group*> chosen;
  for (const Group& group : Groups())
    if (argc == 2 || group.name == std::string(argv[2])) chosen.push_back(&group);
  if (chosen.empty()) return Usage();
  try {
    // The gallery's world: its virtual display (or the one the environment
    // names), offscreen, on the driven clock, with folders of its own (the
    // user's preferences and records stay untouched) and the display list
    // the stages read.
    test_world::World world({.description = gallery::GalleryDisplays(),
                             .applicationName = "toolkit-gallery",
                             .drivenClock = true,
                             .firstDisplay = true});
    if (!world.ok()) return 1;
    const fw::FolderItem folder(argv[1]);
    if (!folder.CreateFolders() && !folder.IsFolder()) {
      std::fprintf(stderr, "toolkit-gallery: cannot make the folder %s\n", folder.Path().c_str());
      return 1;
    }
    for (const Group* group : chosen)
      for (const Step& step : group->steps) {
        std::printf("toolkit-gallery: %d %s\n", step.write(folder), step.what);
        std::fflush(stdout);
      }
    // A window that opened modally with nothing to answer it, or an
    // exception a handler let through, is a fault of a page.
    const std::vector<std::string> faults = world.TakeFaults();
    for (const std::string& fault : faults) std::fprintf(stderr, "toolkit-gallery: %s\n", fault.c_str());
    if (!faults.empty()) return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "toolkit-gallery: %s\n", e.what());
    return 1;
  }
  return 0;
}
