// The classic interface's help-on-hover controls: a canvas, a push button
// and a pop-up menu that, when the pointer enters them, first tell the
// interactive help which control of the classic wizard's current page the
// pointer reached, then raise their own MouseEnter (onMouseEnter) to the
// owner; and two rectangles that only raise MouseEnter and MouseExit. The
// help display itself shows nothing in this build, so they look and behave
// as their base controls.
//
// The current page is asked of the classic wizard window only while one
// exists (InteractiveHelp::currentWizardPage, installed by that window):
// a help control outside the wizard, such as the newer interface's
// soft-proof canvas, never brings a wizard window into being.
#pragma once

#include "fw/canvas.h"
#include "fw/controls.h"

// The help notification of a control the pointer entered: the wizard's
// current page, the control's name, not docked. Nothing without a wizard.
void NotifyHoverHelp(const fw::Control& control);

class HelpCanvas : public fw::Canvas {
 protected:
  void Event_MouseEnter() override;
};

class HelpPushButton : public fw::PushButton {
 protected:
  void Event_MouseEnter() override;
};

class HelpPopupMenu : public fw::PopupMenu {
 protected:
  void Event_MouseEnter() override;
};

// A framing rectangle of the classic pages. Controls whose Parent it is lie
// on it: they show and hide with it (the framework's rule for a parent),
// keep their window (host) coordinates, and move with it when it moves
// through SetPosition or MoveBy. Enter and exit reach the owner in pairs,
// with no help notification.
class HelpRectangle : public fw::Rectangle {
 public:
  // Moves the rectangle and every control lying on it (and on those) by the
  // same distance.
  void MoveBy(int dx, int dy);
  void SetPosition(int left, int top) { MoveBy(left - Left(), top - Top()); }
  // Puts the control (of the same host) on the rectangle.
  void Adopt(fw::Control& child) { child.SetParent(this); }
};

// The same behaviour as HelpRectangle, as a class of its own.
class HelpRectanglePlus : public HelpRectangle {};
