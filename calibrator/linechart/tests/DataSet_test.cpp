// DataSet: the two constructors, the tolerant accessors and removeRow, the
// extremes through a sorted copy (finite values only; the framework's
// out-of-bounds error on an empty series) and the dictionary form.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "fw/exceptions.h"
#include "linechart/DataSet.h"

namespace {

// Exercises DataSet on its own, with no chart or window: a test builds a series, changes or
// converts it, and compares what the accessors give back. Xs and Ys read a series out as plain
// vectors, so one expectation covers a whole axis, order included. The tests share constants and
// helpers but no state. The later ones take a series out through dictValue and back in through the
// constructor, then feed that constructor hand-built forms with parts missing or of the wrong
// type.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
const fw::Color kRed = fw::RGB(255, 0, 0);

// The loop must stop at count(): an index past the end reads as 0 and would look like a real
// point.
std::vector<double> Xs(const DataSet& s) {
  std::vector<double> v;
  for (int64_t i = 0; i < s.count(); ++i) v.push_back(s.xvalue(i));
  return v;
}
std::vector<double> Ys(const DataSet& s) {
  std::vector<double> v;
  for (int64_t i = 0; i < s.count(); ++i) v.push_back(s.yvalue(i));
  return v;
}

// Row i is the i-th pair given. The dictionary tests rely on the name "s" and the red set here.
DataSet Points(std::vector<std::pair<double, double>> points) {
  DataSet s("s", kRed);
  for (auto [x, y] : points) s.addValue(x, y);
  return s;
}

TEST(DataSetTest, ANamedSeriesIsVisibleAndEmptyAndForgivesEveryIndex) {
  DataSet s("Red Target", kRed);
  EXPECT_TRUE(s.Visible());
  EXPECT_EQ(s.count(), 0);
  EXPECT_EQ(s.name(), "Red Target");
  EXPECT_EQ(s.getColor(), kRed);
  for (int64_t index : {int64_t{0}, int64_t{-1}, int64_t{5}, std::numeric_limits<int64_t>::max()}) {
    EXPECT_EQ(s.xvalue(index), 0.0) << index;
    EXPECT_EQ(s.yvalue(index), 0.0) << index;
    // The two-argument forms write. On an empty series they must neither raise nor add a point,
    // which the count after the loop confirms.
    s.xvalue(index, 3);
    s.yvalue(index, 3);
    s.removeRow(index);
  }
  EXPECT_EQ(s.count(), 0);
  for (auto extreme : {&DataSet::minx, &DataSet::maxx, &DataSet::miny, &DataSet::maxy})
    EXPECT_THROW((s.*extreme)(), fw::OutOfBoundsException);
}

TEST(DataSetTest, ExtremesComeFromASortedCopyOverTheFiniteValues) {
  struct Case {
    const char* what;
    std::vector<std::pair<double, double>> points;
    double minx, maxx, miny, maxy;
  } cases[] = {
      {"unsorted", {{5, -2}, {-1, 7}, {3, 0.5}}, -1, 5, -2, 7},
      {"one point", {{4, 9}}, 4, 4, 9, 9},
      {"NaN and infinities left out", {{kNaN, 1}, {2, kInf}, {-kInf, -3}, {6, kNaN}}, 2, 6, -3, 1},
  };
  // Values are filtered per axis, not per point: in the last case (NaN, 1) gives no x, yet its y
  // of 1 is the maximum.
  for (const Case& c : cases) {
    DataSet s = Points(c.points);
    EXPECT_EQ(s.minx(), c.minx) << c.what;
    EXPECT_EQ(s.maxx(), c.maxx) << c.what;
    EXPECT_EQ(s.miny(), c.miny) << c.what;
    EXPECT_EQ(s.maxy(), c.maxy) << c.what;
  }
  DataSet unsorted = Points({{5, -2}, {-1, 7}, {3, 0.5}});
  // The results are dropped on purpose; the calls are made to show that finding an extreme does
  // not sort the series itself.
  unsorted.minx();
  unsorted.maxy();
  EXPECT_EQ(Xs(unsorted), (std::vector<double>{5, -1, 3}));  // the series keeps its order
  EXPECT_EQ(Ys(unsorted), (std::vector<double>{-2, 7, 0.5}));
  // Points but no finite value: no extreme, and no error.
  DataSet bad = Points({{kNaN, kInf}, {kNaN, -kInf}});
  EXPECT_TRUE(std::isnan(bad.minx()));
  EXPECT_TRUE(std::isnan(bad.maxy()));
}

TEST(DataSetTest, PointsAreReplacedAndRemovedOnlyInsideTheSeries) {
  struct Case {
    int64_t row;
    std::vector<double> x, y;
  } cases[] = {
      {5, {1, 2, 3}, {10, 20, 30}},
      {-1, {1, 2, 3}, {10, 20, 30}},
      {0, {2, 3}, {20, 30}},
      {2, {1, 2}, {10, 20}},
  };
  // Each case needs a fresh series, because a removal shifts the later rows down. Removing row 0
  // must take 1 and 10 together, or the axes would no longer pair up.
  for (const Case& c : cases) {
    DataSet s = Points({{1, 10}, {2, 20}, {3, 30}});
    s.removeRow(c.row);
    EXPECT_EQ(Xs(s), c.x) << c.row;
    EXPECT_EQ(Ys(s), c.y) << c.row;
  }
  DataSet s = Points({{1, 10}, {2, 20}});
  s.xvalue(1, 7.5);
  s.yvalue(0, -4);
  // Row 2 is one past the last of two points, so the write is dropped and does not append.
  s.xvalue(2, 99);
  EXPECT_EQ(Xs(s), (std::vector<double>{1, 7.5}));
  EXPECT_EQ(Ys(s), (std::vector<double>{-4, 20}));
  s.setColor(fw::RGB(1, 2, 3));
  s.name("renamed");
  s.ShowHide(false);
  EXPECT_EQ(s.getColor(), fw::RGB(1, 2, 3));
  EXPECT_EQ(s.name(), "renamed");
  EXPECT_FALSE(s.Visible());
}

TEST(DataSetTest, TheDictionaryFormKeysThePointsByIndex) {
  DataSet s = Points({{0, 0}, {25.5, 100}});
  fw::Dictionary d = s.dictValue();
  std::vector<std::string> keys;
  for (const fw::Variant& k : d.Keys()) keys.push_back(k.StringValue());
  EXPECT_EQ(keys, (std::vector<std::string>{"lineCol", "name", "xvalues", "yvalues"}));
  EXPECT_EQ(d.Value("lineCol").ColorValue(), kRed);
  EXPECT_EQ(d.Value("name").StringValue(), "s");
  struct Entry { const char* axis; const char* key; double value; } entries[] = {
      {"xvalues", "0", 0.0}, {"xvalues", "1", 25.5}, {"yvalues", "0", 0.0}, {"yvalues", "1", 100.0}};
  for (const Entry& e : entries) {
    fw::Variant v = d.Value(e.axis).DictionaryValue().Value(e.key);
    // The type is checked as well because whole values such as 0 and 100 must still be stored as
    // Double.
    EXPECT_EQ(v.GetType(), fw::Variant::Type::Double) << e.axis << " " << e.key;
    EXPECT_EQ(v.DoubleValue(), e.value) << e.axis << " " << e.key;
  }
  EXPECT_EQ(d.Value("xvalues").DictionaryValue().Count(), 2u);
  // An empty series still writes both axis dictionaries, with no entries in them.
  fw::Dictionary empty = DataSet("e", kRed).dictValue();
  EXPECT_EQ(empty.Value("xvalues").DictionaryValue().Count(), 0u);
  EXPECT_EQ(empty.Value("yvalues").DictionaryValue().Count(), 0u);
}

TEST(DataSetTest, ASeriesFromItsDictionaryFormStartsHidden) {
  DataSet original = Points({{0, 0}, {25.5, 100}, {-3, 7}});
  DataSet copy(original.dictValue());
  EXPECT_EQ(copy.getColor(), kRed);
  EXPECT_EQ(copy.name(), "s");
  EXPECT_EQ(Xs(copy), Xs(original));
  EXPECT_EQ(Ys(copy), Ys(original));
  // Visibility is not among the four keys, so the copy is hidden although the original is visible.
  EXPECT_FALSE(copy.Visible());
  copy.ShowHide(true);
  EXPECT_TRUE(copy.Visible());
}

TEST(DataSetTest, TheXEntriesCountThePointsAndMissingPartsRaise) {
  auto form = [](int xs, int ys) {
    fw::Dictionary d, x, y;
    for (int i = 0; i < xs; ++i) x.SetValue(std::to_string(i), i * 1.5);
    for (int i = 0; i < ys; ++i) y.SetValue(std::to_string(i), i * 10.0);
    d.SetValue("lineCol", kRed);
    d.SetValue("name", "n");
    d.SetValue("xvalues", x);
    d.SetValue("yvalues", y);
    return d;
  };
  // With x keys "0" and "1" and y keys "0" to "2", two points are read and the y of 20 is ignored.
  DataSet two(form(2, 3));
  EXPECT_EQ(two.count(), 2);
  EXPECT_EQ(Ys(two), (std::vector<double>{0, 10}));

  fw::Dictionary noName = form(2, 2);
  noName.Remove("name");
  // Braces are needed: with parentheses the statement would declare a variable called noName
  // instead of constructing from it.
  EXPECT_THROW(DataSet{noName}, fw::KeyNotFoundException);
  EXPECT_THROW(DataSet{form(3, 2)}, fw::KeyNotFoundException);  // "yvalues" lacks "2"
  fw::Dictionary notADictionary = form(2, 2);
  notADictionary.SetValue("xvalues", 4.0);
  EXPECT_THROW(DataSet{notADictionary}, fw::TypeMismatchException);
}

}  // namespace
