// GraphNode: the hover marker of one point the line chart drew: a small
// filled circle, a hit test for the pointer and a label picture with the
// point's two value texts, built on first use and kept (the texts never
// change after construction, so it never goes stale).
#pragma once

#include <string>

#include "fw/color.h"
#include "fw/picture.h"

namespace fw {
class Graphics;
}

class GraphNode {
 public:
  // (x, y): the top-left corner of the marker's bounding square, w its
  // diameter, all in the chart's pixels.
  GraphNode(std::string labelx, std::string labely, int x, int y, int w, fw::Color col);

  // The pale-yellow label "labelx, labely" in a one-pixel black frame, 4
  // pixels wider than the text; the same picture object on every call.
  fw::Picture composedLabel();
  // True when x <= px <= x + w and y <= py <= y + w (both ends included, so
  // the hit square is w + 1 pixels wide); the answer is kept as isOver.
  bool over(int px, int py);
  // The marker: a circle filled with col, outlined in black.
  void paint(fw::Graphics& g) const;

 private:
  fw::Color col;
  fw::Picture composed;
  bool isOver = false;
  std::string labelx;
  std::string labely;
  int w;
  int x;
  int y;
};
