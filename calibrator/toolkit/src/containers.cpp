/*
 * Panels whose painting and key input run through an inner canvas that fills them. The canvas has
 * its owner draw into an off-screen picture, copies that to the screen, and hands keys and scale
 * changes back to the owner. The owner's handlers end in optional callbacks, and one that is not
 * set is skipped. The derived panels build on this: one lays a light or dark ground under its
 * content, one carries JSON data, and one, which takes the focus, turns Return and Escape into
 * events.
 */
#include "toolkit/containers.h"

#include "fw/picture.h"
#include "fw/window.h"
#include "toolkit/graphics_methods.h"

namespace TavrelUI {

// --- SurfaceContainer ------------------------------------------------------------------

class SurfaceContainer::SurfaceCanvas : public fw::Canvas {
 public:
  explicit SurfaceCanvas(SurfaceContainer& owner) : owner_(owner) {}

 protected:
  void Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>& areas) override {
    fw::Window* window = TrueWindow();
    if (!window) return;
    // Drawn into a picture of the surface's size and then onto the canvas:
    // fw's shadow brush places its shadows off by the widget's offset in its
    // window when it draws on a widget that does not sit at the window's
    // origin, and a picture's own graphics has no such offset.
    fw::Picture picture = window->BitmapForCaching(Width(), Height());
    fw::Graphics& pg = picture.GetGraphics();
    if (owner_.HasBackgroundColor()) {
      // The group's light colour is used here whatever IsDark or the system appearance says.
      pg.SetDrawingColor(owner_.BackgroundColor().Light());
      pg.FillRectangle(0, 0, pg.Width(), pg.Height());
    }
    // The picture is new on every paint and is copied whole, so the owner has to draw its entire
    // surface and not just these areas.
    owner_.Event_Paint(pg, areas);
    g.DrawPicture(picture, 0, 0);
  }
  bool Event_KeyDown(const std::string& key) override { return owner_.Event_KeyDown(key); }
  void Event_KeyUp(const std::string& key) override { owner_.Event_KeyUp(key); }
  void Event_ScaleFactorChanged() override { owner_.Event_ScaleFactorChanged(); }

 private:
  SurfaceContainer& owner_;
};

SurfaceContainer::SurfaceContainer(bool acceptsFocus) {
  // Only a reference to the container is handed over, since it is still being built. The size is
  // zero until Attached sets it; from then on the four locks keep the canvas's edges with the
  // container's.
  surface_ = &Add<SurfaceCanvas>("", 0, 0, 0, 0, *this);
  surface_->SetLocks(true, true, true, true);
  surface_->SetAllowFocus(acceptsFocus);
}

void SurfaceContainer::Attached() {
  // The container's size is known once it sits in its host.
  surface_->SetBounds(fw::Rect{0, 0, Width(), Height()});
  fw::ContainerControl::Attached();
}

void SurfaceContainer::SetHasBackgroundColor(bool on) {
  hasBackground_ = on;
  Refresh();
}

void SurfaceContainer::SetBackgroundColor(fw::ColorGroup color) {
  background_ = color;
  Refresh();
}

void SurfaceContainer::Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>& areas) {
  if (onPaint) onPaint(g, areas);
}

// With no callback the key is reported as not taken.
bool SurfaceContainer::Event_KeyDown(const std::string& key) { return onKeyDown ? onKeyDown(key) : false; }

void SurfaceContainer::Event_KeyUp(const std::string& key) {
  if (onKeyUp) onKeyUp(key);
}

// --- OmbrixContainer -------------------------------------------------------------------

OmbrixContainer::OmbrixContainer() : SurfaceContainer(false) {}

void OmbrixContainer::SetIsDark(bool dark) {
  mIsDark = dark;
  Refresh();
}

void OmbrixContainer::RaiseChanged() { Event_Changed(); }
void OmbrixContainer::Update() { Event_Update(); }

void OmbrixContainer::Event_Changed() {
  if (onChanged) onChanged();
}
void OmbrixContainer::Event_Update() {
  if (onUpdate) onUpdate();
}
// This onPaint takes the graphics alone. The base's callback, which also takes the areas, is not
// reached, because this class has its own Event_Paint.
void OmbrixContainer::Paint(fw::Graphics& g) {
  if (onPaint) onPaint(g);
}

void OmbrixContainer::Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>&) {
  // When a background colour is set, the canvas has already filled the picture with it, and
  // filling here would cover it. The backing then goes over the ground and the content over both.
  if (!HasBackgroundColor()) {
    g.SetDrawingColor(mIsDark ? kDarkFill : kLightFill);
    g.FillRectangle(0, 0, g.Width(), g.Height());
  }
  GraphicsMethods::drawControlBacking(&g, this);
  Paint(g);
}

// --- OmbrixStageContainer --------------------------------------------------------------

OmbrixStageContainer::OmbrixStageContainer() : OmbrixStageContainer(fw::JSONItem()) {}

// SetData runs during construction, so an override of Event_DataChanged in a derived class is not
// reached for this first data.
OmbrixStageContainer::OmbrixStageContainer(const fw::JSONItem& data) : SurfaceContainer(false) { SetData(data); }

void OmbrixStageContainer::SetData(const fw::JSONItem& data) {
  mdata = data;
  // Raised on each call, even if the new data equals the old.
  Event_DataChanged();
}

void OmbrixStageContainer::SetIsDark(bool dark) {
  mIsDark = dark;
  Refresh();
}

void OmbrixStageContainer::RaiseShown() { Event_Shown(); }
void OmbrixStageContainer::RaiseHidden() { Event_Hidden(); }

void OmbrixStageContainer::Event_DataChanged() {
  if (onDataChanged) onDataChanged();
}
void OmbrixStageContainer::Event_Shown() {
  if (onShown) onShown();
}
void OmbrixStageContainer::Event_Hidden() {
  if (onHidden) onHidden();
}

// --- OmbrixModalContainer --------------------------------------------------------------

namespace {
constexpr char kReturn = 13;
constexpr char kEscape = 27;
// An empty key gives 0, which matches neither code.
char FirstCode(const std::string& key) { return key.empty() ? 0 : key[0]; }
}  // namespace

OmbrixModalContainer::OmbrixModalContainer() : SurfaceContainer(true) {}

void OmbrixModalContainer::Action(const fw::JSONItem& result) { Event_OnAction(result); }
// OmbrixModal calls this when its slide in has completed and the container is visible again.
void OmbrixModalContainer::RaiseShown() { Event_Shown(); }

void OmbrixModalContainer::Event_EnterKeyPressed() {
  if (onEnterKeyPressed) onEnterKeyPressed();
}
void OmbrixModalContainer::Event_EscapeKeyPressed() {
  if (onEscapeKeyPressed) onEscapeKeyPressed();
}
void OmbrixModalContainer::Event_OnAction(const fw::JSONItem& result) {
  if (onOnAction) onOnAction(result);
}
void OmbrixModalContainer::Event_Shown() {
  if (onShown) onShown();
}
void OmbrixModalContainer::Opening() {
  if (onOpening) onOpening();
}

// The background is set before Opening so that an onOpening callback can still replace it.
void OmbrixModalContainer::Event_Opening() {
  SetHasBackgroundColor(true);
  SetBackgroundColor(fw::ColorGroup(kBackground));
  Opening();
}

// Claims the two keys without acting on them; the events are raised in Event_KeyUp, so a held key
// does not repeat them.
bool OmbrixModalContainer::Event_KeyDown(const std::string& key) {
  const char code = FirstCode(key);
  return code == kReturn || code == kEscape;
}

void OmbrixModalContainer::Event_KeyUp(const std::string& key) {
  const char code = FirstCode(key);
  if (code == kReturn) Event_EnterKeyPressed();
  else if (code == kEscape) Event_EscapeKeyPressed();
}

}  // namespace TavrelUI
