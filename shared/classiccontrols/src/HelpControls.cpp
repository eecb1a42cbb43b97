#include "classiccontrols/HelpControls.h"

#include <vector>

#include "dialogs/InteractiveHelp.h"

void NotifyHoverHelp(const fw::Control& control) {
  if (!InteractiveHelp::currentWizardPage) return;
  InteractiveHelp::DisplayControlHelp(InteractiveHelp::currentWizardPage(), control.Name(), false);
}

void HelpCanvas::Event_MouseEnter() {
  NotifyHoverHelp(*this);
  fw::Canvas::Event_MouseEnter();
}

void HelpPushButton::Event_MouseEnter() {
  NotifyHoverHelp(*this);
  fw::PushButton::Event_MouseEnter();
}

void HelpPopupMenu::Event_MouseEnter() {
  NotifyHoverHelp(*this);
  fw::PopupMenu::Event_MouseEnter();
}

namespace {

// The controls lying on `parent`, directly or through another, in the
// host's order.
void CollectChildren(const fw::ControlHost& host, const fw::Control* parent, std::vector<fw::Control*>& out) {
  for (int i = 0; i < host.ControlCount(); ++i) {
    fw::Control* c = host.ControlAt(i);
    if (c->Parent() == parent) {
      out.push_back(c);
      CollectChildren(host, c, out);
    }
  }
}

}  // namespace

void HelpRectangle::MoveBy(int dx, int dy) {
  if (dx == 0 && dy == 0) return;
  std::vector<fw::Control*> moving{this};
  if (Host()) CollectChildren(*Host(), this, moving);
  for (fw::Control* c : moving) {
    fw::Rect b = c->Bounds();
    b.left += dx;
    b.top += dy;
    c->SetBounds(b);
  }
}
