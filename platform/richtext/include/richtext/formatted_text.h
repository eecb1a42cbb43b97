// The kit's on-screen view of a document: a control that lays its document
// out in page view (display mode 0: the pages as sheets one below the other)
// or normal view (display mode 1: one continuous column, page breaks
// ignored), draws it at a display scale, scrolls it with two scroll bars
// that its window owns and hands over (and with the mouse wheel), reports
// pointer moves and single
// clicks, and answers the Edit menu's Copy and Select All. A bar taken
// over lies inside the view (its Parent), so it shows only with the view.
//
// The view draws from a composition of its own, made by update(compose)
// from the document and holding copies of the texts and pictures it shows:
// changing or replacing the document never leaves the view drawing freed
// data. A replaced document shows nothing until it is composed.
//
// Scaling is applied in the paint transform: nothing the view keeps grows
// with the scale. Printing prints the document (richtext.h's Print), which
// the view's scale never reaches.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fw/canvas.h"
#include "fw/color.h"
#include "fw/controls.h"
#include "richtext/richtext.h"

namespace fw {
class Window;
}

namespace ftc {

struct ViewComposition;

// A scroll bar of the kit: minimum 0, maximum 100, value 0, line step 8,
// page step 20, live, never taking the keyboard focus. A view that is given
// one places it along its own edge and sets its range.
class FTScrollbar : public fw::ScrollBar {
 public:
  explicit FTScrollbar(bool horizontal = true);
};

class FormattedText : public fw::Canvas {
 public:
  static constexpr int kPageView = 0;
  static constexpr int kNormalView = 1;
  // Between the sheets of page view and around them, points.
  static constexpr double kPageGap = 12;

  FormattedText();
  ~FormattedText() override;

  // The document shown. Page size and margins are the document's.
  FTDocument& getDoc() { return *doc_; }
  // Replaces the document (nullptr: an empty one). The view shows nothing
  // until update composes the new one.
  void setDoc(std::shared_ptr<FTDocument> document);

  // compose: lays the document out again; redraw: repaints. The third
  // argument is accepted for the callers' sake and not used.
  void update(bool compose, bool redraw, int unused = 0);
  // Re-places the scroll bars and sets their ranges for the view's size.
  void resize();

  int displayMode() const;
  // 0 page view, 1 normal view; InvalidArgumentException for another value.
  // Takes effect at the next composition.
  void setDisplayMode(int mode);
  // The view edits its document in neither mode: typed keys go to the
  // host's key handlers only, and the Edit items that would change the
  // document are refused. The setting is kept for the callers' sake.
  bool readOnly() const { return readOnly_; }
  void setReadOnly(bool on) { readOnly_ = on; }
  fw::Color backgroundColor() const { return background_; }
  void setBackgroundColor(fw::Color color);
  fw::Color borderColor() const { return border_; }
  void setBorderColor(fw::Color color);
  // The font of runs made with the document's default style.
  void setDefaultFont(const std::string& name, double size);

  // The scale the content is shown at: the last scale asked for, never
  // below 1.0 (a smaller one is drawn at 1.0).
  double getDisplayScale() const;
  // Asks for a scale; 0 or less is ignored. With update the scroll ranges
  // follow at once (the point at the view's top left kept) and the view
  // redraws.
  void setScale(double scale, bool update);

  // Scroll position in view points (the scaled content's pixels at scale 1).
  int scrollX() const { return scrollX_; }
  int scrollY() const { return scrollY_; }
  FTScrollbar* verticalScrollbar() const { return vertical_; }
  FTScrollbar* horizontalScrollbar() const { return horizontal_; }
  // The size of the composed content in points at scale 1.
  double contentWidth() const;
  double contentHeight() const;

  // The selection is a run of the composed lines' text pieces, in reading
  // order; a drag selects from the piece under the press to the piece
  // under the pointer.
  void selectAll();
  void clearSelection();
  // The selected texts, lines ended by line feeds ("" when nothing is selected).
  std::string selectedText() const;

  // The view's handling of an Edit menu item (see EditMenuItems): "EditCopy"
  // puts the selected text on the clipboard, "EditSelectAll" selects
  // everything; true when handled. Every other item is refused (false): the
  // view edits nothing.
  bool handleEditCommand(const std::string& itemName);

  // --- events --------------------------------------------------------------------------
  // Asked once each when the view opens, horizontal first: the bars the
  // window owns and hands to the view (nullptr: none).
  std::function<FTScrollbar*()> onGetVerticalScrollbar, onGetHorizontalScrollbar;
  // A press and release without a drag, at view coordinates (points from
  // the view's top left, unscaled and unscrolled). Pointer moves come
  // through onMouseMove, the host's drawing over the content through onPaint.
  std::function<void(int x, int y)> onSingleClick;

 protected:
  void Event_Opening() override;
  void Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>& areas) override;
  bool Event_MouseDown(int x, int y) override;
  void Event_MouseDrag(int x, int y) override;
  void Event_MouseUp(int x, int y) override;
  // The wheel moves the bars, three line steps a wheel step; the host's
  // own wheel handler comes first.
  bool Event_MouseWheel(int x, int y, int dx, int dy) override;
  virtual void Event_SingleClick(int x, int y);

 private:
  void TakeScrollbars();
  void FollowBars();
  int ViewportWidth() const;
  int ViewportHeight() const;
  // The text piece nearest the view point, -1 when there is none.
  int PieceAt(int x, int y) const;

  std::shared_ptr<FTDocument> doc_;
  std::shared_ptr<const ViewComposition> composed_;
  bool readOnly_ = false;
  fw::Color background_{0xFF, 0xFF, 0xFF, 0};
  fw::Color border_{0xA0, 0xA0, 0xA0, 0};
  double scale_ = 1.0;
  int scrollX_ = 0, scrollY_ = 0;
  FTScrollbar* vertical_ = nullptr;
  FTScrollbar* horizontal_ = nullptr;
  int selectionAnchor_ = -1, selectionEnd_ = -1;
  int pressX_ = 0, pressY_ = 0;
  bool dragged_ = false;
};

// The Edit menu items a view answers to, in the order they are registered:
// "EditClear", "EditCopy", "EditCut", "EditPaste", "EditRedo", "EditUndo",
// "EditSelectAll".
const std::vector<std::string>& EditMenuItems();
// Hands the item to the window's focused view; false when the focus is on
// no view or the view refused it.
bool HandleEditCommand(fw::Window& window, const std::string& itemName);
// Registers the window's handlers for every Edit menu item, each calling
// HandleEditCommand: a window holding views calls this once.
void AddEditMenuHandlers(fw::Window& window);

}  // namespace ftc
