// The view: a composition of the document in view coordinates (sheets,
// text pieces and picture parts placed in points at scale 1), drawn through
// a translate-and-scale transform for the scroll position and the display
// scale, with the scroll bars' ranges kept within int however large the
// scaled content grows.
#include "richtext/formatted_text.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "compose.h"
#include "fw/exceptions.h"
#include "fw/fontmetrics.h"
#include "fw/graphics.h"
#include "fw/services.h"
#include "fw/window.h"

namespace ftc {

namespace {

constexpr double kPointsPerInch = 72;
constexpr int kClickSlop = 3;  // points a press may move and still be a click
constexpr int kWheelLines = 3;  // line steps a wheel step scrolls
const fw::Color kSheet = fw::RGB(0xFF, 0xFF, 0xFF);
const fw::Color kSheetEdge = fw::RGB(0x80, 0x80, 0x80);
const fw::Color kSelection = fw::RGB(0xB4, 0xD5, 0xFE);
const fw::Color kText = fw::RGB(0, 0, 0);

// A view length as a scroll value: within 0 ... INT_MAX whatever the scale.
int ClampToInt(double v) {
  if (!(v > 0)) return 0;
  if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
  return static_cast<int>(std::ceil(v));
}

}  // namespace

// Everything is in unscaled points from the content's top left, so a change of scale needs no new
// composition. The selection is kept as indices into pieces, which makes it meaningful only for
// the composition it was made on.
struct ViewComposition {
  struct Piece {
    std::string text;
    fw::Font font;
    double x, baseline, width, ascent, height;
    // Counted on across pages, so the last line of one page and the first of the next differ and
    // copied text breaks between them.
    int line;  // pieces of one line share it
  };
  struct Image {
    fw::Picture picture;
    double x, y, width, height, sourceY, sourceHeight;
  };
  std::vector<fw::Rect> sheets;  // page view only
  std::vector<Piece> pieces;     // reading order
  std::vector<Image> images;
  double width = 0, height = 0;
};

namespace {

// Shifts each page's own coordinates to a place in the whole content and measures the texts once,
// so painting and hit testing need no font metrics. The mode is read from the document here, which
// is why a mode change waits for the next composition.
std::shared_ptr<const ViewComposition> ComposeView(const FTDocument& doc) {
  auto view = std::make_shared<ViewComposition>();
  const bool paged = doc.pageViewMode();
  const Composition c = Compose(doc, !paged);
  const double pageW = doc.getPageWidth() * kPointsPerInch, pageH = doc.getPageHeight() * kPointsPerInch;
  fw::FontMetrics& m = fw::CurrentFontMetrics();
  int line = -1;
  double lastBaseline = -1;
  for (size_t i = 0; i < c.pages.size(); ++i) {
    const FTPage& page = c.pages[i];
    const double ox = paged ? FormattedText::kPageGap : 0;
    // With 11 inch pages (792 points) and a gap of 12, the first sheet starts at 12 and the second
    // at 12 + 804 = 816.
    const double oy = paged ? FormattedText::kPageGap + i * (pageH + FormattedText::kPageGap) : 0;
    if (paged)
      view->sheets.push_back(fw::Rect{static_cast<int>(ox), static_cast<int>(oy), static_cast<int>(std::ceil(pageW)),
                                      static_cast<int>(std::ceil(pageH))});
    // Reset for each page, since the first line of a page may have the same baseline as the last
    // line of the page before and must still count as a new line.
    lastBaseline = -1;
    for (const FTPage::Text& t : page.texts) {
      if (t.baseline != lastBaseline) ++line;
      lastBaseline = t.baseline;
      view->pieces.push_back(ViewComposition::Piece{t.text, t.font, ox + t.x, oy + t.baseline,
                                                    m.TextWidth(t.text, t.font), m.Ascent(t.font),
                                                    m.LineHeight(t.font), line});
    }
    for (const FTPage::Image& im : page.images)
      view->images.push_back(
          ViewComposition::Image{im.picture, ox + im.x, oy + im.y, im.width, im.height, im.sourceY, im.sourceHeight});
  }
  if (paged) {
    view->width = pageW + 2 * FormattedText::kPageGap;
    // One gap follows each sheet and one more lies above the first: two pages of 792 points give 2
    // × 804 + 12 = 1620.
    view->height = c.pages.size() * (pageH + FormattedText::kPageGap) + FormattedText::kPageGap;
  } else {
    view->width = pageW;
    view->height = (doc.getTopMargin() + doc.getBottomMargin()) * kPointsPerInch + c.usedHeight;
    // Pictures and text wider than the page widen the column.
    for (const auto& p : view->pieces) view->width = std::max(view->width, p.x + p.width);
  }
  // Done in both modes, so a picture reaching past the sheet can still be scrolled to.
  for (const auto& im : view->images) view->width = std::max(view->width, im.x + im.width);
  return view;
}

}  // namespace

// --- FTScrollbar -------------------------------------------------------------------------

FTScrollbar::FTScrollbar(bool horizontal) : fw::ScrollBar(horizontal) {
  SetRange(0, 100);
  SetValue(0);
  SetLineStep(8);
  SetPageStep(20);
  SetAllowFocus(false);
}

// --- FormattedText -----------------------------------------------------------------------

FormattedText::FormattedText() : doc_(std::make_shared<FTDocument>()) {}

FormattedText::~FormattedText() = default;

// The composition and the selection go together, because the selected indices would mean nothing
// for another document. The new document brings its own display mode, page size and margins; for
// nullptr only the default font is carried over, so the view falls back to normal view.
void FormattedText::setDoc(std::shared_ptr<FTDocument> document) {
  if (document) {
    doc_ = std::move(document);
  } else {
    // A copy, not a reference: the next line may free the document that holds the font.
    const fw::Font font = doc_->defaultFont();
    doc_ = std::make_shared<FTDocument>();
    doc_->setDefaultFont(font);
  }
  composed_.reset();
  clearSelection();
  Refresh();
}

// Without compose the previous composition stays on show, whatever has changed in the document.
// Composing drops the selection, whose indices belong to the old pieces, and then resizes, since
// the scroll ranges depend on the new content's size.
void FormattedText::update(bool compose, bool redraw, int) {
  if (compose) {
    composed_ = ComposeView(*doc_);
    clearSelection();
    resize();
  }
  if (redraw) Refresh();
}

void FormattedText::resize() {
  // The bars lie along the right and bottom edges, inside the view, and
  // keep there when the window's anchors move and stretch the view.
  const int vw = vertical_ ? vertical_->Width() : 0;
  const int hh = horizontal_ ? horizontal_->Height() : 0;
  if (vertical_) {
    vertical_->SetBounds(fw::Rect{Left() + Width() - vw, Top(), vw, std::max(0, Height() - hh)});
    // A view locked on both sides stretches, but its bar must move with the right edge and keep
    // its width, so the left lock is dropped when the right one is set. The horizontal bar does
    // the same with top and bottom.
    vertical_->SetLocks(LockLeft() && !LockRight(), LockTop(), LockRight(), LockBottom());
  }
  if (horizontal_) {
    horizontal_->SetBounds(fw::Rect{Left(), Top() + Height() - hh, std::max(0, Width() - vw), hh});
    horizontal_->SetLocks(LockLeft(), LockTop() && !LockBottom(), LockRight(), LockBottom());
  }
  const double s = getDisplayScale();
  if (vertical_) {
    vertical_->SetPageStep(std::max(1, ViewportHeight()));
    // The range is the part of the scaled content that doesn't fit: 1620 points at scale 1.5 are
    // 2430, less a viewport of 600 leaves 1830. Content that fits gives a negative length, which
    // is clamped to 0.
    vertical_->SetRange(0, ClampToInt(contentHeight() * s - ViewportHeight()));
  }
  if (horizontal_) {
    horizontal_->SetPageStep(std::max(1, ViewportWidth()));
    horizontal_->SetRange(0, ClampToInt(contentWidth() * s - ViewportWidth()));
  }
  // The bars may hold other values once their ranges have changed, so the scroll position is read
  // back from them.
  FollowBars();
}

// The mode is kept in the document, not in the view. It is the mode asked for, which can differ
// from the composition on show until the next update.
int FormattedText::displayMode() const { return doc_->pageViewMode() ? kPageView : kNormalView; }

void FormattedText::setDisplayMode(int mode) {
  if (mode == kPageView) doc_->setPageViewMode();
  else if (mode == kNormalView) doc_->setNormalViewMode();
  else throw fw::InvalidArgumentException("richtext: no display mode " + std::to_string(mode));
}

void FormattedText::setBackgroundColor(fw::Color color) {
  background_ = color;
  Refresh();
}

void FormattedText::setBorderColor(fw::Color color) {
  border_ = color;
  Refresh();
}

void FormattedText::setDefaultFont(const std::string& name, double size) {
  if (!(size > 0)) throw fw::InvalidArgumentException("richtext: a font size must be positive");
  doc_->setDefaultFont(fw::Font{name, size});
}

// The floor of 1.0 also lets painting and hit testing divide by the scale without checking for
// zero.
double FormattedText::getDisplayScale() const { return std::max(1.0, scale_); }

// Without update only the scale is stored, and the ranges follow at the next resize or
// composition. NaN is ignored like 0.
void FormattedText::setScale(double scale, bool update) {
  if (!(scale > 0)) return;
  const double before = getDisplayScale();
  scale_ = scale;
  if (!update) return;
  // Taken between the scales as drawn, not as asked for: going from 0.5 to 2 gives 2 / 1 = 2, so a
  // scroll position of 300 becomes 600.
  const double ratio = getDisplayScale() / before;
  // Worked out before resize, which may overwrite the scroll position; the bars are set after it,
  // so that the new values meet the new ranges.
  const double x = scrollX_ * ratio, y = scrollY_ * ratio;
  resize();
  if (horizontal_) horizontal_->SetValue(ClampToInt(x));
  if (vertical_) vertical_->SetValue(ClampToInt(y));
  FollowBars();
  // Needed even after FollowBars, which doesn't repaint when the position is unchanged, as at the
  // top left corner.
  Refresh();
}

double FormattedText::contentWidth() const { return composed_ ? composed_->width : 0; }
double FormattedText::contentHeight() const { return composed_ ? composed_->height : 0; }

// A hidden bar gives its strip back to the content.
int FormattedText::ViewportWidth() const {
  return std::max(0, Width() - (vertical_ && vertical_->Visible() ? vertical_->Width() : 0));
}
int FormattedText::ViewportHeight() const {
  return std::max(0, Height() - (horizontal_ && horizontal_->Visible() ? horizontal_->Height() : 0));
}

// The only place that writes the scroll position, so it always mirrors the bars; a direction
// without a bar stays at 0. Repeated calls cost nothing, as an unchanged position returns before
// the repaint.
void FormattedText::FollowBars() {
  const int x = horizontal_ ? horizontal_->Value() : 0, y = vertical_ ? vertical_->Value() : 0;
  if (x == scrollX_ && y == scrollY_) return;
  scrollX_ = x;
  scrollY_ = y;
  Refresh();
}

void FormattedText::TakeScrollbars() {
  const auto take = [this](const std::function<FTScrollbar*()>& ask) -> FTScrollbar* {
    FTScrollbar* bar = ask ? ask() : nullptr;
    // A bar must have the same host as the view; another one is treated as if none had been given.
    if (!bar || bar->Host() != Host()) return nullptr;
    bar->SetParent(this);
    bar->SetPanelIndex(-1);
    // Replaces a handler the window may have set on the bar. It captures the view, which must
    // therefore outlive the bar's last change of value.
    bar->onValueChanged = [this] { FollowBars(); };
    return bar;
  };
  horizontal_ = take(onGetHorizontalScrollbar);
  vertical_ = take(onGetVerticalScrollbar);
  resize();
}

void FormattedText::Event_Opening() {
  TakeScrollbars();
  fw::Canvas::Event_Opening();
}

void FormattedText::Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>& areas) {
  g.SetDrawingColor(background_);
  g.FillRectangle(0, 0, Width(), Height());
  // The composition this paint draws stays alive to its end, whatever a
  // handler does to the document meanwhile.
  const std::shared_ptr<const ViewComposition> view = composed_;
  if (view) {
    const double s = getDisplayScale();
    const int vw = ViewportWidth(), vh = ViewportHeight();
    // The visible part of the content, in its points.
    const double top = scrollY_ / s, bottom = (static_cast<double>(scrollY_) + vh) / s;
    const double left = scrollX_ / s, right = (static_cast<double>(scrollX_) + vw) / s;
    const auto visible = [&](double x, double y, double w, double h) {
      return x <= right && x + w >= left && y <= bottom && y + h >= top;
    };
    g.SaveState();
    g.ClipToRectangle(0, 0, vw, vh);
    // Scrolling is in scaled points, so the shift comes before the scaling: at scale 2 and scroll
    // position 100, content at y 80 appears at 80 × 2 - 100 = 60. PieceAt applies the inverse, and
    // the two must change together.
    g.Translate(-scrollX_, -scrollY_);
    g.ScaleUnits(1 / s);
    for (const fw::Rect& r : view->sheets) {
      if (!visible(r.left, r.top, r.width, r.height)) continue;
      g.SetDrawingColor(kSheet);
      g.FillRectangle(r.left, r.top, r.width, r.height);
      g.SetDrawingColor(kSheetEdge);
      g.DrawRectangle(r.left, r.top, r.width, r.height);
    }
    // A drag may run backwards, so the ends are ordered here. If either is -1, first is negative
    // and nothing is highlighted.
    const int first = std::min(selectionAnchor_, selectionEnd_), last = std::max(selectionAnchor_, selectionEnd_);
    for (int i = 0; i < static_cast<int>(view->pieces.size()); ++i) {
      const auto& p = view->pieces[i];
      if (!visible(p.x, p.baseline - p.ascent, p.width, p.height)) continue;
      if (first >= 0 && i >= first && i <= last) {
        g.SetDrawingColor(kSelection);
        g.FillRectangle(p.x, p.baseline - p.ascent, p.width, p.height);
      }
      g.SetTextFont(p.font);
      g.SetDrawingColor(kText);
      g.DrawText(p.text, p.x, p.baseline);
    }
    for (const auto& im : view->images) {
      if (!visible(im.x, im.y, im.width, im.height)) continue;
      // Only the rows from sourceY on are drawn, at the picture's full width, so a part of a
      // picture shows just its own rows.
      g.DrawPicture(im.picture, im.x, im.y, im.width, im.height, 0, im.sourceY, im.picture.Width(), im.sourceHeight);
    }
    g.ScaleUnits(s);
    g.RestoreState();
  }
  // Drawn after the clip and the scale are undone, so the border stays one unscaled frame around
  // the whole view, bars included.
  g.SetDrawingColor(border_);
  g.DrawRectangle(0, 0, Width(), Height());
  fw::Canvas::Event_Paint(g, areas);  // the host's drawing over the content
}

// Gives a piece however far away the point is, so a drag past the text still selects. A distance
// is 0 inside a piece's box: at y 100, a line spanning 80 to 94 is 6 away and beats one starting
// at 110. On a full tie the earlier piece stays.
int FormattedText::PieceAt(int x, int y) const {
  if (!composed_ || composed_->pieces.empty()) return -1;
  const double s = getDisplayScale();
  const double cx = (static_cast<double>(x) + scrollX_) / s, cy = (static_cast<double>(y) + scrollY_) / s;
  // The nearest line first, then the nearest piece on it.
  int best = -1;
  double bestLine = HUGE_VAL, bestX = HUGE_VAL;
  for (int i = 0; i < static_cast<int>(composed_->pieces.size()); ++i) {
    const auto& p = composed_->pieces[i];
    const double lineTop = p.baseline - p.ascent;
    const double dy = cy < lineTop ? lineTop - cy : std::max(0.0, cy - (lineTop + p.height));
    const double dx = cx < p.x ? p.x - cx : std::max(0.0, cx - (p.x + p.width));
    if (dy < bestLine || (dy == bestLine && dx < bestX)) {
      best = i;
      bestLine = dy;
      bestX = dx;
    }
  }
  return best;
}

bool FormattedText::Event_MouseWheel(int x, int y, int dx, int dy) {
  if (fw::Canvas::Event_MouseWheel(x, y, dx, dy)) return true;
  bool moved = false;
  const auto move = [&moved](FTScrollbar* bar, int steps) {
    if (!bar || !bar->Visible() || steps == 0) return;
    const int before = bar->Value();
    // Two wheel steps at the default line step move 2 × 3 × 8 = 48 points. The wider type keeps
    // the sum from overflowing near the end of a very long range.
    const long long target = before + static_cast<long long>(steps) * kWheelLines * bar->LineStep();
    bar->SetValue(static_cast<int>(std::clamp<long long>(target, INT_MIN, INT_MAX)));
    moved = moved || bar->Value() != before;
  };
  move(horizontal_, dx);
  move(vertical_, dy);
  FollowBars();
  // False when neither bar changed, for example at the end of the range, so the wheel step counts
  // as unhandled.
  return moved;
}

// If the base class takes the press, nothing is recorded here. The old selection stays until the
// release or the start of a drag.
bool FormattedText::Event_MouseDown(int x, int y) {
  if (fw::Canvas::Event_MouseDown(x, y)) return true;
  if (AllowFocus()) SetFocus();
  pressX_ = x;
  pressY_ = y;
  dragged_ = false;
  return true;
}

void FormattedText::Event_MouseDrag(int x, int y) {
  fw::Canvas::Event_MouseDrag(x, y);
  // Moves of up to 3 points in both directions still count as a click; the fourth starts a drag.
  // After that the press stays a drag, even if the pointer comes back.
  if (!dragged_ && std::abs(x - pressX_) <= kClickSlop && std::abs(y - pressY_) <= kClickSlop) return;
  // The anchor comes from where the button went down, not from where the pointer had got to when
  // the drag was recognized.
  if (!dragged_) selectionAnchor_ = PieceAt(pressX_, pressY_);
  dragged_ = true;
  selectionEnd_ = selectionAnchor_ < 0 ? -1 : PieceAt(x, y);
  Refresh();
}

void FormattedText::Event_MouseUp(int x, int y) {
  fw::Canvas::Event_MouseUp(x, y);
  if (dragged_) {
    // Takes the release point as the last drag position, which also runs the base class's drag
    // event once more.
    Event_MouseDrag(x, y);
    return;
  }
  // Cleared before the click is reported, so a selection made by the click handler survives.
  clearSelection();
  Event_SingleClick(x, y);
}

void FormattedText::Event_SingleClick(int x, int y) {
  if (onSingleClick) onSingleClick(x, y);
}

void FormattedText::selectAll() {
  if (!composed_ || composed_->pieces.empty()) return clearSelection();
  selectionAnchor_ = 0;
  selectionEnd_ = static_cast<int>(composed_->pieces.size()) - 1;
  Refresh();
}

void FormattedText::clearSelection() {
  if (selectionAnchor_ < 0 && selectionEnd_ < 0) return;
  selectionAnchor_ = selectionEnd_ = -1;
  Refresh();
}

// Takes whole pieces and drops the spaces at each line's end. Pieces "Value " and "5 " on one line
// and "cd" on the next give "Value 5\ncd\n", the last line ended too.
std::string FormattedText::selectedText() const {
  if (!composed_ || selectionAnchor_ < 0 || selectionEnd_ < 0) return "";
  const int first = std::min(selectionAnchor_, selectionEnd_), last = std::max(selectionAnchor_, selectionEnd_);
  std::string out, line;
  const auto endLine = [&] {
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out += line + "\n";
    line.clear();
  };
  for (int i = first; i <= last && i < static_cast<int>(composed_->pieces.size()); ++i) {
    if (i > first && composed_->pieces[i].line != composed_->pieces[i - 1].line) endLine();
    line += composed_->pieces[i].text;
  }
  endLine();
  return out;
}

bool FormattedText::handleEditCommand(const std::string& itemName) {
  if (itemName == "EditCopy") {
    const std::string text = selectedText();
    // Copying with nothing selected is refused and leaves the clipboard as it was.
    if (text.empty()) return false;
    fw::InputState().SetClipboardText(text);
    return true;
  }
  if (itemName == "EditSelectAll") {
    selectAll();
    return true;
  }
  return false;
}

// --- the window's Edit menu --------------------------------------------------------------

const std::vector<std::string>& EditMenuItems() {
  static const std::vector<std::string> items = {"EditClear", "EditCopy", "EditCut",      "EditPaste",
                                                 "EditRedo",  "EditUndo", "EditSelectAll"};
  return items;
}

// The cast gives null both without a focused control and for one of another kind, so either case
// is refused.
bool HandleEditCommand(fw::Window& window, const std::string& itemName) {
  auto* view = dynamic_cast<FormattedText*>(window.FocusedControl());
  return view && view->handleEditCommand(itemName);
}

// The focus is looked up when an item is chosen, so one registration serves all views in the
// window. The handlers hold the window by reference and must not be called after it is gone.
void AddEditMenuHandlers(fw::Window& window) {
  for (const std::string& item : EditMenuItems())
    window.AddMenuHandler(item, [&window, item] { return HandleEditCommand(window, item); });
}

}  // namespace ftc
