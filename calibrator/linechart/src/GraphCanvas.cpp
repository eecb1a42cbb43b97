// GraphCanvas's model: the settings with their defaults, the series and
// when the chart is marked for redrawing. The drawing pass and the pointer
// tracking are in GraphCanvas_drawing.cpp.
#include "linechart/GraphCanvas.h"

#include <string>
#include <utility>

#include "fw/exceptions.h"

GraphCanvas::GraphCanvas() = default;
GraphCanvas::~GraphCanvas() = default;

void GraphCanvas::Event_Opening() {
  // Event_Paint makes a new picture whenever the control's size no longer matches this one.
  buffer = fw::Picture(Width(), Height(), 32);
  shouldRepaint = true;
  // Minus one puts the crosshair outside the picture until the pointer moves over the chart.
  ox = oy = -1;
  // Written directly: opening asks for no refresh.
  _showCaptions = true;
  _showZero = false;
  // Opening overwrites whatever the owner put into these settings earlier, so they have to be set
  // after it; colours, texts and series are left alone.
  tickMarks = 5;
  showNodes = false;
  trackMouse = false;
  fw::Canvas::Event_Opening();
}

void GraphCanvas::axisColor(fw::Color colour) {
  _axisColor = colour;
  forceUpdate();
}

void GraphCanvas::labelColor(fw::Color colour) {
  _labelColor = colour;
  forceUpdate();
}

void GraphCanvas::showCaptions(bool on) {
  _showCaptions = on;
  forceUpdate();
}

void GraphCanvas::showZero(bool on) {
  _showZero = on;
  forceUpdate();
}

void GraphCanvas::addSet(std::shared_ptr<DataSet> set) {
  if (!set) return;
  data.push_back(std::move(set));
  shouldRepaint = true;
}

void GraphCanvas::CheckIndex(int64_t index) const {
  if (index < 0 || static_cast<uint64_t>(index) >= data.size())
    throw fw::OutOfBoundsException("GraphCanvas: there is no series " + std::to_string(index) + " among " +
                                   std::to_string(data.size()));
}

DataSet& GraphCanvas::SetAt(int64_t index) const {
  // The check must come first, since indexing the vector does not test its bounds.
  CheckIndex(index);
  if (!data[index]) throw fw::NilObjectException("GraphCanvas: series " + std::to_string(index) + " is nil");
  return *data[index];
}

void GraphCanvas::removeSet(int64_t index) {
  CheckIndex(index);
  data.erase(data.begin() + index);
  forceUpdate();
}

// The size is made signed before the subtraction, so an empty chart gives index -1, which
// CheckIndex refuses.
void GraphCanvas::ShowHideCurve(bool visible) { SetAt(static_cast<int64_t>(data.size()) - 1).ShowHide(visible); }

void GraphCanvas::ShowHideCurve(int64_t index, bool visible) { SetAt(index).ShowHide(visible); }

void GraphCanvas::reset() {
  data.clear();
  xLabel("");
  yLabel("");
  graphName("");
}

void GraphCanvas::forceUpdate() {
  // The flag is what makes Event_Paint run the drawing pass; a Refresh without it would only copy
  // the old picture to the screen.
  shouldRepaint = true;
  Refresh();
}

std::string GraphCanvas::Event_FormatValue(int axis, double value) {
  // Calling an empty std::function would throw, hence the test; the empty text tells ValueText to
  // use the pattern.
  return onFormatValue ? onFormatValue(axis, value) : std::string();
}
