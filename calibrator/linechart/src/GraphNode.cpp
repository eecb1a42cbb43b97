// GraphNode: the chart's hover marker, its hit square and its kept label.
#include "linechart/GraphNode.h"

#include <cmath>
#include <cstdint>

#include "fw/graphics.h"

namespace {

constexpr fw::Color kLabelBackground = fw::RGB(255, 255, 230);
constexpr fw::Color kBlack = fw::RGB(0, 0, 0);
constexpr char kLabelFont[] = "Arial";
constexpr double kLabelSize = 10;

}  // namespace

GraphNode::GraphNode(std::string labelx, std::string labely, int x, int y, int w, fw::Color col)
    : col(col), labelx(std::move(labelx)), labely(std::move(labely)), w(w), x(x), y(y) {}

bool GraphNode::over(int px, int py) {
  // In 64 bits: a marker near the end of the integer range must not wrap.
  const int64_t right = int64_t{x} + w, bottom = int64_t{y} + w;
  isOver = x <= px && px <= right && y <= py && py <= bottom;
  return isOver;
}

void GraphNode::paint(fw::Graphics& g) const {
  g.SetDrawingColor(col);
  g.FillOval(x, y, w, w);
  g.SetDrawingColor(kBlack);
  g.DrawOval(x, y, w, w);
}

fw::Picture GraphNode::composedLabel() {
  if (composed) return composed;
  const std::string text = labelx + ", " + labely;
  // The framework's pictures are 24 or 32 bits deep; a scratch picture for
  // measuring needs no transparency.
  fw::Picture scratch(2, 2, 24);
  fw::Graphics& measure = scratch.GetGraphics();
  measure.SetFontSize(kLabelSize);
  measure.SetFontName(kLabelFont);
  const int width = static_cast<int>(std::trunc(measure.TextWidth(text))) + 4;
  const int height = static_cast<int>(std::trunc(measure.FontAscent() + 4));

  fw::Picture label(width, height, 32);
  fw::Graphics& g = label.GetGraphics();
  g.SetDrawingColor(kLabelBackground);
  g.FillRectangle(0, 0, width, height);
  g.SetDrawingColor(kBlack);
  g.SetFontName(kLabelFont);
  g.SetFontSize(kLabelSize);
  g.DrawText(text, 2, height - 2);
  g.DrawRectangle(0, 0, width, height);
  composed = label;
  return composed;
}
