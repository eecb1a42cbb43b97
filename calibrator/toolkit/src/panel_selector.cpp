/*
 * Shows a row of equally wide tiles and marks the selected one with a frame that slides from tile
 * to tile. The tiles are rendered into a cached picture, which RebuildContents renews when items,
 * size or scale change, while the frame is drawn over it at each paint. The rebuild also stores
 * the tiles' bounds, on which both hit testing and the frame's position depend, so a tile can be
 * neither clicked nor framed before its first layout. SetSelectedItem moves the frame through
 * selectionPosition, where -1 means that it has no place yet.
 */
#include "toolkit/panel_selector.h"

#include <cmath>

#include "fw/clock.h"
#include "fw/cursor.h"
#include "fw/graphics.h"
#include "fw/window.h"
#include "toolkit/graphics_methods.h"
#include "toolkit/tavrel_ui.h"

namespace TavrelUI {
namespace {

constexpr double kPictureGap = 20, kTitleGap = 10;

void SetTitleFont(fw::Graphics& g) {
  g.SetFontName("Helvetica");
  g.SetFontSize(18);
  g.SetBold(false);
  g.SetItalic(false);
}

void SetDescriptionFont(fw::Graphics& g) {
  g.SetFontName("Helvetica-Light");
  g.SetFontSize(14);
  g.SetBold(false);
  g.SetItalic(false);
}

}  // namespace

// --- the tile ----------------------------------------------------------------------------

OmbrixPanelSelectorItem::OmbrixPanelSelectorItem() = default;

OmbrixPanelSelectorItem::OmbrixPanelSelectorItem(const fw::Picture& image, const std::string& title)
    : mImage(image), mTitle(title) {}

OmbrixPanelSelectorItem::OmbrixPanelSelectorItem(const fw::Picture& image, const std::string& title,
                                                 const std::string& description, bool disabled)
    : mImage(image), mTitle(title), mDescription(description), mDisabled(disabled) {}

// Works in two passes with the same fonts and width: the first adds up the content's height, the
// second draws the content centred by it. A picture 60 high, a title of 22 and a description of 40
// make 60 + 20 + 22 + 10 + 40 = 152, so in a tile 300 high the block starts at y = 74. The result
// is an empty picture while the item has no selector or the selector no window.
fw::Picture OmbrixPanelSelectorItem::draw(double width) {
  OmbrixPanelSelector* selector = Parent();
  if (!selector) return {};
  fw::Window* window = selector->TrueWindow();
  if (!window) return {};
  const bool hasTexts = !mTitle.empty() || !mDescription.empty();

  // The content block's height, measured on a scratch picture.
  fw::Picture scratch = fw::Picture::ForScale(10, 10, 1);
  fw::Graphics& sg = scratch.GetGraphics();
  double imageWidth = 0, imageHeight = 0;
  double blockHeight = 0;
  if (mImage) {
    // Converts pixels to drawing units: a picture 200 pixels wide with a scale factor of 2 takes
    // up 100.
    imageWidth = mImage.Width() / mImage.ScaleFactor();
    imageHeight = mImage.Height() / mImage.ScaleFactor();
    // The gap counts only when text follows; otherwise a lone picture would sit above the middle
    // by half the gap.
    blockHeight += imageHeight + (hasTexts ? kPictureGap : 0);
  }
  if (!mTitle.empty()) {
    SetTitleFont(sg);
    // The y returned by drawTextBlock goes into a running sum in both passes, so it is used as the
    // block's height and not as the position of its lower edge.
    blockHeight += GraphicsMethods::drawTextBlock(sg, mTitle, 0, 0, width, 0, fw::TextAlignment::Center).y +
                   (mDescription.empty() ? 0 : kTitleGap);
  }
  if (!mDescription.empty()) {
    SetDescriptionFont(sg);
    blockHeight += GraphicsMethods::drawTextBlock(sg, mDescription, 0, 0, width, 0, fw::TextAlignment::Center).y;
  }

  const int tileWidth = static_cast<int>(std::floor(width));
  const int tileHeight = selector->Height();
  fw::Picture tile = window->BitmapForCaching(tileWidth, tileHeight);
  fw::Graphics& g = tile.GetGraphics();
  g.SetDrawingColor(OmbrixPanelSelector::kTileFill);
  g.FillRectangle(0, 0, tileWidth, tileHeight);

  double y = (tileHeight - blockHeight) / 2;
  if (mImage) {
    fw::Picture shown = mImage.BestRepresentation(imageWidth, imageHeight, window->ScaleFactor());
    // Only the picture shows the disabled state; title and description keep their colours.
    if (mDisabled) shown = shown.ChangeBrightnessLinear(OmbrixPanelSelector::kDisabledBrightening);
    g.DrawPicture(shown, (tileWidth - imageWidth) / 2, y, imageWidth, imageHeight);
    y += imageHeight + (hasTexts ? kPictureGap : 0);
  }
  if (!mTitle.empty()) {
    SetTitleFont(g);
    g.SetDrawingColor(OmbrixPanelSelector::kTitleColor);
    // The gap needs no test for a description here, because y is not read again without one.
    y += GraphicsMethods::drawTextBlock(g, mTitle, 0, y, width, 0, fw::TextAlignment::Center).y + kTitleGap;
  }
  if (!mDescription.empty()) {
    SetDescriptionFont(g);
    g.SetDrawingColor(OmbrixPanelSelector::kDescriptionColor);
    GraphicsMethods::drawTextBlock(g, mDescription, 0, y, width, 0, fw::TextAlignment::Center);
  }
  return tile;
}

// --- the selector ------------------------------------------------------------------------

OmbrixPanelSelector::OmbrixPanelSelector() = default;
OmbrixPanelSelector::~OmbrixPanelSelector() = default;

// Only flags the cache as stale and leaves the rebuild to the next paint; a new item has no bounds
// until then, so itemFromX does not find it.
void OmbrixPanelSelector::ItemsChanged() {
  contentsChanged = true;
  Refresh();
}

void OmbrixPanelSelector::SetSelectedItem(const Item& item) {
  // Neither a first selection nor choosing the selected tile again is a slide. Choosing it again
  // while its slide still runs therefore puts the frame on the tile's edge at once.
  const bool slide = mSelectedItem && item != mSelectedItem;
  const bool placed = item && item->bounds_;
  // A slide needs an end (a laid-out tile) and a start (a frame already
  // drawn); otherwise the frame jumps, waits for the tile's layout at the
  // next paint (-1), or hides for no tile.
  const bool animate = slide && placed && selectionPosition > -1;
  if (!animate) {
    if (placed) selectionPosition = item->bounds_->left;
    else if (slide) selectionPosition = -1;
  }
  mSelectedItem = item;
  Refresh();
  // Raised after mSelectedItem is set, so a handler reads the new selection, and before the new
  // slide is queued.
  if (!lockUpdate_) Event_SelectionChanged();

  // The cancelled slide's last step is ignored by slideProgress, so it does
  // not put the frame back on its old end.
  if (animOperation) {
    animator->Cancel(animOperation);
    animOperation = nullptr;
  }
  // Built at the first selection and kept for later ones. The handlers capture this, which holds
  // because the selector owns the animator and destroys it with itself.
  if (!animator) {
    animator = std::make_unique<graffiti::GraffitiAnimator>();
    animator->SetAnimationProgressHandler(
        [this](graffiti::GraffitiAnimator&, const graffiti::AnimatorOperation& op, double, double value) {
          slideProgress(op, value);
        });
    animator->SetAnimationCompleteHandler(
        [this](graffiti::GraffitiAnimator&, const graffiti::AnimatorOperation&) { slideComplete(); });
  }
  if (!animate || mSelectedItem != item) return;
  // The microsecond clock alone could name two slides alike on a driven
  // clock, and the animator merges operations of one name.
  const std::string name =
      "slideSelection" + std::to_string(fw::Microseconds()) + "-" + std::to_string(++slideCount);
  // Starts where the frame now stands and not at the old tile's edge: a slide from 0 to 210 that
  // was cut short at 120 goes on from 120.
  animOperation = graffiti::NewOperation(name, selectionPosition, item->bounds_->left,
                                         GetAnimationLength(kSlideMilliseconds), graffiti::Easings::easeCubicOut);
  animator->AddAnimation(animOperation);
  animator->Play();
}

// A step counts only if it belongs to the current slide, so a late one from an earlier operation
// cannot move the frame.
void OmbrixPanelSelector::slideProgress(const graffiti::AnimatorOperation& operation, double value) {
  if (operation != animOperation) return;
  selectionPosition = value;
  Refresh();
}

void OmbrixPanelSelector::slideComplete() { Refresh(); }

void OmbrixPanelSelector::Event_SelectionChanged() {
  if (onSelectionChanged) onSelectionChanged();
}
void OmbrixPanelSelector::Event_MouseItemEnter(const Item& item) {
  if (onMouseItemEnter) onMouseItemEnter(item);
}
void OmbrixPanelSelector::Event_MouseItemExit(const Item& item) {
  if (onMouseItemExit) onMouseItemExit(item);
}

// Tests at half the height, so that x alone decides. A position in the gap between two tiles gives
// null, and tiles without bounds are passed over.
OmbrixPanelSelector::Item OmbrixPanelSelector::itemFromX(double x) const {
  const double y = Height() / 2.0;
  for (const Item& item : Items())
    if (item->bounds_ && item->bounds_->Contains(x, y)) return item;
  return nullptr;
}

// --- input -------------------------------------------------------------------------------

bool OmbrixPanelSelector::Event_MouseDown(int, int) { return true; }

// Disabled tiles are refused here, at the input; SetSelectedItem itself takes them when called
// from code.
void OmbrixPanelSelector::Event_MouseUp(int x, int) {
  Item item = itemFromX(x);
  if (item && !item->IsDisabled()) SetSelectedItem(item);
}

void OmbrixPanelSelector::Event_DoublePressed(int x, int) {
  Item item = itemFromX(x);
  if (!item || item->IsDisabled()) return;
  mSelectedItem = item;
  Refresh();
  Event_SelectionChanged();
}

void OmbrixPanelSelector::Event_MouseMove(int x, int) {
  Item item = itemFromX(x);
  // Moves within one tile end here, so repaints, events and cursor changes come only when the tile
  // under the pointer changes. Passing into a gap counts as such a change.
  if (item == mouseOverItem) return;
  mouseOverItem = item;
  Refresh();
  Event_MouseItemExit(item);
  if (item && Enabled()) {
    SetCursor(fw::MouseCursor::FingerPointer);
    Event_MouseItemEnter(item);
  } else {
    SetCursor(fw::MouseCursor::Arrow);
  }
}

void OmbrixPanelSelector::Event_MouseExit() {
  if (mouseOverItem) {
    mouseOverItem = nullptr;
    Refresh();
    Event_MouseItemExit(nullptr);
  }
  SetCursor(fw::MouseCursor::Arrow);
}

// --- drawing -----------------------------------------------------------------------------

void OmbrixPanelSelector::RebuildContents(int width, int height, double scale) {
  contentsWidth = width;
  contentsHeight = height;
  contentsScale = scale;
  contentsChanged = false;
  fw::Window* window = TrueWindow();
  if (!window) {
    // The size and flag are already recorded above, but the empty picture makes the next
    // Event_Paint try the rebuild again.
    contents = fw::Picture();
    return;
  }
  contents = window->BitmapForCaching(width, height);
  const auto& items = Items();
  const double n = static_cast<double>(items.size());
  // Three items in a width of 620 with a gap of 10 get (620 - 20) / 3 = 200 each. An empty list is
  // set apart because it would divide by zero.
  itemWidth = items.empty() ? 0 : (width - kGap * (n - 1)) / n;
  fw::Graphics& g = contents.GetGraphics();
  double x = 0;
  for (const Item& item : items) {
    fw::Picture tile = item->draw(itemWidth);
    // A tile that could not be drawn takes up no room: x stays put and the next tile moves into
    // its place.
    if (!tile) continue;
    g.DrawPicture(tile, x, 0);
    // The bounds leave out the gap. With tiles of 200 and a gap of 10 the second one starts at
    // 210, and x = 205 belongs to neither.
    item->bounds_ = ItemBounds{x, 0, std::floor(itemWidth), static_cast<double>(Height())};
    x += itemWidth + kGap;
  }
}

void OmbrixPanelSelector::Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>&) {
  // Written as negated comparisons so that a NaN size is turned away too, before it is converted
  // to int.
  if (!(g.Width() > 0) || !(g.Height() > 0)) return;
  const int width = static_cast<int>(std::floor(g.Width()));
  const int height = static_cast<int>(std::floor(g.Height()));
  const fw::Window* window = TrueWindow();
  const double scale = window ? window->ScaleFactor() : g.ScaleFactor();
  if (contentsChanged || !contents || width != contentsWidth || height != contentsHeight || scale != contentsScale)
    RebuildContents(width, height, scale);
  if (contents) g.DrawPicture(contents, 0, 0);

  // Has to come after the rebuild, which supplies the bounds: a tile selected before its first
  // layout gets its frame here.
  if (selectionPosition == -1 && mSelectedItem && mSelectedItem->bounds_)
    selectionPosition = mSelectedItem->bounds_->left;
  if (selectionPosition > -1) {
    g.SetDrawingColor(kFrameColor);
    g.SetPenSize(1);
    g.DrawRectangle(selectionPosition, 0, itemWidth, g.Height());
  }
}

}  // namespace TavrelUI
