// GraphCanvas: the main application's line-chart control. It plots any
// number of series (DataSet) with axes, a grid, tick marks and value
// labels, axis captions, zero lines, a box with the series' names and a
// title, into an off-screen picture (`buffer`) that it keeps until it is
// marked for redrawing (`shouldRepaint`) or resized; every paint copies that
// picture to the screen. As an option the drawing pass leaves a hover marker
// (GraphNode) on every point it draws, and pointer tracking shows a
// crosshair and the label of the marker under the pointer.
//
// The owner fills it with series and calls forceUpdate, or a setter that
// calls it; the settings that do not refresh show at the next drawing pass.
// Two events go to the owner: FormatValue (onFormatValue), asked for every
// value text, and Paint (the inherited onPaint), raised at the end of every
// paint while pointer tracking is on. Errors of the drawing pass (of a
// series, of a FormatValue handler) are not caught here: they end the pass
// and reach the framework's unhandled-exception handler, and the chart is
// drawn again at the next paint.
//
// The model lives in GraphCanvas.cpp, the drawing and the pointer tracking
// in GraphCanvas_drawing.cpp.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fw/canvas.h"
#include "fw/color.h"
#include "fw/picture.h"
#include "fw/variant.h"
#include "linechart/DataSet.h"
#include "linechart/GraphNode.h"

namespace fw {
class FolderItem;
class Graphics;
}

class GraphCanvas : public fw::Canvas {
 public:
  GraphCanvas();
  ~GraphCanvas() override;

  // --- settings --------------------------------------------------------------------------
  // The setters of these four call forceUpdate.
  fw::Color axisColor() const { return _axisColor; }  // axes, tick marks, value labels
  void axisColor(fw::Color colour);
  fw::Color labelColor() const { return _labelColor; }  // the two axis captions
  void labelColor(fw::Color colour);
  bool showCaptions() const { return _showCaptions; }  // the box with the series' names
  void showCaptions(bool on);
  bool showZero() const { return _showZero; }  // the zero lines
  void showZero(bool on);
  // The setters of these three neither mark nor refresh.
  const std::string& graphName() const { return _graphName; }  // the title
  void graphName(const std::string& text) { _graphName = text; }
  const std::string& xLabel() const { return _xLabel; }  // caption of the x axis
  void xLabel(const std::string& text) { _xLabel = text; }
  const std::string& yLabel() const { return _yLabel; }  // caption of the y axis
  void yLabel(const std::string& text) { _yLabel = text; }

  // Set directly by the owner, with no refresh. A marker for every drawn point.
  bool showNodes = false;
  // Every ceil(item count / tickMarks)-th index is labelled; below 1 it counts as 1.
  int64_t tickMarks = 0;
  // fw::Format patterns of the x and y value texts.
  std::string xTickLabelFormat = "-#.#";
  std::string yTickLabelFormat = "-#.#";

  // --- series ----------------------------------------------------------------------------
  // Appends the series (the same one may come twice) and marks the chart;
  // asks for no repaint. Nil does nothing.
  void addSet(std::shared_ptr<DataSet> set);
  // Removes the series at index (from 0), then forceUpdate;
  // OutOfBoundsException outside the series.
  void removeSet(int64_t index);
  // ShowHide on the last series, or on the one at index; OutOfBoundsException
  // when there is no such series. Neither marks the chart.
  void ShowHideCurve(bool visible);
  void ShowHideCurve(int64_t index, bool visible);
  // Empties the series and the title and captions; colours, the other
  // settings and the markers stay; asks for no repaint.
  void reset();
  // The series array itself, not a copy.
  std::vector<std::shared_ptr<DataSet>>& getSets() { return data; }
  // The largest point count among the series with more than one point, as
  // the last drawing pass found it.
  int64_t maxCount() const { return maxItems; }
  // The chart picture itself as the last drawing pass left it; nil before
  // the control opens. A resize replaces it, so a picture fetched before
  // keeps the old image.
  fw::Picture getPicture() const { return buffer; }
  // Marks the chart for redrawing and asks for a repaint.
  void forceUpdate();

  // --- chart documents -----------------------------------------------------------------
  // The chart's dictionary form: "objType" "graphCanvas", "axesColor",
  // "labelColor", "graphName", "xlabel", "ylabel", "tickMarks" and "sets"
  // ({"0": series, ...}, hidden series included). Visibility, showCaptions,
  // showZero, showNodes and the number formats are not part of it.
  fw::Dictionary dictValue() const;
  // Writes dictValue to the file as an xmldict document, replacing the file
  // atomically; an invalid file does nothing, and a file that cannot be
  // written keeps its old content (nothing is reported).
  void save(const fw::FolderItem& file) const;
  // Reads a chart document into the chart: True when it was read. The whole
  // document is checked first (every key, kind and series), so a file that
  // is missing, not a dictionary XML document, not a chart ("objType"
  // compared without regard to case) or incomplete gives False and leaves
  // the chart as it was. The loaded series start hidden; one forceUpdate.
  bool load(const fw::FolderItem& file);

  // --- drawing ---------------------------------------------------------------------------
  // The drawing pass: the whole chart onto the surface.
  virtual void repaint(fw::Graphics& g);
  // One series scaled to its own extent (its bounds and count).
  void drawSet(const DataSet& s, fw::Graphics& g, bool drawAxes);
  // One series within the bounds, the grid and ticks sized for `items`
  // indexes (below 1 it counts as 1); with drawAxes also the axes,
  // captions, grid, tick marks and value labels.
  void drawSet(const DataSet& s, fw::Graphics& g, double ymin, double ymax, double xmin, double xmax, int64_t items,
               bool drawAxes);
  // The pixel of a value on an axis of `span` pixels for the bounds lo, hi,
  // in single precision: origin + (value - lo) * span / (hi - lo) (mapy
  // subtracts), cut toward zero. Both bounds equal map every value to the
  // origin; positions are held within +-1e6 pixels and a NaN one is the
  // origin.
  static int mapx(float value, int span, float lo, float hi, int origin);
  static int mapy(float value, int span, float lo, float hi, int origin);

  // --- events for the owner -------------------------------------------------------------------
  // The text of a value (axis 0 for x, 1 for y); an empty text, or no
  // handler, lets the control format the value with its pattern.
  std::function<std::string(int axis, double value)> onFormatValue;

  // --- tests -----------------------------------------------------------------------------
  // Pointer tracking, which no window of the application turns on.
  void SetTrackMouseForTesting(bool on) { trackMouse = on; }
  // The state the control keeps to itself, as it stands.
  struct Internals {
    bool shouldRepaint;
    int ox, oy;
    std::shared_ptr<GraphNode> overNode;
    std::vector<std::shared_ptr<GraphNode>> nodes;
  };
  Internals InternalsForTesting() const { return {shouldRepaint, ox, oy, overNode, nodes}; }

 protected:
  // Opening: the buffer at the control's size and the settings after open.
  void Event_Opening() override;
  void Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>& areas) override;
  void Event_MouseMove(int x, int y) override;
  void Event_MouseExit() override;
  // Raises FormatValue.
  virtual std::string Event_FormatValue(int axis, double value);

 private:
  // OutOfBoundsException unless index is one of the series'.
  void CheckIndex(int64_t index) const;
  // The series at index; OutOfBoundsException outside, NilObjectException
  // for a nil entry the owner put into the array.
  DataSet& SetAt(int64_t index) const;
  // FormatValue's text, else the value formatted with the pattern.
  std::string ValueText(int axis, double value, const std::string& pattern);

  fw::Picture buffer;
  std::vector<std::shared_ptr<DataSet>> data;
  int64_t maxItems = 0;
  std::vector<std::shared_ptr<GraphNode>> nodes;
  std::shared_ptr<GraphNode> overNode;
  int ox = 0;
  int oy = 0;
  bool shouldRepaint = false;
  bool trackMouse = false;
  fw::Color _axisColor{0, 0, 0, 0};
  std::string _graphName;
  fw::Color _labelColor{0, 0, 0, 0};
  bool _showCaptions = false;
  bool _showZero = false;
  std::string _xLabel;
  std::string _yLabel;
};
