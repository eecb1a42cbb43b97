// DataSet: one chart series, its tolerant point accessors, its extremes
// through a sorted copy and its dictionary form.
#include "linechart/DataSet.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "fw/exceptions.h"

namespace {

// Each caller passes the very array it is about to touch, so x and y are bounds-checked
// separately. An empty array has no index inside it.
bool Inside(int64_t index, const std::vector<double>& values) {
  return index >= 0 && static_cast<uint64_t>(index) < values.size();
}

}  // namespace

DataSet::DataSet(const std::string& name, fw::Color colour) : lineCol(colour), visible(true) { this->name(name); }

DataSet::DataSet(const fw::Dictionary& dictionary) {
  lineCol = dictionary.Value("lineCol").ColorValue();
  name(dictionary.Value("name").StringValue());
  const fw::Dictionary xs = dictionary.Value("xvalues").DictionaryValue();
  const fw::Dictionary ys = dictionary.Value("yvalues").DictionaryValue();
  xvalues.clear();
  yvalues.clear();
  // Points are looked up by key, so the order of the entries is irrelevant but their numbering
  // must have no gap: three entries keyed 0, 1 and 3 raise KeyNotFoundException at 2.
  for (size_t i = 0; i < xs.Count(); ++i) {
    const std::string key = std::to_string(i);
    xvalues.push_back(xs.Value(key).DoubleValue());
    yvalues.push_back(ys.Value(key).DoubleValue());
  }
}

void DataSet::addValue(double x, double y) {
  xvalues.push_back(x);
  yvalues.push_back(y);
}

// The x array speaks for both, because adding, loading and removing change the two arrays
// together.
int64_t DataSet::count() const { return static_cast<int64_t>(xvalues.size()); }

fw::Dictionary DataSet::dictValue() const {
  fw::Dictionary d;
  d.SetValue("lineCol", lineCol);
  d.SetValue("name", _name);
  fw::Dictionary xs, ys;
  for (int64_t i = 0; i < count(); ++i) {
    const std::string key = std::to_string(i);
    xs.SetValue(key, xvalue(i));
    ys.SetValue(key, yvalue(i));
  }
  d.SetValue("xvalues", xs);
  d.SetValue("yvalues", ys);
  return d;
}

void DataSet::dupArray(const std::vector<double>& source, std::vector<double>& destination) {
  destination.insert(destination.end(), source.begin(), source.end());
}

// A NaN among the values would leave the sort without an order, and an
// infinite one would stretch the chart's bounds past every drawable point:
// both are measured values gone wrong, so only the finite ones count.
double DataSet::Extreme(const std::vector<double>& values, bool largest) {
  // Tested before the filtering, so that a series without points raises while one with only
  // non-finite points gives NaN.
  if (values.empty()) throw fw::OutOfBoundsException("DataSet: the series has no points");
  // The sort needs a copy: x and y belong together by index, and sorting the member itself would
  // pair them wrongly and lose the drawing order.
  std::vector<double> sorted;
  dupArray(values, sorted);
  // For example 3, NaN, -1 and infinity leave 3 and -1, sorted to -1 and 3: the smallest is -1,
  // the largest 3.
  std::erase_if(sorted, [](double v) { return !std::isfinite(v); });
  if (sorted.empty()) return std::numeric_limits<double>::quiet_NaN();
  std::sort(sorted.begin(), sorted.end());
  return largest ? sorted.back() : sorted.front();
}

double DataSet::minx() const { return Extreme(xvalues, false); }
double DataSet::maxx() const { return Extreme(xvalues, true); }
double DataSet::miny() const { return Extreme(yvalues, false); }
double DataSet::maxy() const { return Extreme(yvalues, true); }

void DataSet::removeRow(int64_t index) {
  // Both arrays lose the same index, which keeps the pairs intact. Later points move down by one,
  // so a caller removing several rows by index should start with the highest.
  if (Inside(index, xvalues)) xvalues.erase(xvalues.begin() + index);
  if (Inside(index, yvalues)) yvalues.erase(yvalues.begin() + index);
}

double DataSet::xvalue(int64_t index) const { return Inside(index, xvalues) ? xvalues[index] : 0.0; }
double DataSet::yvalue(int64_t index) const { return Inside(index, yvalues) ? yvalues[index] : 0.0; }

void DataSet::xvalue(int64_t index, double value) {
  if (Inside(index, xvalues)) xvalues[index] = value;
}

void DataSet::yvalue(int64_t index, double value) {
  if (Inside(index, yvalues)) yvalues[index] = value;
}
