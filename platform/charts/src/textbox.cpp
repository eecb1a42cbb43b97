// Colour codes, text boxes and their styles, and text measured through the
// framework's font metrics.
#include "charts/textbox.h"

#include <algorithm>
#include <cmath>

#include "charts/table.h"
#include "fw/graphics.h"

namespace charts {

// The named codes have to be matched first, since the code below would read them as plain colour
// bits. In other codes the low 24 bits are the colour and the top byte the alpha, where 0 is
// opaque and 255 fully transparent: 0x80FF0000 is red with alpha 128.
fw::Color ToColor(ColorCode code, fw::Color fallback) {
  switch (code) {
    case kDefaultColor: return fallback;
    case kTransparent: return fw::RGB(0, 0, 0, 255);
    case kBackgroundColor: return fw::RGB(255, 255, 255);
    case kLineColor: return fw::RGB(0, 0, 0);
    case kTextColor: return fw::RGB(0, 0, 0);
    default: break;
  }
  const auto bits = static_cast<uint32_t>(code);
  return fw::ColorFromHex(bits & 0xFFFFFF, static_cast<uint8_t>(bits >> 24));
}

bool IsTransparent(ColorCode code) { return code == kTransparent || ToColor(code).alpha == 255; }

int ClampSide(double pixels) {
  // NaN and both infinities give 0, not the maximum. The limit is applied before the cast, as a
  // double too large for an int has no defined conversion; fractions are cut off, 12.9 to 12.
  if (!std::isfinite(pixels) || pixels < 0) return 0;
  return static_cast<int>(std::min<double>(pixels, kMaxSide));
}

uint64_t NextStamp() {
  // Counts up from 1, so 0 is never handed out and a later call gets a larger stamp.
  static uint64_t next = 0;
  return ++next;
}

void BoxStyle::Merge(const BoxStyle& over) {
  text = text.Later(over.text);
  font = font.Later(over.font);
  fontSize = fontSize.Later(over.fontSize);
  fontColor = fontColor.Later(over.fontColor);
  alignment = alignment.Later(over.alignment);
  margins = margins.Later(over.margins);
  background = background.Later(over.background);
  width = width.Later(over.width);
  height = height.Later(over.height);
}

// Text is a style attribute like the font, so it takes part in Merge and can come from a row or
// column style.
void TextBox::setText(const std::string& text) { style_.text.Set(text); }
void TextBox::setAlignment(int alignment) { style_.alignment.Set(std::clamp(alignment, 1, 9)); }
void TextBox::setMargin(int left, int right, int top, int bottom) {
  style_.margins.Set(Margins{ClampSide(left), ClampSide(right), ClampSide(top), ClampSide(bottom)});
}
void TextBox::setFontSize(double height, double) {
  // An unusable size is ignored and leaves the earlier one in force.
  if (std::isfinite(height) && height > 0) style_.fontSize.Set(std::min(height, 1000.0));
}
void TextBox::setFontStyle(const std::string& font, int) { style_.font.Set(font); }
void TextBox::setFontColor(ColorCode color) { style_.fontColor.Set(color); }
void TextBox::setBackground(ColorCode color, ColorCode edge, int raised) {
  style_.background.Set(Background{color, edge, std::clamp(raised, 0, 100)});
}
void TextBox::setWidth(int width) { style_.width.Set(ClampSide(width)); }
void TextBox::setHeight(int height) { style_.height.Set(ClampSide(height)); }
void TextBox::setPos(int x, int y) { setAnchor(x, y, kTopLeft); }

void TextBox::setAnchor(int x, int y, int alignment) {
  anchorX_ = x;
  anchorY_ = y;
  anchorAlignment_ = std::clamp(alignment, 1, 9);
}

void TextBox::Place(int x, int y, int width, int height) {
  x_ = x;
  y_ = y;
  width_ = width;
  height_ = height;
}

int TextBox::getWidth() const {
  // A cell's size depends on its whole row and column, so the table is laid out again first. A
  // free text reports what the last XYChart::layout placed.
  if (table_) table_->layout();
  return width_;
}

int TextBox::getHeight() const {
  if (table_) table_->layout();
  return height_;
}

fw::Font ResolveFont(const std::string& name, double size) {
  return fw::FontForFileName(name.empty() ? std::string("arial.ttf") : name, size);
}

TextSize MeasureText(const std::string& text, const fw::Font& font) {
  if (text.empty()) return {};
  fw::FontMetrics& metrics = fw::CurrentFontMetrics();
  const std::vector<std::string> lines = fw::LayOutTextLines(metrics, font, text, 0, false);
  double widest = 0;
  for (const std::string& line : lines) widest = std::max(widest, metrics.TextWidth(line, font));
  const double height = metrics.LineHeight(font) * static_cast<double>(lines.size());
  // Rounds up so that the text fits, but ignores rounding noise: 42.3 becomes 43 while
  // 42.0000000001 stays 42.
  return {ClampSide(std::ceil(widest - 1e-9)), ClampSide(std::ceil(height - 1e-9))};
}

}  // namespace charts
