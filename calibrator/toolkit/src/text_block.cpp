// drawTextBlock and calculateFontSize: a word-wrapped block of text in a box
// of given width, and the largest whole font size at which a one-line caption
// fits a box. Both measure with the graphics' own font metrics.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "fw/graphics.h"
#include "toolkit/graphics_methods.h"

namespace TavrelUI {
namespace {

// Every line ending becomes a line feed; an ideographic comma gets a blank
// after it so that a line can break there.
std::string Normalise(const std::string& text) {
  static const std::string kIdeographicComma = "\xE3\x80\x81";
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r') {
      out += '\n';
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else if (text.compare(i, kIdeographicComma.size(), kIdeographicComma) == 0) {
      out += kIdeographicComma;
      out += ' ';
      i += kIdeographicComma.size() - 1;
    } else {
      out += c;
    }
  }
  return out;
}

// Splits at every separator; n separators give n + 1 pieces, empty ones too.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> pieces;
  size_t start = 0;
  for (;;) {
    const size_t at = text.find(separator, start);
    if (at == std::string::npos) {
      pieces.push_back(text.substr(start));
      return pieces;
    }
    pieces.push_back(text.substr(start, at - start));
    start = at + 1;
  }
}

std::string Join(const std::vector<std::string>& words) {
  std::string line;
  for (size_t i = 0; i < words.size(); ++i) {
    if (i) line += ' ';
    line += words[i];
  }
  return line;
}

}  // namespace

namespace GraphicsMethods {

BlockSize drawTextBlock(fw::Graphics& g, const std::string& text, double x, double y, double width, double spacing,
                        fw::TextAlignment alignment) {
  std::vector<std::string> lines;
  double blockWidth = -1, blockHeight = 0;
  auto emit = [&](std::string line) {
    blockHeight += g.TextHeight() + spacing;
    blockWidth = std::min(std::max(g.TextWidth(line), blockWidth), width);
    lines.push_back(std::move(line));
  };

  for (const std::string& paragraph : Split(Normalise(text), '\n')) {
    if (g.TextWidth(paragraph) <= width) {
      emit(paragraph);
      continue;
    }
    std::vector<std::string> current;
    double running = 0;
    for (const std::string& word : Split(paragraph, ' ')) {
      const double w = g.TextWidth(word + " ");
      if (running + w <= width) {
        current.push_back(word);
        running += w;
        continue;
      }
      if (!current.empty()) emit(Join(current));
      current = {word};
      running = g.TextWidth(word);
    }
    if (!current.empty()) emit(Join(current));
  }

  // Centred and right-aligned lines are placed within the box width from the
  // graphics' left edge; x moves only default and left-aligned lines.
  double baseline = y + g.FontAscent();
  for (const std::string& line : lines) {
    const double lineWidth = g.TextWidth(line);
    double left = x;
    if (alignment == fw::TextAlignment::Center) left = (width - lineWidth) / 2;
    else if (alignment == fw::TextAlignment::Right) left = width - lineWidth;
    g.DrawText(line, left, baseline, lineWidth, false);
    baseline += g.TextHeight() + spacing;
  }
  return {std::ceil(blockWidth), std::ceil(blockHeight)};
}

void calculateFontSize(fw::Graphics& g, const std::string& text, double smallest, double largest, double width,
                       double height) {
  std::optional<double> lastFitting;
  for (double size = std::trunc(smallest); size <= largest; size += 1) {
    g.SetFontSize(size);
    if (g.TextWidth(text) > width || g.TextHeight() > height) {
      // Not even the smallest size fits: keep it rather than falling back to
      // the framework's default size.
      if (lastFitting) g.SetFontSize(*lastFitting);
      return;
    }
    lastFitting = size;
  }
}

}  // namespace GraphicsMethods
}  // namespace TavrelUI
