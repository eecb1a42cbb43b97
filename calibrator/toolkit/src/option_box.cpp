/*
 * Draws and runs a two-state box with a label, either as a checkbox or as one of a group in which
 * turning one box on turns the others off. Mouse release and the space key go through Toggle to
 * SetValue, which stores the state, clears the rest of the group and then raises the event. A
 * group has no object of its own: it is looked up anew at each use, by comparing group names among
 * the controls of one host. Painting only reads the state, so the setters ask for a repaint.
 */
#include "toolkit/option_box.h"

#include <cmath>

#include "fw/graphics.h"
#include "fw/text.h"
#include "fw/window.h"
#include "graffiti/colors.h"

namespace TavrelUI {
namespace {

constexpr char kLeft = 28, kRight = 29, kUp = 30, kDown = 31, kSpace = 32;
constexpr double kOutlineDarkening = 35;

char FirstCode(const std::string& key) { return key.empty() ? 0 : key[0]; }

// The control a control lies in: its group box or other parent control,
// else the container it was added to; nullptr directly on a window.
fw::Control* ParentControl(const fw::Control& c) {
  if (c.Parent()) return c.Parent();
  return dynamic_cast<fw::ContainerControl*>(c.Host());
}

}  // namespace

OmbrixOptionBox::OmbrixOptionBox() = default;

void OmbrixOptionBox::SetText(const std::string& text) {
  mText = text;
  Refresh();
}
void OmbrixOptionBox::SetSubtext(const std::string& text) {
  mSubtext = text;
  Refresh();
}
void OmbrixOptionBox::SetTextColor(fw::Color color) {
  mTextColor = color;
  Refresh();
}
void OmbrixOptionBox::SetOverrideTextColor(bool on) {
  mOverrideTextColor = on;
  Refresh();
}
void OmbrixOptionBox::SetType(Types type) {
  mType = type;
  Refresh();
}

// The early return keeps an unchanged value from repainting or raising the event. Siblings are
// cleared before this box reports: with A on and B being turned on, A's handler runs first and
// already finds B on. Clearing passes false, which does not reach updateSiblings, so the calls go
// one level deep.
void OmbrixOptionBox::SetValue(bool value) {
  if (value == mValue) return;
  mValue = value;
  Refresh();
  if (value) updateSiblings();
  if (!lockUpdate_) Event_ValueChanged();
}

void OmbrixOptionBox::Event_ValueChanged() {
  if (onValueChanged) onValueChanged();
}

// Outside checkbox mode a box that is on stays on when toggled; another box of its group has to be
// turned on, or SetValue(false) called, to clear it.
void OmbrixOptionBox::Toggle() {
  if (mType == Checkbox) SetValue(!mValue);
  else if (!mValue) SetValue(true);
}

// --- the group ---------------------------------------------------------------------------

std::vector<OmbrixOptionBox*> OmbrixOptionBox::GroupIn(const fw::ControlHost* host) const {
  std::vector<OmbrixOptionBox*> group;
  // Boxes without a group name form no group, so they are not tied together by their equal, empty
  // names.
  if (!host || groupName_.empty()) return group;
  for (int i = 0; i < host->ControlCount(); ++i) {
    auto* box = dynamic_cast<OmbrixOptionBox*>(host->ControlAt(i));
    // The list keeps the host's control order, which thus becomes the order of the arrow keys.
    if (box && (box == this || fw::EqualsIgnoringCase(box->groupName_, groupName_))) group.push_back(box);
  }
  return group;
}

// The focus moves walk the controls of the container the box lies in
// directly, else those of its window.
OmbrixOptionBox* OmbrixOptionBox::findNextSibling() const {
  fw::ControlHost* host = dynamic_cast<fw::ContainerControl*>(ParentControl(*this));
  if (!host) host = TrueWindow();
  const auto group = GroupIn(host);
  for (size_t i = 0; i < group.size(); ++i)
    if (group[i] == this) return i + 1 < group.size() ? group[i + 1] : nullptr;
  // Reached for a box without a group name or one that its host does not list; the focus then
  // stays where it is.
  return nullptr;
}

OmbrixOptionBox* OmbrixOptionBox::findPreviousSibling() const {
  fw::ControlHost* host = dynamic_cast<fw::ContainerControl*>(ParentControl(*this));
  if (!host) host = TrueWindow();
  const auto group = GroupIn(host);
  for (size_t i = 0; i < group.size(); ++i)
    if (group[i] == this) return i > 0 ? group[i - 1] : nullptr;
  return nullptr;
}

// Climbs through group boxes and other parents that are not containers, so the host searched here
// can differ from that of the focus moves, which look no further than the direct parent.
fw::ControlHost* OmbrixOptionBox::getNearestParent() const {
  for (fw::Control* c = ParentControl(*this); c; c = ParentControl(*c))
    if (auto* container = dynamic_cast<fw::ContainerControl*>(c)) return container;
  return TrueWindow();
}

void OmbrixOptionBox::updateSiblings() {
  if (groupName_.empty()) return;
  for (OmbrixOptionBox* box : GroupIn(getNearestParent()))
    if (box != this) box->SetValue(false);
}

// --- input -------------------------------------------------------------------------------

bool OmbrixOptionBox::Event_MouseDown(int, int) {
  if (!Enabled()) return false;
  if (AllowFocus()) SetFocus();
  return true;
}

void OmbrixOptionBox::Event_MouseUp(int, int) {
  if (Enabled()) Toggle();
}

bool OmbrixOptionBox::Event_KeyDown(const std::string& key) {
  const char code = FirstCode(key);
  // The four arrow codes and space are consecutive, so one range test covers them; an empty key
  // gives 0 and falls outside. The action itself waits for Event_KeyUp.
  return Enabled() && code >= kLeft && code <= kSpace;
}

void OmbrixOptionBox::Event_KeyUp(const std::string& key) {
  if (!Enabled()) return;
  switch (FirstCode(key)) {
    case kLeft:
    case kUp:
      if (OmbrixOptionBox* box = findPreviousSibling()) box->SetFocus();
      break;
    case kRight:
    case kDown:
      if (OmbrixOptionBox* box = findNextSibling()) box->SetFocus();
      break;
    case kSpace:
      Toggle();
      break;
    default:
      break;
  }
}

// --- drawing -----------------------------------------------------------------------------

void OmbrixOptionBox::Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>&) {
  const fw::Window* window = TrueWindow();
  const double scale = window ? window->ScaleFactor() : g.ScaleFactor();
  // A fractional scale such as 1.25 takes a box size of its own, while 1 and 2 take kBoxSize.
  const double s = scale != std::floor(scale) ? kBoxSizeFractionalScale : kBoxSize;
  const double w = g.Width(), h = g.Height();
  const double y0 = (h - s) / 2;
  const bool enabled = Enabled();

  g.SetDrawingColor(!enabled ? kDisabledFill : mValue ? kAccent : kSurface);
  if (mType == Checkbox) g.FillRoundRectangle(0, y0, s, s, 0, 0);
  else g.FillOval(0, y0, s, s);
  g.SetDrawingColor(graffiti::GraffitiColors::Darken(enabled ? kAccent : kDisabledFill, kOutlineDarkening));
  if (mType == Checkbox) g.DrawRoundRectangle(0, y0, s, s, 0, 0);
  else g.DrawOval(0, y0, s, s);

  if (mValue) {
    // The mark stays light on a disabled box too, so that it shows on the
    // disabled fill.
    g.SetDrawingColor(kSurface);
    if (mType == Checkbox) {
      g.SaveState();
      g.SetPenSize(2);
      // The tick is two strokes that share a point. Counted from the box's top left with s = 24,
      // they run from (4, 12) to about (8.6, 18) and on to about (19.4, 6).
      g.DrawLine(s / 6, y0 + s - s / 2, s / 2.8, y0 + s - s / 4);
      g.DrawLine(s / 2.8, y0 + s - s / 4, s - s / 5.2, y0 + s / 4);
      g.RestoreState();
    } else {
      const double d = s / 1.9;
      g.FillOval((s - d) / 2, y0 + (s - d) / 2, d, d);
    }
  }

  // Without a label the subtext is not drawn either, since its place follows from the label's
  // width.
  if (mText.empty()) return;
  const double labelX = s + kLabelGap;
  g.SetFontName("Helvetica");
  g.SetFontSize(14);
  g.SetBold(true);
  g.SetItalic(false);
  // Measured while the font is still bold; after the switch to italic below, the width would no
  // longer match the drawn label.
  const double labelWidth = g.TextWidth(mText);
  g.SetDrawingColor(!enabled ? kDisabledText : mOverrideTextColor ? mTextColor : kText);
  if (w > labelX) g.DrawText(mText, labelX, g.FontAscent() + (h - g.TextHeight()) / 2, w - labelX, true);

  if (mSubtext.empty()) return;
  const double subX = labelX + labelWidth + kLabelGap;
  g.SetBold(false);
  g.SetItalic(true);
  g.SetDrawingColor(enabled ? kText : kDisabledText);
  if (w > subX) g.DrawText(mSubtext, subX, g.FontAscent() + (h - g.TextHeight()) / 2, w - subX, true);
}

}  // namespace TavrelUI
