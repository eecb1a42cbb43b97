/*
 * Shows a panel as a modal sheet over a window. ShowIn disables the window's controls that ask for
 * it, takes a blurred and veiled snapshot as backdrop, pictures the content and slides that
 * picture in; the real container appears only once the slide is complete. Close pictures it again
 * and slides it out, after which controls and focus are restored and the sheet leaves the window.
 * phase_ guards the order of these steps.
 */
#include "toolkit/modal.h"

#include <utility>

#include "fw/controls.h"
#include "fw/graphics.h"
#include "globals/Globals.h"
#include "prefs/XmlPreferences.h"
#include "toolkit/custom_control.h"
#include "toolkit/tavrel_ui.h"

namespace TavrelUI {
namespace {

OmbrixModal::AnimationStyles StyleFromPreferences() {
  if (!Globals::gNewPrefs) return OmbrixModal::Grow;
  // The stored number is not checked here; Event_Paint draws no content picture for one it does
  // not know.
  return static_cast<OmbrixModal::AnimationStyles>(Globals::gNewPrefs->GetValueInteger("ombrixModalAnimationStyle"));
}

}  // namespace

// container_ is read from pending_, so pending_ has to be declared first. It goes on pointing at
// the content after ShowIn moves pending_ into the window.
OmbrixModal::OmbrixModal(std::unique_ptr<OmbrixModalContainer> content)
    : AnimationStyle(StyleFromPreferences()), pending_(std::move(content)), container_(pending_.get()) {
  SetTransparent(false);
}

OmbrixModal::~OmbrixModal() = default;

// Takes the sheet over in every case: when it is refused, it is destroyed and the result is null.
// Otherwise the window holds it, and the returned pointer must not be used once the sheet has
// closed. The content is moved out of pending_, so a sheet can be shown only once.
OmbrixModal* OmbrixModal::ShowIn(std::unique_ptr<OmbrixModal> sheet, fw::Window* window) {
  if (!sheet || !window || !sheet->pending_) return nullptr;
  // Taken before the move below, which empties the pointer.
  OmbrixModal& self = *sheet;
  window->AddControl(std::move(sheet), "OmbrixModal", fw::Rect{0, 0, 0, 0});
  self.window_ = window;
  // Disabling the window's buttons takes the keyboard from the one that has
  // it (the framework moves it on); it goes back there after the sheet.
  self.focusBefore_ = window->FocusControl();
  self.setControlsEnabled(*window, false);

  const int SW = window->Width(), SH = window->Height();
  self.windowImage = window->BitmapForCaching(SW, SH);
  self.isReducedTransparency = IsReducedTransparency();
  fw::Color veil = kSolidBackdrop;
  if (!self.isReducedTransparency) {
    // The snapshot shows the listed controls already disabled.
    window->DrawInto(self.windowImage.GetGraphics(), 0, 0);
    self.windowImage = Blur(self.windowImage, 1);
    veil = kVeil;
  }
  fw::Graphics& wg = self.windowImage.GetGraphics();
  wg.SetDrawingColor(veil);
  wg.FillRectangle(0, 0, wg.Width(), wg.Height());

  self.SetBounds(fw::Rect{0, 0, SW, SH});
  OmbrixModalContainer& content = *self.container_;
  const int W = content.Width(), H = content.Height();
  // A content of 300 by 200 in a window of 800 by 600 lands at 250, 200.
  const int x = (SW - W) / 2, y = (SH - H) / 2;
  // Laid out just beyond the window's left edge, where it is not seen.
  fw::EmbedWithin(std::move(self.pending_), *window, "OmbrixModalContent", -W, 0, W, H);
  // Pictured after embedding, since a control has to be on a window to be drawn by DrawInto, and
  // before it is hidden.
  self.containerImage = self.pictureOfContent(*window);
  content.SetVisible(false);
  // The final place is set while the content is hidden, because Event_Paint reads it as the end
  // point of the slide.
  content.SetBounds(fw::Rect{x, y, W, H});
  content.SetParent(&self);

  self.phase_ = Phase::SlidingIn;
  self.startSlide("in", 0, 100);
  return &self;
}

void OmbrixModal::Close() {
  // A call before showing, or a second one while closing, does nothing.
  if (phase_ != Phase::SlidingIn && phase_ != Phase::Shown) return;
  phase_ = Phase::SlidingOut;
  // Pictured afresh, as the content may have changed since it slid in.
  containerImage = pictureOfContent(*window_);
  container_->SetVisible(false);
  startSlide("out", 100, 0);
}

void OmbrixModal::startSlide(const std::string& name, double from, double to) {
  // Built on first use and shared by both slides; the operation's name tells animationComplete
  // which one ended.
  if (!imageAnimator) {
    imageAnimator = std::make_unique<graffiti::GraffitiAnimator>();
    imageAnimator->SetAnimationProgressHandler(
        [this](graffiti::GraffitiAnimator&, const graffiti::AnimatorOperation&, double, double value) {
          animationProgress(value);
        });
    imageAnimator->SetAnimationCompleteHandler(
        [this](graffiti::GraffitiAnimator&, const graffiti::AnimatorOperation& op) { animationComplete(op); });
  }
  const int64_t length = AnimationStyle == None ? 0 : GetAnimationLength(kSlideMilliseconds);
  imageAnimator->AddAnimation(graffiti::NewOperation(name, from, to, length, graffiti::Easings::easeCubicOut));
  imageAnimator->Play();
}

fw::Picture OmbrixModal::pictureOfContent(fw::Window& window) const {
  const int W = container_->Width(), H = container_->Height();
  fw::Picture picture = window.BitmapForCaching(W, H);
  fw::Graphics& g = picture.GetGraphics();
  // Gives the picture a solid ground where the content itself paints nothing.
  g.SetDrawingColor(kContentFill);
  g.FillRectangle(0, 0, g.Width(), g.Height());
  container_->DrawInto(g, 0, 0);
  return picture;
}

void OmbrixModal::animationProgress(double value) {
  animationValue = value;
  Refresh();
}

void OmbrixModal::animationComplete(const graffiti::AnimatorOperation& operation) {
  if (operation->Name() == "in") {
    // Close may have been called during the slide in, and its phase must not be put back to Shown.
    if (phase_ == Phase::SlidingIn) phase_ = Phase::Shown;
    container_->SetVisible(true);
    Event_Shown();
    container_->RaiseShown();
  } else if (operation->Name() == "out") {
    phase_ = Phase::Closed;
    SetVisible(false);
    // Comes before restoreFocus, which gives the focus only to an enabled control. Event_Hidden
    // follows while sheet and container are still in place, and the container is closed before the
    // sheet.
    setControlsEnabled(*window_, true);
    restoreFocus();
    Event_Hidden();
    container_->fw::Control::Close();
    // The control's own close, which takes the sheet off the window.
    fw::Control::Close();
  }
}

void OmbrixModal::Event_Shown() {
  if (onShown) onShown();
}

void OmbrixModal::Event_Hidden() {
  if (onHidden) onHidden();
}

void OmbrixModal::Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>&) {
  if (!windowImage.IsNil()) g.DrawPicture(windowImage, 0, 0);
  if (containerImage.IsNil() || !container_) return;
  if (!isReducedTransparency) g.SetShadowBrush(fw::ShadowBrush{0, 0, kVeil, 10});

  // Runs from 0 to 1 on the way in and back on the way out.
  const double v = animationValue / 100;
  const double L = container_->Left(), T = container_->Top();
  const double W = container_->Width(), H = container_->Height();
  const double SW = Width(), SH = Height();
  const fw::Graphics& pg = containerImage.GetGraphics();
  const double PW = pg.Width(), PH = pg.Height();
  // Destination in points of the sheet, source in points of the picture.
  double dx = 0, dy = 0, dw = 0, dh = 0, sx = 0, sy = 0, sw = PW, sh = PH;
  switch (AnimationStyle) {
    case Grow:
    case None:
      // Grow scales the whole picture about the centre: for a window of 800 and a content of 300,
      // v = 0.5 gives a width of 150 at x = 325.
      dx = (SW - W * v) / 2, dy = (SH - H * v) / 2, dw = W * v, dh = H * v;
      break;
    case Reveal:
      dx = (SW - W * v) / 2, dy = (SH - H * v) / 2, dw = W * v, dh = H * v;
      // Takes the matching middle part of the picture, so the content is uncovered at its full
      // scale instead of growing: of 300, v = 0.5 shows 150 from 75 on.
      sx = (PW - PW * v) / 2, sy = (PH - PH * v) / 2, sw = PW * v, sh = PH * v;
      break;
    case WindowShade:
      dx = L, dy = T, dw = W, dh = H * v;
      sh = PH * v;
      break;
    // Starts just below the sheet and ends at the content's top. With SH = 600, T = 200 and H =
    // 200, dy goes from 600 over 400 to 200. The other three slides do the same from their own
    // edges.
    case SlideUp: dx = L, dy = SH - (T + H) * v, dw = W, dh = H; break;
    case SlideDown: dx = L, dy = -H + (T + H) * v, dw = W, dh = H; break;
    case SlideLeft: dx = SW - (L + W) * v, dy = T, dw = W, dh = H; break;
    case SlideRight: dx = -W + (L + W) * v, dy = T, dw = W, dh = H; break;
    case RollHorizontal:
      dx = (SW - W * v) / 2, dy = T, dw = W * v, dh = H;
      sx = (PW - PW * v) / 2, sw = PW * v;
      break;
    case RollVertical:
      dx = L, dy = (SH - H * v) / 2, dw = W, dh = H * v;
      sy = (PH - PH * v) / 2, sh = PH * v;
      break;
    default: return;  // a style outside the ten draws no content picture
  }
  // At the start of a slide in, several styles have no extent yet.
  if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
  // DrawPicture takes its source in pixels of the picture.
  const double s = containerImage.ScaleFactor();
  // At a scale factor of 2, a source x of 75 points becomes pixel 150.
  g.DrawPicture(containerImage, dx, dy, dw, dh, sx * s, sy * s, sw * s, sh * s);
  g.SetShadowBrush(std::nullopt);
}

fw::Picture OmbrixModal::Blur(const fw::Picture& picture, int radius) {
  fw::Picture snapshot = picture;
  const fw::Graphics& source = snapshot.GetGraphics();
  fw::Picture work = fw::Picture::ForScale(source.Width(), source.Height(), snapshot.ScaleFactor(), 32);
  fw::Graphics& wg = work.GetGraphics();
  wg.DrawPicture(snapshot, 0, 0);
  // Each step lays a copy of the work so far over it at 128/255 opacity (a
  // picture drawn into its own graphics is copied first), so the four
  // shifted copies compound into a small diagonal blur.
  wg.SetTransparency(127.0 / 255.0 * 100.0);
  const int offsets[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
  // The offsets shrink from radius to 1, with four copies each; a radius of 1 makes one round.
  for (int n = radius; n >= 1; --n)
    for (const auto& o : offsets) wg.DrawPicture(work, o[0] * n, o[1] * n);
  // Back to opaque, so that later drawing into the picture is not faded.
  wg.SetTransparency(0);
  return work;
}

void OmbrixModal::getControls(const fw::ControlHost& parent, std::vector<fw::Control*>& list) const {
  for (int i = 0; i < parent.ControlCount(); ++i) {
    fw::Control* c = parent.ControlAt(i);
    // Leaves out the sheet and its content, with everything inside, so neither is disabled by its
    // own showing. Other containers are searched but not listed themselves.
    if (c == this || c == container_) continue;
    if (auto* host = dynamic_cast<fw::ContainerControl*>(c)) getControls(*host, list);
    else list.push_back(c);
  }
}

void OmbrixModal::setControlsEnabled(const fw::ControlHost& parent, bool enabled) {
  std::vector<fw::Control*> controls;
  getControls(parent, controls);
  for (fw::Control* c : controls) {
    auto* drawn = dynamic_cast<OmbrixCustomControl*>(c);
    // Controls of other types, or that do not ask for it, keep their state.
    if (drawn && drawn->DisabledUnderModalSheet()) drawn->SetEnabled(enabled);
  }
}

void OmbrixModal::restoreFocus() {
  if (!focusBefore_) return;
  std::vector<fw::Control*> controls;
  getControls(*window_, controls);
  for (fw::Control* c : controls) {
    // The remembered pointer is only compared, never followed, until it is found among the
    // window's present controls: that control may have been removed while the sheet was up.
    if (c != focusBefore_) continue;
    if (c->Enabled() && c->IsShown()) c->SetFocus();
    return;
  }
}

}  // namespace TavrelUI
