#include "simpanel/SimPanel.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "fw/color.h"
#include "fw/graphics.h"
#include "fw/screens.h"
#include "server_windows.h"
#include "sim/sim.h"

namespace {

constexpr int kDeskLeft = 10, kDeskTop = 10, kDeskWidth = 600, kDeskHeight = 230, kMargin = 12;
constexpr int kRowLeft = 120, kSliderWidth = 420;
// The colorimeter and display pop-ups, wide enough for a removed display's
// whole row ("Tavrel Sim U (removed)"), and the two check boxes beside each.
constexpr int kMenuWidth = 250, kFirstBoxLeft = kRowLeft + kMenuWidth + 8, kSecondBoxLeft = kFirstBoxLeft + 105;
constexpr int kWidth = 620, kHeight = 540;
// Room above the panel for the title bar a window manager gives it, and
// its distance from the work area's edges.
constexpr int kTitleBar = 32, kEdge = 8;
// The preset pop-up's row for no preset.
constexpr const char* kNoPreset = "None";
// The folded strip's content.
constexpr int kFoldWidth = 240, kFoldHeight = 28;
// The rows the search for a clear place steps by.
constexpr int kSearchStep = 8;

fw::Label& AddCaption(fw::Window& w, const std::string& name, const std::string& text, int top) {
  auto& label = w.Add<fw::Label>(name, 10, top + 2, 105, 20);
  label.SetText(text);
  return label;
}

fw::Slider& AddSlider(fw::Window& w, const std::string& name, const std::string& caption, int top, int maximum) {
  AddCaption(w, name + "Caption", caption, top);
  auto& slider = w.Add<fw::Slider>(name, kRowLeft, top, kSliderWidth, 22);
  slider.SetRange(0, maximum);
  return slider;
}

// The label beside a slider that shows its value.
fw::Label& AddValue(fw::Window& w, const std::string& name, int top) {
  return w.Add<fw::Label>(name, kRowLeft + kSliderWidth + 8, top + 2, 70, 20);
}

template <class T>
T& AddNamed(fw::Window& w, const std::string& name, int left, int top, int width, const std::string& caption = "") {
  auto& control = w.Add<T>(name, left, top, width, 22);
  if constexpr (std::is_same_v<T, fw::CheckBox>) control.SetCaption(caption);
  return control;
}

// The desktop area all described displays take, in points.
sim::Rect Extent() {
  double left = std::numeric_limits<double>::max(), top = left, right = -left, bottom = -left;
  for (const sim::DisplayDesc& d : sim::Active().displays) {
    sim::DisplayState s;
    const sim::Rect b = sim::GetDisplayState(d.id, &s) ? s.bounds : d.bounds;
    left = std::min(left, b.x);
    top = std::min(top, b.y);
    right = std::max(right, b.x + b.width);
    bottom = std::max(bottom, b.y + b.height);
  }
  if (left > right) return {0, 0, 1, 1};
  return {left, top, right - left, bottom - top};
}

double DeskScale(const sim::Rect& extent) {
  return std::min((kDeskWidth - 2 * kMargin) / extent.width, (kDeskHeight - 2 * kMargin) / extent.height);
}

// Where the panel opens: at the bottom left of the main display's work
// area, its title bar inside it too (the programs open their windows over
// the middle of the display, and the panel stays above them).
fw::Rect OpeningBounds() {
  const fw::Rect area = fw::MainScreenWorkArea();
  if (area.width <= 0) return fw::Rect{kEdge, kTitleBar, kWidth, kHeight};  // no screen
  const int top = std::max(area.top + kTitleBar, area.Bottom() - kEdge - kHeight);
  return fw::Rect{area.left + kEdge, top, kWidth, kHeight};
}

bool Meet(const fw::Rect& a, const fw::Rect& b) {
  return a.width > 0 && a.height > 0 && b.width > 0 && b.height > 0 && a.left < b.Right() && b.left < a.Right() &&
         a.top < b.Bottom() && b.top < a.Bottom();
}

fw::Rect Intersection(const fw::Rect& a, const fw::Rect& b) {
  const int left = std::max(a.left, b.left), top = std::max(a.top, b.top);
  return fw::Rect{left, top, std::max(0, std::min(a.Right(), b.Right()) - left),
                  std::max(0, std::min(a.Bottom(), b.Bottom()) - top)};
}

bool Encloses(const fw::Rect& outer, const fw::Rect& inner) {
  return inner.width > 0 && inner.height > 0 && outer.left <= inner.left && outer.top <= inner.top &&
         outer.Right() >= inner.Right() && outer.Bottom() >= inner.Bottom();
}

// Moves `start` so that the span [start, start + length) lies inside [lo,
// lo + room), or starts at lo when it is longer.
int PushInside(int start, int length, int lo, int room) {
  if (start + length > lo + room) start = lo + room - length;
  return std::max(start, lo);
}

// Where a frame starts along one side of the room, kept inside it where it
// fits: at the start (`inset` from it), the middle or the end (`kEdge` from it).
int Along(int start, int room, int length, int where, int inset) {
  const int at = where == 0 ? start + inset : where == 1 ? start + (room - length) / 2 : start + room - kEdge - length;
  return PushInside(at, length, start, room);
}

}  // namespace

SimPanel::SimPanel()
    : settingsApplied_(ApplySettings()),
      Desk(Add<fw::Canvas>("Desk", kDeskLeft, kDeskTop, kDeskWidth, kDeskHeight)),
      ColorimeterMenu((AddCaption(*this, "ColorimeterCaption", "Colorimeter", 250),
                       AddNamed<fw::PopupMenu>(*this, "ColorimeterMenu", kRowLeft, 250, kMenuWidth))),
      PluggedIn(AddNamed<fw::CheckBox>(*this, "PluggedIn", kFirstBoxLeft, 250, 100, "Plugged in")),
      FollowPatch(AddNamed<fw::CheckBox>(*this, "FollowPatch", kSecondBoxLeft, 250, 135, "Follow the patch")),
      DisplayMenu((AddCaption(*this, "DisplayCaption", "Display", 285),
                   AddNamed<fw::PopupMenu>(*this, "DisplayMenu", kRowLeft, 285, kMenuWidth))),
      Attached(AddNamed<fw::CheckBox>(*this, "Attached", kFirstBoxLeft, 285, 100, "Attached")),
      Asleep(AddNamed<fw::CheckBox>(*this, "Asleep", kSecondBoxLeft, 285, 135, "Computer asleep")),
      Brightness(AddSlider(*this, "Brightness", "Brightness", 320, 100)),
      BrightnessValue(AddValue(*this, "BrightnessValue", 320)),
      Contrast(AddSlider(*this, "Contrast", "Contrast", 350, 100)),
      ContrastValue(AddValue(*this, "ContrastValue", 350)),
      RedGain(AddSlider(*this, "RedGain", "Red gain", 380, 100)),
      RedGainValue(AddValue(*this, "RedGainValue", 380)),
      GreenGain(AddSlider(*this, "GreenGain", "Green gain", 410, 100)),
      GreenGainValue(AddValue(*this, "GreenGainValue", 410)),
      BlueGain(AddSlider(*this, "BlueGain", "Blue gain", 440, 100)),
      BlueGainValue(AddValue(*this, "BlueGainValue", 440)),
      Preset((AddCaption(*this, "PresetCaption", "Preset", 470),
              AddNamed<fw::PopupMenu>(*this, "Preset", kRowLeft, 470, 180))),
      RoomLight(AddSlider(*this, "RoomLight", "Room light", 505, 2000)),
      RoomLightValue(AddValue(*this, "RoomLightValue", 505)),
      OpenButton([this]() -> fw::PushButton& {
        auto& button = Add<fw::PushButton>("OpenButton", 0, 0, kFoldWidth, kFoldHeight);
        button.SetCaption("Open the virtual hardware");
        button.SetVisible(false);
        return button;
      }()) {
  Build();
}

bool SimPanel::ApplySettings() {
  // Above every window, so that the programs' windows, also a full-screen
  // patch, never hide the knobs their prompts ask a person to turn.
  SetKind(fw::WindowKind::GlobalFloatingTitled);
  SetTitleBarButtons(true, true, false, false);
  SetResizable(false);
  SetBounds(OpeningBounds());
  SetTitle("Virtual hardware");
  return true;
}

namespace {

// The number the programs give a display (the "-1" of "Tavrel Panel-1"): its
// place in the system's display list, the main display first, counted from
// 1; 0 for a display that is not attached.
int DisplayNumber(uint32_t id) { return fw::ScreenIndexForDisplay(id) + 1; }

std::string DisplayRowText(const sim::DisplayDesc& d) {
  std::string name = d.name;
  if (name.empty() && d.edidFields) name = d.edidFields->name;
  if (name.empty()) name = d.connector;
  const int number = DisplayNumber(d.id);
  return number > 0 ? std::to_string(number) + ": " + name : name + " (removed)";
}

}  // namespace

void SimPanel::Build() {
  for (const sim::ColorimeterState& c : sim::Colorimeters()) {
    ColorimeterMenu.AddRow(c.kind + " " + c.serial, fw::Variant(c.serial));
  }
  for (const sim::DisplayDesc& d : sim::Active().displays)
    DisplayMenu.AddRow(DisplayRowText(d), fw::Variant(static_cast<int64_t>(d.id)));
  if (ColorimeterMenu.RowCount() > 0) ColorimeterMenu.SetListIndex(0);
  if (DisplayMenu.RowCount() > 0) DisplayMenu.SetListIndex(0);

  Desk.onPaint = [this](fw::Graphics& g, const std::vector<fw::Rect>&) { PaintDesk(g); };
  Desk.onMouseDown = [this](int x, int y) {
    dragging_ = !Serial().empty();
    DragTo(x, y);
    return dragging_;
  };
  Desk.onMouseDrag = [this](int x, int y) { DragTo(x, y); };
  Desk.onMouseUp = [this](int x, int y) {
    DragTo(x, y);
    dragging_ = false;
  };

  ColorimeterMenu.onChange = [this] { Refresh(); };
  DisplayMenu.onChange = [this] { Refresh(); };
  PluggedIn.onAction = [this] {
    if (!refreshing_) sim::PlugColorimeter(Serial(), PluggedIn.Value());
  };
  FollowPatch.onAction = [this] {
    if (!refreshing_) sim::SetFollowPatch(Serial(), FollowPatch.Value());
  };
  Attached.onAction = [this] {
    if (refreshing_ || Display() == 0) return;
    if (Attached.Value()) {
      sim::AttachDisplay(Display());
    } else {
      sim::RemoveDisplay(Display());
    }
    Desk.Refresh();
  };
  Asleep.onAction = [this] {
    if (!refreshing_) sim::SetAsleep(Asleep.Value());
  };
  for (fw::Slider* s : {&Brightness, &Contrast, &RedGain, &GreenGain, &BlueGain}) {
    s->onValueChanged = [this] {
      ShowValues();
      ControlsChanged();
    };
  }
  Preset.onChange = [this] { ControlsChanged(); };
  RoomLight.onValueChanged = [this] {
    ShowValues();
    if (!refreshing_) sim::SetRoomLux(RoomLight.Value());
  };

  OpenButton.onAction = [this] { OpenHeld(); };

  refresh_.SetPeriod(250);
  refresh_.SetActionHandler([this](fw::Timer&) { Refresh(); });
  refresh_.SetMode(fw::Timer::kModeMultiple);
  Refresh();
}

std::string SimPanel::Serial() const {
  const int row = ColorimeterMenu.ListIndex();
  return row < 0 ? "" : ColorimeterMenu.RowTag(row).StringValue();
}

uint32_t SimPanel::Display() const {
  const int row = DisplayMenu.ListIndex();
  return row < 0 ? 0 : static_cast<uint32_t>(DisplayMenu.RowTag(row).IntegerValue());
}

void SimPanel::Renumber() {
  // The numbers follow the display list as displays come and go.
  const std::vector<sim::DisplayDesc>& displays = sim::Active().displays;
  bool same = DisplayMenu.RowCount() == static_cast<int>(displays.size());
  for (int i = 0; same && i < DisplayMenu.RowCount(); ++i)
    same = DisplayMenu.RowText(i) == DisplayRowText(displays[static_cast<size_t>(i)]);
  if (same) return;
  const int at = DisplayMenu.ListIndex();
  DisplayMenu.RemoveAllRows();
  for (const sim::DisplayDesc& d : displays)
    DisplayMenu.AddRow(DisplayRowText(d), fw::Variant(static_cast<int64_t>(d.id)));
  DisplayMenu.SetListIndex(std::min(at, DisplayMenu.RowCount() - 1));
}

void SimPanel::Refresh() {
  Renumber();
  refreshing_ = true;
  for (const sim::ColorimeterState& c : sim::Colorimeters()) {
    if (c.serial != Serial()) continue;
    PluggedIn.SetValue(c.plugged);
    FollowPatch.SetValue(c.followsPatch);
  }
  sim::DisplayState s;
  const sim::DisplayDesc* d = sim::FindDisplay(Display());
  if (d && sim::GetDisplayState(d->id, &s)) {
    Attached.SetValue(s.attached);
    Brightness.SetValue(static_cast<int>(std::lround(s.controls.brightness)));
    Contrast.SetValue(static_cast<int>(std::lround(s.controls.contrast)));
    RedGain.SetValue(static_cast<int>(std::lround(s.controls.gains[0])));
    GreenGain.SetValue(static_cast<int>(std::lround(s.controls.gains[1])));
    BlueGain.SetValue(static_cast<int>(std::lround(s.controls.gains[2])));
    // The presets the display's menu offers, after a row for none (tagged
    // with the empty name); a display without presets shows that row alone,
    // and the pop-up is off.
    std::vector<std::string> names{""};
    for (const auto& [name, preset] : d->presets) names.push_back(name);
    bool same = Preset.RowCount() == static_cast<int>(names.size());
    for (int i = 0; same && i < Preset.RowCount(); ++i) same = Preset.RowTag(i).StringValue() == names[i];
    if (!same) {
      Preset.RemoveAllRows();
      for (const std::string& name : names) Preset.AddRow(name.empty() ? kNoPreset : name, fw::Variant(name));
    }
    const auto at = std::find(names.begin(), names.end(), s.controls.preset);
    Preset.SetListIndex(at == names.end() ? 0 : static_cast<int>(at - names.begin()));
    Preset.SetEnabled(names.size() > 1);
  }
  Asleep.SetValue(sim::Asleep());
  RoomLight.SetValue(static_cast<int>(std::lround(sim::RoomLux())));
  ShowValues();
  refreshing_ = false;
  Desk.Refresh();
  KeepClear();
}

bool SimPanel::Clear(const fw::Rect& frame, const std::vector<fw::Rect>& controls) {
  return std::none_of(controls.begin(), controls.end(), [&](const fw::Rect& c) { return Meet(frame, c); });
}

std::optional<SimPanel::Place> SimPanel::ClearPlace(const fw::Rect& frame, const std::vector<Area>& areas,
                                                    const std::vector<fw::Rect>& controls) {
  const int w = frame.width, h = frame.height;
  for (size_t i = 0; i < areas.size(); ++i)
    if (Encloses(areas[i].room, frame) && Clear(frame, controls)) return Place{frame, i};
  // Bottom left (where it opens), bottom right, top left, top right, then
  // the middles of the left, right, top and bottom edges.
  constexpr int kPlaces[][2] = {{0, 2}, {2, 2}, {0, 0}, {2, 0}, {0, 1}, {2, 1}, {1, 0}, {1, 2}};
  for (size_t i = 0; i < areas.size(); ++i) {
    const fw::Rect& room = areas[i].room;
    if (room.width < w || room.height < h) continue;
    for (const auto& place : kPlaces) {
      // The title bar at the top of the room, as where the panel opens.
      const fw::Rect f{Along(room.left, room.width, w, place[0], kEdge), Along(room.top, room.height, h, place[1], 0),
                       w, h};
      if (Clear(f, controls)) return Place{f, i};
    }
  }
  // Any place of `within`, the lowest row first and each row from the left;
  // a place that meets a control moves on past it. `fits` says whether a
  // clear place may be taken.
  auto search = [&](const fw::Rect& within, const std::function<bool(const fw::Rect&)>& fits) -> std::optional<fw::Rect> {
    if (within.width < w || within.height < h) return std::nullopt;
    for (int top = within.Bottom() - h; top >= within.top; top -= kSearchStep) {
      for (int left = within.left; left + w <= within.Right();) {
        const fw::Rect f{left, top, w, h};
        int past = -1;
        for (const fw::Rect& c : controls)
          if (Meet(f, c)) past = std::max(past, c.Right());
        if (past < 0) {
          if (fits(f)) return f;
          left += kSearchStep;
        } else {
          left = std::max(left + 1, past);
        }
      }
    }
    return std::nullopt;
  };
  for (size_t i = 0; i < areas.size(); ++i)
    if (auto f = search(areas[i].room, [](const fw::Rect&) { return true; })) return Place{*f, i};
  // The rest of the server's screens: where the desktop lays the frame onto
  // the display nearest its centre, that display's shift must be the one
  // used (the same screen would take another display's place otherwise).
  auto nearest = [&](const fw::Rect& f, size_t i) {
    const double cx = f.left + f.width / 2.0 - areas[i].dx, cy = f.top + f.height / 2.0 - areas[i].dy;
    size_t best = 0;
    double least = -1;
    for (size_t j = 0; j < areas.size(); ++j) {
      const fw::Rect& b = areas[j].display;
      const double dx = std::max({0.0, b.left - cx, cx - b.Right()}), dy = std::max({0.0, b.top - cy, cy - b.Bottom()});
      if (least < 0 || dx * dx + dy * dy < least) best = j, least = dx * dx + dy * dy;
    }
    return best == i;
  };
  for (size_t i = 0; i < areas.size(); ++i)
    if (auto f = search(areas[i].server, [&](const fw::Rect& f) { return nearest(f, i); })) return Place{*f, i};
  return std::nullopt;
}

namespace {

// The displays as the server shows them: each laid onto the server's screen
// of its place in the list (the main display onto the primary one), or onto
// the primary one when there are fewer; the rooms the panel may take there,
// and where each display shows whole.
struct Laid {
  std::vector<SimPanel::Area> areas;
  std::vector<fw::Rect> shownDisplays;
};

Laid Lay(const simpanel::ServerView& view) {
  Laid laid;
  if (!view.connected || view.screens.empty()) return laid;
  const std::vector<fw::Screen> screens = fw::Screens();
  if (screens.empty()) {
    // No display attached (the last one unplugged): the server's primary
    // screen is still there, where desktop and server points agree, and the
    // programs' windows on it (the main window back after a run) still
    // need their controls seen.
    SimPanel::Area a;
    a.server = view.screens.front();
    a.display = a.server;
    const fw::Rect work = fw::MainScreenWorkArea();
    a.room = work.width > 0 && work.height > 0 ? Intersection(work, a.server) : a.server;
    if (a.room.width > 0 && a.room.height > 0) laid.areas.push_back(a);
    laid.shownDisplays.push_back(a.server);
    return laid;
  }
  for (size_t i = 0; i < screens.size(); ++i) {
    const fw::Rect& server = view.screens[i < view.screens.size() ? i : 0];
    SimPanel::Area a;
    a.dx = server.left - screens[i].bounds.left;
    a.dy = server.top - screens[i].bounds.top;
    a.server = server;
    a.display = screens[i].bounds;
    // The main display's free area as the desktop gives it (its panels).
    const fw::Rect av = i == 0 ? fw::MainScreenWorkArea() : screens[i].available;
    a.room = Intersection(fw::Rect{av.left + a.dx, av.top + a.dy, av.width, av.height}, server);
    if (a.room.width > 0 && a.room.height > 0) laid.areas.push_back(a);
    const fw::Rect& b = screens[i].bounds;
    laid.shownDisplays.push_back(Intersection(fw::Rect{b.left + a.dx, b.top + a.dy, b.width, b.height}, server));
  }
  return laid;
}

// The frame's borders around the content: the same at the sides and the
// bottom, the title bar above.
struct Borders {
  int side = 0, title = 0;
  Borders(const fw::Rect& frame, int width, int height)
      : side(std::max(0, (frame.width - width) / 2)), title(std::max(0, frame.height - height - side)) {}
};

}  // namespace

void SimPanel::OpenHeld() {
  heldOpen_ = true;
  usedWhileHeld_ = false;
  const simpanel::ServerView view = simpanel::ReadServer(Title());
  const std::vector<Area> areas = Lay(view).areas;
  if (!folded_ || !view.ownShown || areas.empty()) {
    Fold(false);
    return;
  }
  // Where the strip lies, inside the room of the display it lies on: the
  // panel opens downwards from the strip and, near the room's bottom edge,
  // moves up as far as it must to fit. That is its own placement, no move
  // by hand.
  const fw::Rect& strip = view.ownFrame;
  const Borders borders(strip, Width(), Height());
  size_t at = 0;
  const int cx = strip.left + strip.width / 2, cy = strip.top + strip.height / 2;
  for (size_t i = 0; i < areas.size(); ++i) {
    const fw::Rect& r = areas[i].room;
    if (cx >= r.left && cx < r.Right() && cy >= r.top && cy < r.Bottom()) {
      at = i;
      break;
    }
  }
  const fw::Rect& room = areas[at].room;
  const int w = kWidth + 2 * borders.side, h = kHeight + borders.title + borders.side;
  const fw::Rect frame{PushInside(strip.left, w, room.left, room.width), PushInside(strip.top, h, room.top, room.height),
                       w, h};
  Fold(false);
  PlaceAt(fw::Rect{frame.left + borders.side - areas[at].dx, frame.top + borders.title - areas[at].dy, kWidth, kHeight},
          frame);
}

void SimPanel::KeepClear() {
  if (!Visible() || IsClosed()) return;
  const simpanel::ServerView view = simpanel::ReadServer(Title());
  if (!view.connected || view.screens.empty()) return;
  const Laid laid = Lay(view);
  const std::vector<Area>& areas = laid.areas;
  const std::vector<fw::Rect>& shownDisplays = laid.shownDisplays;
  // What a person may have to see or press: the controls the programs
  // publish and their windows' title bars; the whole window of one that
  // publishes none, and of a prompt waiting for an answer (a modal window). A full-screen patch (a window over a whole display)
  // and a control as large (the patch it draws) are none: the folded strip
  // may lie over them.
  auto wholeDisplay = [&](const fw::Rect& r) {
    for (const fw::Rect& d : shownDisplays)
      if (Encloses(r, d)) return true;
    for (const fw::Rect& sc : view.screens)
      if (Encloses(r, sc)) return true;
    return false;
  };
  std::vector<fw::Rect> controls, patches;
  unsigned long topPatch = 0;
  for (const simpanel::ShownWindow& w : view.windows) {
    const bool patch = wholeDisplay(w.frame);
    if (patch) {
      topPatch = w.id;
      patches.push_back(w.frame);
    }
    // Over any part of a prompt the strip or the panel hides it, or lies
    // under it where the window manager stacks the prompt above them, and
    // the prompt is what the person must answer now.
    if (!w.published || w.modal) {
      if (!patch) controls.push_back(w.frame);
      continue;
    }
    if (w.client.top > w.frame.top && !patch)
      controls.push_back(fw::Rect{w.frame.left, w.frame.top, w.frame.width, w.client.top - w.frame.top});
    for (const fw::Rect& c : w.controls)
      if (!(patch && wholeDisplay(c))) controls.push_back(c);
  }
  // Above every window, the topmost full-screen patch included (which a
  // window manager may lift above the windows kept above the others).
  simpanel::KeepAbove(view, topPatch);
  if (view.ownShown) NoteFrame(view.ownFrame, areas);
  // Placed anew only when the controls or the displays changed since the
  // last placement; a look that placed nothing (the panel held open, no
  // room on the server) leaves the change to the next look.
  // Open, the panel lies over no full-screen patch either: over one it
  // folds to its strip (a person opens it there), so that it hides nothing
  // of a measurement's patch nor of the windows under it.
  std::vector<fw::Rect> openClearOf = controls;
  openClearOf.insert(openClearOf.end(), patches.begin(), patches.end());
  const bool changed = !(openClearOf == lastControls_ && SameLayout(areas, lastAreas_) && view.ownShown);
  if (heldOpen_) {
    // Opened from the strip, the panel stays open while the person uses it
    // (it has the keyboard); once they have left it, or the windows have
    // changed while they were elsewhere, it keeps clear again.
    const bool active = Active();
    usedWhileHeld_ = usedWhileHeld_ || active;
    if (active || (!changed && !usedWhileHeld_)) return;
    heldOpen_ = false;
  } else if (!changed) {
    return;
  }
  if (movedByHand_ || areas.empty()) return;
  lastControls_ = openClearOf;
  lastAreas_ = areas;
  fw::Rect frame = view.ownFrame;
  if (!view.ownShown) {
    const Area& main = areas.front();
    frame = fw::Rect{Left() + main.dx, Top() + main.dy - kTitleBar, Width(), Height() + kTitleBar};
  }
  const Borders borders(frame, Width(), Height());
  const int side = borders.side, title = borders.title;
  auto sized = [&](int width, int height) {
    return fw::Rect{frame.left, frame.top, width + 2 * side, height + title + side};
  };
  auto contentAt = [&](const Place& p, int width, int height) {
    return fw::Rect{p.frame.left + side - areas[p.area].dx, p.frame.top + title - areas[p.area].dy, width, height};
  };
  if (const std::optional<Place> open = ClearPlace(sized(kWidth, kHeight), areas, openClearOf)) {
    if (folded_ || open->frame != frame) {
      Fold(false);
      PlaceAt(contentAt(*open, kWidth, kHeight), open->frame);
    }
    return;
  }
  // No clear place for the panel: the strip, where it is clear of the
  // controls, else where the panel opens.
  std::optional<Place> strip = ClearPlace(sized(kFoldWidth, kFoldHeight), areas, controls);
  if (!strip) {
    const fw::Rect opening = OpeningBounds();
    strip = Place{fw::Rect{opening.left + areas.front().dx - side, opening.Bottom() - kFoldHeight + areas.front().dy - title,
                           kFoldWidth + 2 * side, kFoldHeight + title + side},
                  0};
  }
  Fold(true);
  if (strip->frame != frame) PlaceAt(contentAt(*strip, kFoldWidth, kFoldHeight), strip->frame);
}

void SimPanel::Fold(bool folded) {
  if (folded == folded_) return;
  folded_ = folded;
  OpenButton.SetVisible(folded);
  SetBounds(fw::Rect{Left(), Top(), folded ? kFoldWidth : kWidth, folded ? kFoldHeight : kHeight});
}

void SimPanel::PlaceAt(const fw::Rect& bounds, const fw::Rect& frame) {
  SetBounds(bounds);
  target_ = frame;
  reached_ = false;
  offLooks_ = 0;
}

bool SimPanel::SameLayout(const std::vector<Area>& a, const std::vector<Area>& b) {
  auto same = [](const Area& x, const Area& y) {
    return x.room == y.room && x.dx == y.dx && x.dy == y.dy && x.server == y.server && x.display == y.display;
  };
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), same);
}

void SimPanel::NoteFrame(const fw::Rect& frame, const std::vector<Area>& areas) {
  // Judged on the server, where a person drags the frame: the window's
  // place in desktop points also changes when the displays are laid anew
  // (one comes or goes), and the server's answers to earlier placements
  // may come late, neither of which is a person's move.
  if (!SameLayout(areas, layout_)) {
    // Where it opened, at the first look; once the displays were laid anew,
    // where the desktop has put it when it shows there twice.
    reached_ = layout_.empty();
    offLooks_ = 0;
    layout_ = areas;
    target_ = frame;
  }
  // The window manager settling the frame where the panel put it moves it
  // a little at most; a person drags it further, once it got there, and
  // leaves it there (a late answer shows once).
  constexpr int kSettling = 40;
  const bool there = std::abs(frame.left - target_.left) <= kSettling && std::abs(frame.top - target_.top) <= kSettling;
  if (!reached_) reached_ = there;
  offLooks_ = reached_ && !there ? offLooks_ + 1 : 0;
  if (offLooks_ >= 2) movedByHand_ = true;
}

void SimPanel::ShowValues() {
  const struct {
    const fw::Slider& slider;
    fw::Label& value;
    const char* unit;
  } rows[] = {{Brightness, BrightnessValue, "%"}, {Contrast, ContrastValue, "%"}, {RedGain, RedGainValue, "%"},
              {GreenGain, GreenGainValue, "%"},   {BlueGain, BlueGainValue, "%"},  {RoomLight, RoomLightValue, " lx"}};
  for (const auto& row : rows) row.value.SetText(std::to_string(row.slider.Value()) + row.unit);
}

void SimPanel::ControlsChanged() {
  sim::DisplayState s;
  if (refreshing_ || !sim::GetDisplayState(Display(), &s)) return;
  sim::Controls c = s.controls;
  c.brightness = Brightness.Value();
  c.contrast = Contrast.Value();
  c.gains = {static_cast<double>(RedGain.Value()), static_cast<double>(GreenGain.Value()),
             static_cast<double>(BlueGain.Value())};
  const int row = Preset.ListIndex();
  c.preset = row < 0 ? "" : Preset.RowTag(row).StringValue();
  sim::SetControls(Display(), c);
}

fw::Rect SimPanel::DeskRect(uint32_t display) const {
  sim::DisplayState s;
  if (!sim::GetDisplayState(display, &s)) return {};
  const sim::Rect extent = Extent();
  const double scale = DeskScale(extent);
  const double left = kMargin + (s.bounds.x - extent.x) * scale, top = kMargin + (s.bounds.y - extent.y) * scale;
  return fw::Rect{static_cast<int>(std::lround(left)), static_cast<int>(std::lround(top)),
                  static_cast<int>(std::lround(s.bounds.width * scale)),
                  static_cast<int>(std::lround(s.bounds.height * scale))};
}

bool SimPanel::DeskToDisplay(int x, int y, uint32_t* display, double* dx, double* dy) const {
  const sim::Rect extent = Extent();
  const double scale = DeskScale(extent);
  const double px = (x - kMargin) / scale + extent.x, py = (y - kMargin) / scale + extent.y;
  for (uint32_t id : sim::AttachedDisplays()) {
    sim::DisplayState s;
    if (!sim::GetDisplayState(id, &s)) continue;
    if (px >= s.bounds.x && px < s.bounds.x + s.bounds.width && py >= s.bounds.y && py < s.bounds.y + s.bounds.height) {
      *display = id;
      *dx = px - s.bounds.x;
      *dy = py - s.bounds.y;
      return true;
    }
  }
  return false;
}

void SimPanel::DragTo(int x, int y) {
  uint32_t display = 0;
  double dx = 0, dy = 0;
  if (!dragging_ || !DeskToDisplay(x, y, &display, &dx, &dy)) return;
  sim::MoveColorimeter(Serial(), display, dx, dy);
  Desk.Refresh();
}

void SimPanel::PaintDesk(fw::Graphics& g) {
  g.SetDrawingColor(fw::RGB(60, 60, 64));
  g.FillRectangle(0, 0, kDeskWidth, kDeskHeight);
  const std::vector<uint32_t> attached = sim::AttachedDisplays();
  for (const sim::DisplayDesc& d : sim::Active().displays) {
    const fw::Rect r = DeskRect(d.id);
    const bool on = std::find(attached.begin(), attached.end(), d.id) != attached.end();
    g.SetDrawingColor(on ? fw::RGB(200, 204, 212) : fw::RGB(90, 90, 96));
    if (on) g.FillRectangle(r.left, r.top, r.width, r.height);
    g.SetDrawingColor(fw::RGB(20, 20, 24));
    g.DrawRectangle(r.left, r.top, r.width, r.height);
    const int number = DisplayNumber(d.id);
    g.DrawText(on && number > 0 ? std::to_string(number) : std::string("removed"), r.left + 4, r.top + 14);
  }
  const sim::Rect extent = Extent();
  const double scale = DeskScale(extent);
  for (const sim::ColorimeterState& c : sim::Colorimeters()) {
    sim::DisplayState s;
    if (!sim::GetDisplayState(c.display, &s)) continue;
    const double x = kMargin + (s.bounds.x - extent.x + c.x) * scale, y = kMargin + (s.bounds.y - extent.y + c.y) * scale;
    g.SetDrawingColor(c.serial == Serial() ? fw::RGB(200, 30, 30) : fw::RGB(40, 40, 40));
    if (c.plugged) {
      g.FillOval(x - 7, y - 7, 14, 14);
    } else {
      g.DrawOval(x - 7, y - 7, 14, 14);
    }
  }
}
