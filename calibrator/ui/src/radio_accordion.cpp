/*
 * Draws radio items as pictures stacked from top to bottom, and on a click slides the old
 * selection shut while the new one opens. Mouse up finds the item through the bounds stored by the
 * last paint, notes it in newSelectedItem and starts an animation from 0 to 100. Each step stores
 * slideDelta and refreshes, and painting crops the two moving items to match. On completion the
 * new item becomes mSelectedItem, onSelectionChanged is called and newSelectedItem is cleared.
 */
#include "ui/radio_accordion.h"

#include <algorithm>
#include <cmath>

#include "fw/exceptions.h"
#include "fw/graphics.h"
#include "fw/window.h"
#include "graffiti/colors.h"
#include "toolkit/graphics_methods.h"
#include "toolkit/tavrel_ui.h"

namespace TavrelUI {
namespace {

constexpr double kTextSize = 14;
constexpr double kDotDivisor = 1.9;  // the dot's diameter is the mark's divided by it

// Sets every attribute each time, so bold or italic from an earlier text on the same graphics does
// not carry over.
void SetFont(fw::Graphics& g, const char* name, bool bold, bool italic) {
  g.SetFontName(name);
  g.SetFontSize(kTextSize);
  g.SetBold(bold);
  g.SetItalic(italic);
}

// Picture heights are in device pixels, while layout is in points: 60 pixels at scale 2 are 30
// points.
double PointHeight(const fw::Picture& picture) { return picture.Height() / picture.ScaleFactor(); }

// Inclusive of every edge, as the accordion's hit test is.
bool HoldsPoint(const ItemBounds& b, double x, double y) {
  return x >= b.left && x <= b.left + b.width && y >= b.top && y <= b.top + b.height;
}

}  // namespace

// --- the item ----------------------------------------------------------------------------

OmbrixRadioAccordionItem::OmbrixRadioAccordionItem(const std::string& title, const std::string& subtitle,
                                                   const std::string& description)
    : mTitle(title), mSubtitle(subtitle), mDescription(description) {}

// Like the other setters, works on an item that belongs to no accordion yet: the value is stored
// and nothing is redrawn.
void OmbrixRadioAccordionItem::SetTitle(const std::string& title) {
  mTitle = title;
  if (Parent()) Parent()->Refresh();
}

void OmbrixRadioAccordionItem::SetSubtitle(const std::string& subtitle) {
  mSubtitle = subtitle;
  if (Parent()) Parent()->Refresh();
}

void OmbrixRadioAccordionItem::SetDescription(const std::string& description) {
  mDescription = description;
  if (Parent()) Parent()->Refresh();
}

void OmbrixRadioAccordionItem::SetDetail(const std::string& detail) {
  mDetail = detail;
  if (Parent()) Parent()->Refresh();
}

void OmbrixRadioAccordionItem::SetEnabled(bool enabled) {
  mEnabled = enabled;
  if (Parent()) Parent()->Refresh();
}

// During a slide two items are active, the one closing and the one opening, so both have a
// description to reveal or hide.
bool OmbrixRadioAccordionItem::IsActive() const {
  const OmbrixRadioAccordion* accordion = Parent();
  if (!accordion) return false;
  return accordion->mSelectedItem.get() == this || accordion->newSelectedItem.get() == this;
}

// Requires a parent with a window; draw() checks both before calling this.
fw::Picture OmbrixRadioAccordionItem::drawTitleRow() {
  OmbrixRadioAccordion* accordion = Parent();
  fw::Window* window = accordion->TrueWindow();
  const int width = accordion->Width();
  const double row = OmbrixRadioAccordion::kRowHeight;
  fw::Picture picture = window->BitmapForCaching(width, static_cast<int>(row));
  fw::Graphics& g = picture.GetGraphics();
  const bool active = IsActive();
  const bool enabled = accordion->IsEnabledInChain() && mEnabled;

  fw::Color fill = active ? OmbrixRadioAccordion::kActive : OmbrixRadioAccordion::kMarkFill;
  // Comes after the active choice so that a disabled item is grey even when it is selected.
  if (!enabled) fill = OmbrixRadioAccordion::kDisabled;
  g.SetDrawingColor(fill);
  g.FillOval(0, 0, row, row);
  const fw::Color base = enabled ? OmbrixRadioAccordion::kActive : OmbrixRadioAccordion::kDisabled;
  g.SetDrawingColor(graffiti::GraffitiColors::Darken(base, OmbrixRadioAccordion::kOutlineDarkening));
  g.SetPenSize(1);
  g.DrawOval(0, 0, row, row);
  if (active) {
    // Near-white also on a disabled item, where the grey mark keeps it visible.
    const double d = row / kDotDivisor, at = (row - d) / 2;
    g.SetDrawingColor(OmbrixRadioAccordion::kDot);
    g.FillOval(at, at, d, d);
  }
  // The detail is placed after the title, so an item without a title shows no detail either.
  if (mTitle.empty()) return picture;

  const fw::Color text = enabled ? OmbrixRadioAccordion::kTitleColor : OmbrixRadioAccordion::kGreyText;
  g.SetDrawingColor(text);
  SetFont(g, "Helvetica", true, false);
  const double x = OmbrixRadioAccordion::kTextLeft;
  // Measured while the bold title font is still set; the detail switches the font before its
  // position is used.
  const double titleWidth = g.TextWidth(mTitle);
  if (width - x > 0) g.DrawText(mTitle, x, g.FontAscent() + (row - g.TextHeight()) / 2, width - x, true);
  if (!mDetail.empty()) {
    const double detailX = x + titleWidth + 4;
    SetFont(g, "Helvetica", false, true);
    if (width - detailX > 0)
      g.DrawText(mDetail, detailX, g.FontAscent() + (row - g.TextHeight()) / 2, width - detailX, true);
  }
  return picture;
}

fw::Picture OmbrixRadioAccordionItem::drawSubtitleRow() {
  if (mSubtitle.empty()) return {};
  OmbrixRadioAccordion* accordion = Parent();
  const int width = accordion->Width();
  const double row = OmbrixRadioAccordion::kRowHeight;
  fw::Picture picture = accordion->TrueWindow()->BitmapForCaching(width, static_cast<int>(row));
  fw::Graphics& g = picture.GetGraphics();
  SetFont(g, "Helvetica", false, false);
  g.SetDrawingColor(OmbrixRadioAccordion::kGreyText);
  const double x = OmbrixRadioAccordion::kTextLeft;
  if (width - x > 0) g.DrawText(mSubtitle, x, g.FontAscent() + (row - g.TextHeight()) / 2, width - x, true);
  return picture;
}

// Works in two passes: the text is first laid out on a small scratch bitmap just to learn its
// size, then drawn into a picture of that size. Both passes need the same font and spacing, or the
// picture would not fit the text.
fw::Picture OmbrixRadioAccordionItem::drawDescription() {
  if (mDescription.empty()) return {};
  OmbrixRadioAccordion* accordion = Parent();
  fw::Window* window = accordion->TrueWindow();
  const double wrap = accordion->Width() - OmbrixRadioAccordion::kTextLeft;
  const double spacing = OmbrixRadioAccordion::kDescriptionSpacing;
  fw::Picture scratch = window->BitmapForCaching(10, 10);
  SetFont(scratch.GetGraphics(), "Helvetica-Light", false, false);
  const GraphicsMethods::BlockSize size = GraphicsMethods::drawTextBlock(scratch.GetGraphics(), mDescription, 0, 0,
                                                                         wrap, spacing, fw::TextAlignment::Left);
  // Written as negations so that a NaN size is rejected along with zero and negative ones.
  if (!(size.x > 0) || !(size.y > 0)) return {};
  fw::Picture picture = window->BitmapForCaching(static_cast<int>(size.x), static_cast<int>(size.y));
  fw::Graphics& g = picture.GetGraphics();
  SetFont(g, "Helvetica-Light", false, false);
  g.SetDrawingColor(OmbrixRadioAccordion::kGreyText);
  // Wraps at the measured width plus 4, which gives the widest line a little slack.
  GraphicsMethods::drawTextBlock(g, mDescription, 0, 0, size.x + 4, spacing, fw::TextAlignment::Left);
  return picture;
}

// Stacks title, subtitle and, for an active item, description, and records the row bounds that
// painting needs. With rows of 20, a gap of 4 and a description of 60, the height is 24 for the
// title alone, 48 with the subtitle and 112 with both.
fw::Picture OmbrixRadioAccordionItem::draw() {
  OmbrixRadioAccordion* accordion = Parent();
  if (!accordion) return {};
  fw::Window* window = accordion->TrueWindow();
  if (!window || accordion->Width() <= 0) return {};
  const double gap = OmbrixRadioAccordion::kRowGap;
  fw::Picture title = drawTitleRow();
  fw::Picture subtitle = drawSubtitleRow();
  fw::Picture description = IsActive() ? drawDescription() : fw::Picture();

  const double titleHeight = PointHeight(title);
  double height = titleHeight + gap;
  if (subtitle) height += PointHeight(subtitle) + gap;
  if (description) height += PointHeight(description) + gap;

  const int width = accordion->Width();
  fw::Picture picture = window->BitmapForCaching(width, static_cast<int>(height));
  fw::Graphics& g = picture.GetGraphics();
  g.DrawPicture(title, 0, 0);
  titleBounds = ItemBounds{0, 0, static_cast<double>(width), titleHeight};
  double rowsEnd = titleHeight;
  // subtitleBounds keeps its old value when the subtitle is removed, so this flag tells
  // Event_Paint which bounds are current.
  hadSubtitleRow = static_cast<bool>(subtitle);
  if (subtitle) {
    const double subtitleHeight = PointHeight(subtitle);
    g.DrawPicture(subtitle, 0, titleHeight + gap);
    // Starts at the top of the item, so its height covers both rows: 20 + 20 + 4 = 44 in the
    // example above.
    subtitleBounds = ItemBounds{0, 0, static_cast<double>(width), titleHeight + subtitleHeight + gap};
    rowsEnd = titleHeight + gap + subtitleHeight + gap;
  }
  if (description) g.DrawPicture(description, OmbrixRadioAccordion::kTextLeft, rowsEnd + gap);
  return picture;
}

// --- the accordion -----------------------------------------------------------------------

OmbrixRadioAccordion::OmbrixRadioAccordion() = default;
OmbrixRadioAccordion::~OmbrixRadioAccordion() = default;

void OmbrixRadioAccordion::ItemsChanged() { Refresh(); }

// Refuses a null item at an existing position; past the last index it is handed on to the base
// list.
void OmbrixRadioAccordion::AddItemAt(int index, const Item& item) {
  if (!item && index <= LastItemIndex())
    throw fw::NilObjectException("OmbrixRadioAccordion.AddItemAt: no item to insert");
  OmbrixItemList::AddItemAt(index, item);
}

// Can be called repeatedly; a mouse up also calls it, so a click does not depend on the opening
// event having run.
void OmbrixRadioAccordion::EnsureAnimator() {
  if (animator) return;
  animator = std::make_unique<graffiti::GraffitiAnimator>();
  animator->SetAnimationProgressHandler(
      [this](graffiti::GraffitiAnimator&, const graffiti::AnimatorOperation&, double, double value) {
        slideProgress(value);
      });
  animator->SetAnimationCompleteHandler(
      [this](graffiti::GraffitiAnimator&, const graffiti::AnimatorOperation&) { slideComplete(); });
}

void OmbrixRadioAccordion::Event_Opening() {
  EnsureAnimator();
  OmbrixCustomControl::Event_Opening();
}

// The handler runs after the selection is stored and before the redraw, so it reads the new item.
// Null clears the selection.
void OmbrixRadioAccordion::SetSelectedItem(const Item& item) {
  mSelectedItem = item;
  Event_SelectionChanged();
  Refresh();
}

void OmbrixRadioAccordion::Event_SelectionChanged() {
  if (onSelectionChanged) onSelectionChanged();
}

// Bounds cover just the title row, so clicks on a subtitle or description select nothing. An item
// not painted yet has no bounds and cannot be hit.
OmbrixRadioAccordion::Item OmbrixRadioAccordion::itemFromPoint(double x, double y) const {
  for (const Item& item : Items())
    if (item->bounds && HoldsPoint(*item->bounds, x, y)) return item;
  return nullptr;
}

bool OmbrixRadioAccordion::Event_MouseDown(int, int) { return true; }

void OmbrixRadioAccordion::Event_MouseUp(int x, int y) {
  Item item = itemFromPoint(x, y);
  if (!item || item == mSelectedItem || !item->Enabled()) return;
  // Set before the animation plays, since painting recognises the opening item by it.
  newSelectedItem = item;
  EnsureAnimator();
  // A running slide of the same name gives way to this one and passes on
  // the time it had left.
  animator->AddAnimation(graffiti::NewOperation("slideChange", 0, 100, GetAnimationLength(kSlideMilliseconds),
                                                graffiti::Easings::easeCubicOut));
  animator->Play();
}

void OmbrixRadioAccordion::slideProgress(double value) {
  slideDelta = value;
  Refresh();
}

void OmbrixRadioAccordion::slideComplete() {
  slideDelta = 0;
  // The item becomes mSelectedItem before newSelectedItem is cleared, so it stays active without a
  // break and its description does not vanish for a paint.
  Item chosen = newSelectedItem;
  SetSelectedItem(chosen);
  newSelectedItem = nullptr;
}

void OmbrixRadioAccordion::Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>&) {
  const fw::Window* window = TrueWindow();
  if (!window) return;
  const double spacing = static_cast<double>(kSpacing - mTightenSpacing);
  const double s = window->ScaleFactor();
  const bool sliding = animator && animator->State() == 1;
  double y = 0;
  for (const Item& item : Items()) {
    // Must precede the use of the row bounds below, which drawing updates. An item that yields no
    // picture takes up no space.
    fw::Picture picture = item->draw();
    if (!picture) continue;
    const bool collapsing = sliding && item == mSelectedItem;
    const bool expanding = sliding && !collapsing && item == newSelectedItem;
    if (collapsing || expanding) {
      // The picture seen through its rows plus the part of the rest that
      // the slide has reached. An item without a subtitle row slides from
      // its title row.
      const std::optional<ItemBounds>& rows = item->hadSubtitleRow ? item->subtitleBounds : item->titleBounds;
      const double c = (rows ? rows->height : kRowHeight) * s;
      // Works in pixels. At scale 2, with rows of 44 points and a picture of 112, c is 88 and step
      // is (224 - 88) / 100 = 1.36. At slideDelta 25 the opening item shows 88 + 34 + 2 = 124
      // pixels, or 62 points, and the closing one 88 + 102 + 2 = 192, or 96 points.
      const double step = (picture.Height() - c) / 100;
      const double grow = step * (collapsing ? 100 - slideDelta : slideDelta);
      const double visible = c + grow + 2;
      const int h = static_cast<int>(std::max(1.0, visible / s));
      const double pictureWidth = picture.Width() / picture.ScaleFactor();
      fw::Picture cropped = window->BitmapForCaching(static_cast<int>(pictureWidth), h);
      cropped.GetGraphics().DrawPicture(picture, 0, 0);
      picture = cropped;
    }
    g.DrawPicture(picture, 0, y);
    const ItemBounds& title = *item->titleBounds;
    // Shifts the title row from the item's own coordinates to the accordion's, for hit testing.
    item->bounds = ItemBounds{title.left, title.top + y, title.width, title.height};
    // Uses the cropped height, so the items below move along with the slide.
    y += PointHeight(picture) + spacing;
  }
}

}  // namespace TavrelUI
