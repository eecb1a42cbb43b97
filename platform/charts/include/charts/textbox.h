// The chart kit's colour codes, alignment codes and text boxes. A text box
// is at once a piece of text on a chart, a table cell and a style (of a
// table, a row or a column): it holds only the properties set on it, each
// stamped with the moment it was set, so that a cell's look is the latest
// of what its table, column, row and itself were given.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "fw/color.h"
#include "fw/fontmetrics.h"

namespace charts {

class MLTable;

// 0xAARRGGBB with the top byte a transparency (0x00 opaque), as the kit's
// callers write colours; a few codes name colours of their own.
using ColorCode = int64_t;
inline constexpr ColorCode kTransparent = 0xFF000000;
inline constexpr ColorCode kBackgroundColor = 0xFFFF0000;  // the palette's background
inline constexpr ColorCode kLineColor = 0xFFFF0001;        // the palette's line colour
inline constexpr ColorCode kTextColor = 0xFFFF0002;        // the palette's text colour
inline constexpr ColorCode kDefaultColor = -1;             // whatever the kit draws by default

// The colour a code stands for (alpha the transparency, 255 for
// kTransparent); `fallback` for kDefaultColor.
fw::Color ToColor(ColorCode code, fw::Color fallback = fw::RGB(0, 0, 0));
bool IsTransparent(ColorCode code);

// Where a text sits in its box, or a box on its anchor point (the keypad's
// layout): 7 8 9 top, 4 5 6 middle, 1 2 3 bottom; left, centre, right.
inline constexpr int kBottomLeft = 1, kBottomCenter = 2, kBottomRight = 3, kLeft = 4, kCenter = 5, kRight = 6,
                     kTopLeft = 7, kTopCenter = 8, kTopRight = 9;

// Sides do not pass 8000 pixels, whatever a caller asks for.
inline constexpr int kMaxSide = 8000;
int ClampSide(double pixels);

// A property and the moment it was set (0: never).
template <class T>
struct Stamped {
  std::optional<T> value;
  uint64_t stamp = 0;
  void Set(T v);
  // The later of the two that are set.
  const Stamped& Later(const Stamped& other) const { return other.stamp > stamp ? other : *this; }
};
uint64_t NextStamp();
template <class T>
void Stamped<T>::Set(T v) {
  value = std::move(v);
  stamp = NextStamp();
}

struct Margins {
  int left = 0, right = 0, top = 0, bottom = 0;
  friend bool operator==(const Margins&, const Margins&) = default;
};

struct Background {
  ColorCode color = kTransparent;
  ColorCode edge = kTransparent;
  int raised = 0;  // the width of a bevel, 0 for a flat box
  friend bool operator==(const Background&, const Background&) = default;
};

// The properties of a box, each present when it was set.
struct BoxStyle {
  Stamped<std::string> text;
  Stamped<std::string> font;  // a family or a font file name ("arial.ttf")
  Stamped<double> fontSize;
  Stamped<ColorCode> fontColor;
  Stamped<int> alignment;
  Stamped<Margins> margins;
  Stamped<Background> background;
  Stamped<int> width;
  Stamped<int> height;
  // Each property of `over` set later than this one's replaces it.
  void Merge(const BoxStyle& over);
};

class TextBox {
 public:
  TextBox() = default;
  TextBox(const TextBox&) = delete;
  TextBox& operator=(const TextBox&) = delete;

  void setText(const std::string& text);
  void setAlignment(int alignment);
  void setMargin(int left, int right, int top, int bottom);
  void setMargin(int all) { setMargin(all, all, all, all); }
  // The font height in points; a width other than 0 (the same as the height)
  // is not drawn differently.
  void setFontSize(double height, double width = 0);
  // A family or a font file name; the index into a collection file is not used.
  void setFontStyle(const std::string& font, int index = 0);
  void setFontColor(ColorCode color);
  void setBackground(ColorCode color, ColorCode edge = kTransparent, int raised = 0);
  void setWidth(int width);
  void setHeight(int height);
  void setZOrder(int z) { zOrder_ = z; }
  void setPos(int x, int y);

  // A text on a chart: its box as laid out (the set size, else the text's
  // own with the margins). A table cell: its column's width and its row's height.
  int getWidth() const;
  int getHeight() const;
  int getLeftX() const { return x_; }
  int getTopY() const { return y_; }

  // --- the model ---------------------------------------------------------------
  const BoxStyle& style() const { return style_; }
  std::string text() const { return style_.text.value.value_or(""); }
  int zOrder() const { return zOrder_; }
  // The anchor and how the box sits on it (addText's alignment).
  int anchorX() const { return anchorX_; }
  int anchorY() const { return anchorY_; }
  int anchorAlignment() const { return anchorAlignment_; }
  void setAnchor(int x, int y, int alignment);
  // Where the box was placed by the last layout.
  void Place(int x, int y, int width, int height);
  // A cell answers its size from its table, laid out afresh.
  void BelongTo(MLTable* table) { table_ = table; }

 private:
  MLTable* table_ = nullptr;
  BoxStyle style_;
  int zOrder_ = 0;
  int anchorX_ = 0, anchorY_ = 0, anchorAlignment_ = kTopLeft;
  int x_ = 0, y_ = 0, width_ = 0, height_ = 0;
};

// The font a style names, at its size: a font file name resolves through
// the framework's font-file look-up.
fw::Font ResolveFont(const std::string& name, double size);

// The width and height of a text on its lines in that font, rounded up to whole pixels.
struct TextSize {
  int width = 0, height = 0;
};
TextSize MeasureText(const std::string& text, const fw::Font& font);

}  // namespace charts
