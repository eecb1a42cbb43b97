// DataSet: one series of the line chart (GraphCanvas): its points in the
// order they were added, a line colour, a name and whether the chart draws
// it, with the dictionary form in which a chart document stores it.
//
// The point accessors and removeRow forgive indexes outside the series
// (reads give 0.0, writes and removals do nothing). The smallest and
// largest values are taken from a sorted copy, over the finite values
// only, and raise the framework's OutOfBoundsException on a series
// without points. Nothing here asks the chart to redraw; its owner does.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "fw/color.h"
#include "fw/variant.h"

class DataSet {
 public:
  // A visible series without points.
  DataSet(const std::string& name, fw::Color colour);
  // A series from its dictionary form ("lineCol", "name", "xvalues",
  // "yvalues"); it starts hidden. The entry count of "xvalues" is the
  // number of points (surplus "yvalues" entries are ignored). A missing
  // key raises KeyNotFoundException, a value of the wrong kind
  // TypeMismatchException; no series is made then.
  explicit DataSet(const fw::Dictionary& dictionary);

  void addValue(double x, double y);
  int64_t count() const;

  // The dictionary form: "lineCol", "name", then "xvalues" and "yvalues",
  // each keyed by the point's index in decimal digits ("0", "1", ...).
  // The visibility is not part of it.
  fw::Dictionary dictValue() const;

  fw::Color getColor() const { return lineCol; }
  void setColor(fw::Color colour) { lineCol = colour; }
  const std::string& name() const { return _name; }
  void name(const std::string& value) { _name = value; }

  // The extremes over the series' finite values; NaN when it has points
  // but none of them is finite; OutOfBoundsException when it has none.
  double minx() const;
  double maxx() const;
  double miny() const;
  double maxy() const;

  // Removes the point at index (from 0); outside the series nothing happens.
  void removeRow(int64_t index);

  void ShowHide(bool visible) { this->visible = visible; }
  bool Visible() const { return visible; }

  // The x or y of the point at index; 0.0 outside the series.
  double xvalue(int64_t index) const;
  double yvalue(int64_t index) const;
  // Replaces the x or y of the point at index; outside the series nothing happens.
  void xvalue(int64_t index, double value);
  void yvalue(int64_t index, double value);

 private:
  // Appends every element of source, in order, to destination (not emptied first).
  static void dupArray(const std::vector<double>& source, std::vector<double>& destination);
  // The smallest (first) or largest (last) finite value of the array.
  static double Extreme(const std::vector<double>& values, bool largest);

  fw::Color lineCol{0, 0, 0, 0};
  bool visible = false;
  std::vector<double> xvalues;
  std::vector<double> yvalues;
  std::string _name;
};
