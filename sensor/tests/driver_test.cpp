// CTavrelX and CTavrelH on virtual devices, through the plugin runtime:
// the packets they send, the XYZ they compute from the device's records, the
// rescaling ladder, longer and averaged readings, faults, ambient light and
// device information.
#include <cmath>

#include "sensor_host.h"
#include "usb/usb.h"

namespace sensor_test {
namespace {

using nlohmann::json;

// Record values pass through single precision on their way to the driver. Expected values have to
// be rounded the same way, or the exact comparisons below would differ in the last digits.
float F(double v) { return static_cast<float>(v); }

// The h and x members are bound to the declarations of the two drivers, while base and baseOnly
// use those of Vomerix. Calling a driver object through the latter checks that the overrides are
// reached from the base class.
class DriverTest : public SensorTest {
 protected:
  SensorApi h{"CTavrelH"};
  SensorApi x{"CTavrelX"};
  SensorApi base{"Vomerix"};
  BaseApi baseOnly;
};

// Explicit records for every display type of the H model: weights, scale
// and offset differ per type; the trim record of gain 1 asks for time 90.
json RecordsH() {
  json trim = json::array();
  for (int g = 0; g < 4; ++g) {
    // The time of 90 appears nowhere else, as the matrices ask for 100. A measuring request
    // therefore reveals whether its time came from the trim record or from the matrix record.
    trim.push_back({{"integrationTime", g == 1 ? 90 : 100},
                    {"gain", g},
                    {"trim", {10 + g, 20, 30, 40, 50, 60}},
                    {"trim2", {1, 2, 3, 4, 5, g}},
                    {"dark", {20 + g, 22, 24, 26, 28, 30}}});
  }
  json matrices = json::array();
  for (int t = 0; t < 7; ++t) {
    json weights = json::array();
    for (int j = 0; j < 6; ++j) {
      // The weights depend on both channel and display type, so a mixed-up row or record changes
      // the XYZ. Channel 1 of type 2, for example, gets 0.0024, -0.0009 and 0.0035.
      weights.push_back({0.0011 * (j + 1) + 0.0001 * t, (j % 2 ? -0.0003 : 0.0021) * (t + 1), 0.0007 * (6 - j)});
    }
    matrices.push_back({{"gain", 1},
                        {"integrationTime", 100},
                        {"weights", weights},
                        {"scaleOffset", {1.0 + 0.01 * t, 0.25 * t, 0.97, -0.5, 1.5, 0.125}}});
  }
  return {{"trim", trim}, {"matrices", matrices}};
}

// Unlike the H records, each matrix names a different gain and time: type 3 asks for gain 3 and
// 130 units. The last trim value and the first dark value change with the gain, so taking the
// wrong trim record would show.
json RecordsX() {
  json trim = json::array();
  for (int g = 0; g < 4; ++g) trim.push_back({{"trim", {11, 22, 33, 44 + g}}, {"dark", {15 + g, 17, 19, 21}}});
  json matrices = json::array();
  for (int t = 0; t < 4; ++t) {
    matrices.push_back({{"gain", t % 4},
                        {"integrationTime", 100 + 10 * t},
                        {"matrix",
                         {{0.0031 + 0.0001 * t, 0.0004, -0.0002},
                          {0.0010, 0.0029, 0.0003 * t},
                          {-0.0001, 0.0005, 0.0041}}}});
  }
  return {{"trim", trim}, {"matrices", matrices}};
}

const json& Matrix(const json& records, int type) { return records["matrices"][type]; }

// --- H: packets and XYZ -----------------------------------------------------------------

TEST_F(DriverTest, HReadsEveryDisplayTypeThroughItsRecords) {
  json records = RecordsH();
  UseWorld(json::array({Colorimeter("H", records)}));
  shown_ = {200, 180, 90};
  // One object serves the whole loop on purpose, as it keeps the configuration it read on its
  // first reading.
  Object* o = New("CTavrelH");
  for (int type = 0; type <= 6; ++type) {
    SCOPED_TRACE(type);
    ClearTrace();
    XYZColor c{-1, -1, -1};
    ASSERT_EQ(h.ReadXYZ(o, &c, type, 0), 0);

    std::vector<int> expectCommands = {0xF6, 0xF7, 0xF2};
    // The configuration request 0xC2 is sent with the first reading alone, so type 0 has to stay
    // first in the loop for this expectation to hold.
    if (type == 0) expectCommands.insert(expectCommands.begin(), 0xC2);
    EXPECT_EQ(Commands(), expectCommands);
    std::vector<Transfer> trace = Trace();
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace[0].kind, "control out");
    // By the USB layout of a setup packet, 0x41 is a vendor request to an interface, from host to
    // device. Request 2 carries the value 2, and the length of zero means that no data follows.
    EXPECT_EQ(trace[0].setup, (std::vector<uint8_t>{0x41, 2, 2, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Requests(0xF6), (std::vector<std::vector<uint8_t>>{{static_cast<uint8_t>(type)}}));
    EXPECT_EQ(Requests(0xF7), (std::vector<std::vector<uint8_t>>{{1}}));
    // A plain reading takes time and gain from the trim record of gain 1.
    const json& trim = records["trim"][1];
    // The request is 15 bytes: the time with its high byte first, the gain, then six trim and six
    // trim2 values. For this record it starts 0, 90, 1, 11, 20.
    std::vector<uint8_t> measure = {0, 90, 1};
    for (int v : trim["trim"]) measure.push_back(static_cast<uint8_t>(v));
    for (int v : trim["trim2"]) measure.push_back(static_cast<uint8_t>(v));
    EXPECT_EQ(Requests(0xF2), (std::vector<std::vector<uint8_t>>{measure}));

    auto counts = ReplyCounts(0xF2);
    ASSERT_EQ(counts.size(), 1u);
    ASSERT_EQ(counts[0].size(), 6u);
    const json& m = Matrix(records, type);
    double a[3] = {0, 0, 0};
    for (int j = 0; j < 6; ++j) {
      const double dark = trim["dark"][j].get<int>();
      // The H driver stops at zero when a count is below its dark count: 15 against a dark count
      // of 21 contributes 0, not -6.
      double v = counts[0][j] > dark ? counts[0][j] - dark : 0.0;
      // For display type 5 the last three channels are replaced by the constant 1, so their
      // weights act as fixed amounts added to X, Y and Z whatever was measured.
      if (type == 5 && j >= 3) v = 1.0;
      // The results are compared for exact equality, so the sum is built in double and in channel
      // order; adding in another order could change the last bit.
      for (int k = 0; k < 3; ++k) a[k] += v * static_cast<double>(F(m["weights"][j][k].get<double>()));
    }
    // Scale and offset alternate for the three axes. Type 2 gives X x 1.02 + 0.5, Y x 0.97 - 0.5
    // and Z x 1.5 + 0.125.
    auto so = [&](int i) { return static_cast<double>(F(m["scaleOffset"][i].get<double>())); };
    EXPECT_EQ(c.X, a[0] * so(0) + so(1));
    EXPECT_EQ(c.Y, a[1] * so(2) + so(3));
    EXPECT_EQ(c.Z, a[2] * so(4) + so(5));
  }
}

// Without records in the description the virtual devices use their defaults, which have to lead
// back to the displayed colour within one percent on both models.
TEST_F(DriverTest, DefaultRecordsGiveTheDisplaysXYZ) {
  UseWorld(json::array({Colorimeter("H"), Colorimeter("X")}));
  shown_ = {230, 200, 160};
  // The true colour is sampled after shown_ is set, because it describes what the display shows at
  // that moment.
  const sim::Xyz truth = sim::MeasureAt(1, 400, 300);
  struct Case {
    SensorApi* api;
    const char* cls;
    int display;
  };
  for (Case k : {Case{&h, "CTavrelH", 0}, Case{&h, "CTavrelH", 5}, Case{&x, "CTavrelX", 2}}) {
    SCOPED_TRACE(k.cls);
    Object* o = New(k.cls);
    XYZColor c{};
    ASSERT_EQ(k.api->ReadXYZ(o, &c, k.display, 0), 0);
    EXPECT_NEAR(c.X, truth.X, 0.01 * truth.X);
    EXPECT_NEAR(c.Y, truth.Y, 0.01 * truth.Y);
    EXPECT_NEAR(c.Z, truth.Z, 0.01 * truth.Z);
  }
}

TEST_F(DriverTest, IntegrationTimeCostsSimTime) {
  UseWorld(json::array({Colorimeter("H", RecordsH())}));
  Object* o = New("CTavrelH");
  XYZColor c{};
  const double before = sim::Now();
  ASSERT_EQ(h.ReadXYZ(o, &c, 0, 8), 0);  // one reading at 4 x 100 units
  // Method 8 measures for 4 x 100 = 400 units and has to take at least 0.4 s, so one unit lasts
  // about a millisecond of simulated time. The upper bound leaves room for the transfers but not
  // for two further readings of that length.
  EXPECT_GE(sim::Now() - before, 0.4);
  EXPECT_LT(sim::Now() - before, 1.0);
}

TEST_F(DriverTest, HMeasuresXYZOnTheDeviceWhenTheFirmwareAllows) {
  json keys = RecordsH();
  keys["firmware"] = 2312;
  keys["xyzCommand"] = true;
  keys["displayTypeMask"] = 0b10100101;  // types 0, 2, 5 and 7
  // The count of 7 allows types 0 to 6, so bit 7 of the mask must be ignored although it is set.
  keys["displayTypeCount"] = 7;
  UseWorld(json::array({Colorimeter("H", keys)}));
  shown_ = {128, 140, 150};
  Object* o = New("CTavrelH");
  // The answer comes from the cached configuration, and asking does not fetch it. Until a first
  // reading has been made, every type counts as unsupported.
  EXPECT_FALSE(h.IsDisplayTypeSupported(o, 0)) << "nothing cached yet";

  for (int type = 0; type <= 6; ++type) {
    SCOPED_TRACE(type);
    ClearTrace();
    XYZColor c{};
    ASSERT_EQ(h.ReadXYZ(o, &c, type, 0), 0);
    const bool onDevice = type == 0 || type == 2 || type == 5;
    std::vector<int> commands = Commands();
    // The first reading also fetches the configuration. Removing that command lets the same
    // comparison serve every type.
    if (type == 0) commands.erase(commands.begin());  // 0xC2
    if (onDevice) {
      EXPECT_EQ(commands, std::vector<int>{0xFA});
      EXPECT_EQ(Requests(0xFA)[0], std::vector<uint8_t>{static_cast<uint8_t>(type)});
      const sim::Xyz truth = sim::MeasureAt(1, 400, 300);
      // A measurement made on the device returns finished XYZ in single precision, so the expected
      // value is the true colour rounded to float, with no dark counts, weights or offsets
      // applied.
      EXPECT_EQ(c.X, static_cast<double>(F(truth.X)));
      EXPECT_EQ(c.Y, static_cast<double>(F(truth.Y)));
      EXPECT_EQ(c.Z, static_cast<double>(F(truth.Z)));
    } else {
      EXPECT_EQ(commands, (std::vector<int>{0xF6, 0xF7, 0xF2}));
    }
  }
  EXPECT_TRUE(h.IsDisplayTypeSupported(o, 2));
  EXPECT_TRUE(base.IsDisplayTypeSupported(o, 5));
  EXPECT_FALSE(h.IsDisplayTypeSupported(o, 1));
  EXPECT_FALSE(h.IsDisplayTypeSupported(o, 7)) << "beyond the display-type count";
  EXPECT_FALSE(h.IsDisplayTypeSupported(o, -1));

  // Rescaled, longer and averaged readings always use the matrix.
  ClearTrace();
  XYZColor c{};
  ASSERT_EQ(h.ReadXYZ(o, &c, 0, 4), 0);
  EXPECT_EQ(Commands(), (std::vector<int>{0xF6, 0xF7, 0xF2}));
}

// The firmware number and the mask would allow a measurement on the device, but the flag is off,
// so the reading falls back to the matrix. IsDisplayTypeSupported still says yes, since its answer
// does not depend on that flag.
TEST_F(DriverTest, HWithoutTheXYZFlagUsesTheMatrix) {
  UseWorld(json::array(
      {Colorimeter("H", {{"firmware", 2312}, {"xyzCommand", false}, {"displayTypeMask", 1}, {"displayTypeCount", 7}})}));
  Object* o = New("CTavrelH");
  XYZColor c{};
  ASSERT_EQ(h.ReadXYZ(o, &c, 0, 0), 0);
  EXPECT_TRUE(h.IsDisplayTypeSupported(o, 0));
  EXPECT_EQ(Commands(), (std::vector<int>{0xC2, 0xF6, 0xF7, 0xF2}));
}

// --- X: packets and XYZ -----------------------------------------------------------------

TEST_F(DriverTest, XReadsEveryDisplayTypeInSinglePrecision) {
  json records = RecordsX();
  UseWorld(json::array({Colorimeter("X", records)}));
  shown_ = {250, 100, 60};
  Object* o = New("CTavrelX");
  for (int type = 0; type <= 3; ++type) {
    SCOPED_TRACE(type);
    ClearTrace();
    XYZColor c{};
    ASSERT_EQ(x.ReadXYZ(o, &c, type, 1), 0);
    // The X driver fetches the matrix, the trim record and the counts on every reading and keeps
    // nothing, so the sequence is the same for each type.
    EXPECT_EQ(Commands(), (std::vector<int>{0xCB, 0xC3, 0xD2}));
    const json& m = Matrix(records, type);
    // Gain and time come from the matrix record here, even for a plain reading. The matrix
    // therefore has to be read first, as its gain selects the trim record to ask for.
    const int gain = m["gain"];
    const int time = m["integrationTime"];
    EXPECT_EQ(Requests(0xCB)[0], std::vector<uint8_t>{static_cast<uint8_t>(type)});
    EXPECT_EQ(Requests(0xC3)[0], std::vector<uint8_t>{static_cast<uint8_t>(gain)});
    const json& trim = records["trim"][gain];
    std::vector<uint8_t> measure = {static_cast<uint8_t>(time >> 8), static_cast<uint8_t>(time),
                                    static_cast<uint8_t>(gain)};
    for (int v : trim["trim"]) measure.push_back(static_cast<uint8_t>(v));
    EXPECT_EQ(Requests(0xD2)[0], measure);

    auto counts = ReplyCounts(0xD2);
    ASSERT_EQ(counts[0].size(), 4u);
    float d[3];
    // The difference is taken between signed integers. In unsigned arithmetic a count below its
    // dark count would wrap to a huge value, whereas this driver is expected to let it go
    // negative.
    for (int j = 0; j < 3; ++j) d[j] = static_cast<float>(static_cast<int>(counts[0][j]) - trim["dark"][j].get<int>());
    auto w = [&](int row, int col) { return F(m["matrix"][row][col].get<double>()); };
    // The matrix has one row per axis and one column per channel. Products and sums stay in single
    // precision in exactly this order, because the comparison is exact and double arithmetic would
    // give other last digits. The fourth channel is measured but takes no part.
    EXPECT_EQ(c.X, static_cast<double>((d[0] * w(0, 0) + d[1] * w(0, 1)) + d[2] * w(0, 2)));
    EXPECT_EQ(c.Y, static_cast<double>((d[0] * w(1, 0) + d[1] * w(1, 1)) + d[2] * w(1, 2)));
    EXPECT_EQ(c.Z, static_cast<double>((d[0] * w(2, 0) + d[1] * w(2, 1)) + d[2] * w(2, 2)));
  }
}

TEST_F(DriverTest, DisplayTypeOutOfRangeTouchesNoDevice) {
  UseWorld(json::array({Colorimeter("H"), Colorimeter("X")}));
  Object* ho = New("CTavrelH");
  Object* xo = New("CTavrelX");
  struct Case {
    SensorApi* api;
    Object* o;
    int display;
  };
  // X accepts types 0 to 3 and H 0 to 6. These cases lie just outside both ends and must be
  // refused before a device is opened, with the colour left alone.
  for (Case k : {Case{&x, xo, 4}, Case{&x, xo, -1}, Case{&h, ho, 7}, Case{&h, ho, -1}}) {
    XYZColor c{5, 6, 7};
    EXPECT_EQ(k.api->ReadXYZ(k.o, &c, k.display, 0), 0x10002) << k.display;
    EXPECT_EQ(c.X, 5);
  }
  EXPECT_TRUE(Trace().empty());
  // This reading does use the device, so it has to come after the check for an empty trace.
  XYZColor c{};
  EXPECT_EQ(h.ReadXYZ(ho, &c, 4, 0), 0) << "display type 4 exists on H";
}

TEST_F(DriverTest, CountsBelowTheDarkCounts) {
  // Negative responses drive every count to 0, below the dark counts.
  json rows4 = json::array(), rows6 = json::array();
  // The response needs one row per channel, four for X and six for H, so the loop fills both
  // tables and stops early for the shorter one.
  for (int j = 0; j < 6; ++j) {
    if (j < 4) rows4.push_back({-1, -1, -1});
    rows6.push_back({-1, -1, -1});
  }
  json xKeys = RecordsX();
  xKeys["response"] = rows4;
  json hKeys = RecordsH();
  hKeys["response"] = rows6;
  UseWorld(json::array({Colorimeter("X", xKeys), Colorimeter("H", hKeys)}));

  XYZColor c{};
  ASSERT_EQ(x.ReadXYZ(New("CTavrelX"), &c, 0, 0), 0);
  // Type 0 of X uses gain 0, whose dark counts are 15, 17, 19 and 21. With counts of 0 the first
  // three become negative inputs, which the driver does not raise to zero, so X itself ends up
  // below zero.
  float dark[3] = {-15, -17, -19};
  auto w = [&](int row, int col) { return F(xKeys["matrices"][0]["matrix"][row][col].get<double>()); };
  EXPECT_EQ(c.X, static_cast<double>((dark[0] * w(0, 0) + dark[1] * w(0, 1)) + dark[2] * w(0, 2)));
  EXPECT_LT(c.X, 0);

  ASSERT_EQ(h.ReadXYZ(New("CTavrelH"), &c, 0, 0), 0);
  const json& so = hKeys["matrices"][0]["scaleOffset"];
  // H holds the same differences at zero, so the weights contribute nothing and the offsets alone
  // remain: 0, -0.5 and 0.125.
  EXPECT_EQ(c.X, static_cast<double>(F(so[1].get<double>())));
  EXPECT_EQ(c.Y, static_cast<double>(F(so[3].get<double>())));
  EXPECT_EQ(c.Z, static_cast<double>(F(so[5].get<double>())));
}

// The default records take a plain reading at time 100 and gain 1, where
// channel 1 reaches the top of its 16-bit range a little below 300 cd/m² of
// D65 white. Up to there (counts above the rescaling limit of 50000
// included) a plain reading gives the display's colour; beyond it the
// reading fails and leaves the colour alone instead of giving the clipped
// one. A rescaled reading (method 2) lowers its time and reads on.
TEST_F(DriverTest, PlainReadingOfADisplayBrighterThanTheRangeFails) {
  struct Case {
    const char* cls;
    int display, method;
    double peak;
    long result;
  };
  // The peaks of 290 and 310 lie on either side of the point where channel 1 overflows. The last
  // two rows repeat the brighter display with method 2, which has to succeed where the plain
  // reading gives 0x10016.
  const Case cases[] = {
      {"CTavrelH", 0, 1, 290, 0},       {"CTavrelH", 0, 1, 310, 0x10016}, {"CTavrelH", 5, 0, 290, 0},
      {"CTavrelH", 5, 0, 310, 0x10016}, {"CTavrelX", 2, 1, 290, 0},       {"CTavrelX", 2, 1, 310, 0x10016},
      {"CTavrelH", 0, 2, 310, 0},       {"CTavrelX", 2, 2, 310, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.cls) + " display " + std::to_string(k.display) + " method " +
                 std::to_string(k.method) + " peak " + std::to_string(k.peak));
    UseWorld(json::array({Colorimeter("H"), Colorimeter("X")}), 100, k.peak);
    const sim::Xyz truth = sim::MeasureAt(1, 400, 300);
    // Confirms that the world really shows the requested peak; otherwise a case could pass without
    // coming near the limit.
    ASSERT_NEAR(truth.Y, k.peak, 0.01 * k.peak);
    XYZColor c{-1, -1, -1};
    SensorApi& api = std::string(k.cls) == "CTavrelH" ? h : x;
    // A new object is made for each case, as the world has just been replaced and an H object
    // would hold on to the configuration of the earlier device.
    ASSERT_EQ(api.ReadXYZ(New(k.cls), &c, k.display, k.method), k.result);
    if (k.result != 0) {
      EXPECT_EQ(c.X, -1);
      EXPECT_EQ(c.Y, -1);
      EXPECT_EQ(c.Z, -1);
      continue;
    }
    EXPECT_NEAR(c.X, truth.X, 0.01 * truth.X);
    EXPECT_NEAR(c.Y, truth.Y, 0.01 * truth.Y);
    EXPECT_NEAR(c.Z, truth.Z, 0.01 * truth.Z);
  }
}

// --- rescaling, longer and averaged readings --------------------------------------------

struct LadderCase {
  const char* name;
  const char* kind;
  int method, time, gain;  // the matrix's T0 and G0
  double light;            // counts per unit of Y at T = 100, G = 0
  std::vector<Settings> readings;
  long result;
  // Brings the last reading back to the settings of the matrix: the full time divided by the time
  // used, multiplied by the ratio of the gains. The factors in the cases put gains 0, 2 and 3 at
  // 8, 32 and 64.
  double factor;  // applied to the last reading's counts
};

void PrintTo(const LadderCase& c, std::ostream* os) { *os << c.name; }

class Ladder : public DriverTest, public ::testing::WithParamInterface<LadderCase> {};

// The virtual device is set up so that XYZ shows the first three channels directly. The trace then
// tells which settings were tried, and the colour tells how the last counts were rescaled.
TEST_P(Ladder, TimeAndGainSequenceAndScaledCounts) {
  const LadderCase& p = GetParam();
  const bool isH = std::string(p.kind) == "H";
  const size_t channels = isH ? 6 : 4;
  json keys;
  keys["response"] = json::array();
  // Every channel responds to Y alone and equally, so all of them reach the limit together and the
  // choice of settings does not depend on which channel is looked at.
  for (size_t j = 0; j < channels; ++j) keys["response"].push_back({0, p.light, 0});
  keys["trim"] = json::array();
  for (int g = 0; g < 4; ++g) {
    // The dark counts rise by one per channel, which makes an exchange of channels visible in the
    // result.
    json t = {{"dark", isH ? json{10, 11, 12, 13, 14, 15} : json{10, 11, 12, 13}}};
    keys["trim"].push_back(t);
  }
  // Channel j goes to axis j unchanged, so XYZ shows the scaled counts.
  json m = {{"gain", p.gain}, {"integrationTime", p.time}};
  if (isH) {
    m["weights"] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
  } else {
    m["matrix"] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  }
  // Every display type gets it: a response of one axis has no inverse.
  keys["matrices"] = json::array();
  for (int t = 0; t < (isH ? 7 : 4); ++t) keys["matrices"].push_back(m);
  UseWorld(json::array({Colorimeter(p.kind, keys)}));
  shown_ = {255, 255, 255};  // Y = 100

  XYZColor c{-1, -2, -3};
  SensorApi& api = isH ? h : x;
  EXPECT_EQ(api.ReadXYZ(New(isH ? "CTavrelH" : "CTavrelX"), &c, 0, p.method), p.result);
  const int command = isH ? 0xF2 : 0xD2;
  // The readings are compared as pairs of time and gain in the order sent, so one attempt too many
  // fails just as a wrong setting does.
  EXPECT_EQ(Readings(command), p.readings);
  if (p.result != 0) {
    EXPECT_EQ(c.X, -1) << "colour left unchanged";
    return;
  }
  auto counts = ReplyCounts(command);
  ASSERT_FALSE(counts.empty());
  // For the averaged cases the last reply stands for the mean, because the display is steady and
  // the readings agree.
  const std::vector<uint32_t>& last = counts.back();
  for (int k = 0; k < 3; ++k) {
    // Scaling comes before the dark count is subtracted, and the product is cut to a whole number.
    // A count of 100 with the factor 16.67 becomes 1666, less 10 on the first axis gives 1656.
    const double scaled = static_cast<uint32_t>(last[k] * p.factor);
    const double v = scaled > 10 + k ? scaled - (10 + k) : 0;
    // Reaches X, Y and Z by index, which needs the three doubles to lie next to each other in that
    // order.
    EXPECT_EQ((&c.X)[k], v) << "axis " << k;
  }
}

// In the first case the light gives 80000 counts at time 100 and gain 0, eight times that at gain
// 3. Halving the time to 12 still leaves 76800, above the limit of 50000; the next half, 6, is
// raised to 11. Then the gain drops and the full time returns, until time 12 at gain 2 gives
// 38400. StillSaturatedAtTheLowestGain ends at about 55000: that fits 16 bits but exceeds the
// limit, and with no lower gain left the reading fails.
INSTANTIATE_TEST_SUITE_P(
    Methods, Ladder,
    ::testing::Values(
        LadderCase{"HalvesThenStepsDownTheGain", "H", 2, 100, 3, 800,
                   {{100, 3}, {50, 3}, {25, 3}, {12, 3}, {11, 3}, {100, 2}, {50, 2}, {25, 2}, {12, 2}}, 0,
                   (64.0 / 32) * (100.0 / 12)},
        LadderCase{"MethodThreeKeepsItsSecondReading", "H", 3, 100, 1, 800, {{100, 1}, {50, 1}}, 0, 2.0},
        // Saturated on all 16 attempts of method 2: the 16th, at gain 0 and
        // the full time again, is kept and scaled by 64 / 8.
        LadderCase{"MethodTwoKeepsItsSixteenthReading", "H", 2, 100, 3, 5000,
                   {{100, 3}, {50, 3}, {25, 3}, {12, 3}, {11, 3}, {100, 2}, {50, 2}, {25, 2}, {12, 2}, {11, 2},
                    {100, 1}, {50, 1}, {25, 1}, {12, 1}, {11, 1}, {100, 0}},
                   0, 64.0 / 8},
        LadderCase{"ShortTimeStepsTheGainAtOnce", "H", 2, 11, 3, 800, {{11, 3}, {11, 2}}, 0, 2.0},
        LadderCase{"StillSaturatedAtTheLowestGain", "H", 2, 11, 1, 5000, {{11, 1}, {11, 0}}, 0x10016, 0},
        LadderCase{"NotSaturatedNeedsOneReading", "H", 18, 100, 0, 100, {{100, 0}}, 0, 1.0},
        LadderCase{"XHalvesTheTime", "X", 2, 100, 0, 700, {{100, 0}, {50, 0}}, 0, 2.0},
        LadderCase{"LongerReadingTwiceTheTime", "H", 4, 100, 1, 10, {{200, 1}}, 0, 0.5},
        LadderCase{"LongerReadingFourTimes", "X", 8, 100, 1, 10, {{400, 1}}, 0, 0.25},
        LadderCase{"AveragedTwoReadings", "H", 20, 100, 1, 10, {{100, 1}, {100, 1}}, 0, 1.0},
        LadderCase{"AveragedFourReadings", "X", 24, 100, 2, 10, {{100, 2}, {100, 2}, {100, 2}, {100, 2}}, 0, 1.0}),
    [](const ::testing::TestParamInfo<LadderCase>& i) { return i.param.name; });

TEST_F(DriverTest, PlainMethodsTakeOneReadingWithTheTrimRecordsSettings) {
  json keys = RecordsH();
  // Record 1 now names gain 2, so the expected readings show that the driver measures with the
  // gain stored in the record, not with the number it used to ask for it.
  keys["trim"][1]["gain"] = 2;  // the record's own gain byte
  UseWorld(json::array({Colorimeter("H", keys)}));
  Object* o = New("CTavrelH");
  struct Case {
    int method;
    std::vector<Settings> readings;
  };
  const std::vector<Settings> plain = {{90, 2}};
  // Methods without a longer or averaged form fall back to one plain reading, among them 9,
  // although 8 measures four times as long. Methods 5, 6, 7 and 21 use the matrix settings
  // instead, time 100 and gain 1: twice the time, three times for both 6 and 7, and two separate
  // readings for 21.
  for (const Case& k : {Case{0, plain}, Case{1, plain}, Case{9, plain}, Case{16, plain}, Case{17, plain},
                        Case{40, plain}, Case{5, {{200, 1}}}, Case{6, {{300, 1}}}, Case{7, {{300, 1}}},
                        Case{21, {{100, 1}, {100, 1}}}}) {
    ClearTrace();
    XYZColor c{};
    EXPECT_EQ(h.ReadXYZ(o, &c, 0, k.method), 0);
    EXPECT_EQ(Readings(0xF2), k.readings) << "method " << k.method;
  }
}

// --- faults -----------------------------------------------------------------------------

struct FaultCase {
  const char* name;
  sim::UsbFault fault;
  int after;  // replies that pass before it (the start request is reply 0)
  long result;
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class Faults : public DriverTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(Faults, GiveTheirResultAndReleaseTheDevice) {
  const FaultCase& p = GetParam();
  UseWorld(json::array({Colorimeter("H", RecordsH())}));
  Object* o = New("CTavrelH");
  // A single fault is injected after the given number of good replies, so a later reading on the
  // same device meets none.
  Device()->InjectFault(p.fault, 1, p.after);
  XYZColor c{-1, -1, -1};
  const double before = sim::Now();
  EXPECT_EQ(h.ReadXYZ(o, &c, 0, 0), p.result);
  if (p.result != 0) {
    EXPECT_EQ(c.X, -1);
  }
  // The driver has to wait the full 5 s before it gives up. The wait is measured on the simulated
  // clock, so the test itself does not take that long.
  if (p.fault == sim::UsbFault::kNoReply) {
    EXPECT_GE(sim::Now() - before, 5.0) << "the time-out is sim time";
  }
  // After a disconnect there is no device left to try. In the other cases a second reading has to
  // work, which it could not do if the failed one had kept the device open.
  if (p.fault != sim::UsbFault::kDisconnect) {
    EXPECT_EQ(h.ReadXYZ(o, &c, 0, 0), 0) << "the device was released";
  }
}

// The replies of a first H reading arrive in a fixed order: 0 start request, 1 configuration, 2
// matrix, 3 trim record, 4 counts. A stall, a wrong status, a short reply or a bad checksum gives
// 1, a missing reply or a lost device 0x10005. The counts are accepted with a bad checksum, so
// that case expects success.
INSTANTIATE_TEST_SUITE_P(
    Transport, Faults,
    ::testing::Values(FaultCase{"StartRequestStalls", sim::UsbFault::kWrongStatus, 0, 1},
                      FaultCase{"StatusByte", sim::UsbFault::kWrongStatus, 1, 1},
                      FaultCase{"ShortReply", sim::UsbFault::kShortReply, 1, 1},
                      FaultCase{"ShortMatrix", sim::UsbFault::kShortReply, 2, 1},
                      FaultCase{"BadConfigurationChecksum", sim::UsbFault::kBadChecksum, 1, 1},
                      FaultCase{"BadMatrixChecksum", sim::UsbFault::kBadChecksum, 2, 1},
                      FaultCase{"BadTrimChecksum", sim::UsbFault::kBadChecksum, 3, 1},
                      FaultCase{"CountsAreNotChecked", sim::UsbFault::kBadChecksum, 4, 0},
                      FaultCase{"TimeOut", sim::UsbFault::kNoReply, 1, 0x10005},
                      FaultCase{"TimeOutOnCounts", sim::UsbFault::kNoReply, 4, 0x10005},
                      FaultCase{"Disconnect", sim::UsbFault::kDisconnect, 2, 0x10005}),
    [](const ::testing::TestParamInfo<FaultCase>& i) { return i.param.name; });

TEST_F(DriverTest, NoDeviceFailsAtTheOpeningStep) {
  UseWorld(json::array());
  Object* ho = New("CTavrelH");
  Object* xo = New("CTavrelX");
  XYZColor c{};
  String* version = nullptr;
  String* serial = nullptr;
  // Both drivers give the same result, 1, from each operation that has to open a device. The
  // string variables are still unset after the loop because the failing call writes neither of
  // them.
  for (auto [api, o] : {std::pair{&h, ho}, std::pair{&x, xo}}) {
    EXPECT_EQ(api->Initialize(o, 0, 1), 1);
    EXPECT_EQ(api->ReadXYZ(o, &c, 0, 0), 1);
    EXPECT_EQ(baseOnly.ReadAmbientLight(o, &c), 1);
    EXPECT_EQ(api->GetDeviceInformation(o, &version, &serial), 1);
    EXPECT_EQ(Text(version), "") << "no text was written";
  }
  EXPECT_TRUE(Trace().empty());
  plugin::ReleaseString(version);
  plugin::ReleaseString(serial);
}

// A transport whose bulk OUT transfers fail, over the virtual bus.
class FailingSends : public usb::Backend {
 public:
  // The other operations are passed on to a real virtual bus, so opening, claiming and the start
  // request succeed and the failure falls on the first bulk request.
  std::unique_ptr<usb::Backend> bus = usb::MakeVirtualBackend();
  int Init() override { return bus->Init(); }
  void Exit() override { bus->Exit(); }
  int GetDeviceList(std::vector<usb::DeviceDescriptor>* out) override { return bus->GetDeviceList(out); }
  int OpenDeviceWithVidPid(uint16_t v, uint16_t p, usb::DeviceHandle** out) override {
    return bus->OpenDeviceWithVidPid(v, p, out);
  }
  int OpenDevice(const usb::DeviceDescriptor& d, usb::DeviceHandle** out) override { return bus->OpenDevice(d, out); }
  int SetConfiguration(usb::DeviceHandle* h, int c) override { return bus->SetConfiguration(h, c); }
  int ClaimInterface(usb::DeviceHandle* h, int i) override { return bus->ClaimInterface(h, i); }
  int ReleaseInterface(usb::DeviceHandle* h, int i) override { return bus->ReleaseInterface(h, i); }
  int ControlTransfer(usb::DeviceHandle* h, const usb::SetupPacket& s, uint8_t* d, unsigned t) override {
    return bus->ControlTransfer(h, s, d, t);
  }
  int BulkTransfer(usb::DeviceHandle* h, uint8_t ep, uint8_t* d, int n, int* moved, unsigned t) override {
    // The direction bit of the endpoint address is clear for transfers to the device. Those fail
    // here at once, while bulk replies from the device would still pass.
    if ((ep & usb::kEndpointIn) == 0) return usb::kUsbErrorPipe;
    return bus->BulkTransfer(h, ep, d, n, moved, t);
  }
  int ResetDevice(usb::DeviceHandle* h) override { return bus->ResetDevice(h); }
  void Close(usb::DeviceHandle* h) override { bus->Close(h); }
};

TEST_F(DriverTest, RequestThatCannotBeSent) {
  UseWorld(json::array({Colorimeter("H"), Colorimeter("X")}));
  // Ownership of the backend passes to the usb layer. The result 0x10003 sets a request that could
  // not be sent apart from one that was never answered, which gives 0x10005.
  usb::SetBackendForTesting(std::make_unique<FailingSends>());
  XYZColor c{};
  EXPECT_EQ(h.ReadXYZ(New("CTavrelH"), &c, 0, 0), 0x10003);
  EXPECT_EQ(x.ReadXYZ(New("CTavrelX"), &c, 0, 0), 0x10003);
}

TEST_F(DriverTest, FlatRecordIsRejectedByHOnly) {
  // Every byte of the gain-1 trim record before its checksum is 0x01.
  json hKeys = {{"trim", {json::object(),
                          {{"integrationTime", 257},
                           {"gain", 1},
                           {"trim", {1, 1, 1, 1, 1, 1}},
                           {"trim2", {1, 1, 1, 1, 1, 1}},
                           {"dark", {1, 1, 1, 1, 1, 1}}}}}};
  // The matrix names gain 1 so that the X driver asks for the flat record; with another gain it
  // would read a default one and the test would prove nothing.
  json xKeys = {{"trim", {json::object(), {{"trim", {1, 1, 1, 1}}, {"dark", {1, 1, 1, 1}}}}},
                {"matrices", {{{"gain", 1}}}}};
  UseWorld(json::array({Colorimeter("H", hKeys), Colorimeter("X", xKeys)}));
  XYZColor c{};
  EXPECT_EQ(h.ReadXYZ(New("CTavrelH"), &c, 0, 0), 1);
  // The time 257 is 0x0101, so both of its bytes are 1 as well. Two bytes of time, one of gain and
  // three groups of six make 21 equal bytes, and their sum, 21, is the correct checksum. H refuses
  // the record only because it is flat.
  std::vector<uint8_t> flat(21, 1);
  flat.push_back(21);
  EXPECT_EQ(Replies(0xF7)[0], flat);
  EXPECT_EQ(x.ReadXYZ(New("CTavrelX"), &c, 0, 0), 0);
}

TEST_F(DriverTest, HConfigurationIsCachedOnceValid) {
  UseWorld(json::array({Colorimeter("H", {{"serial", "FIRST001"}})}));
  Object* o = New("CTavrelH");
  XYZColor c{};
  // Lets the start request pass and spoils the configuration reply. A record that fails its
  // checksum must not be cached, so the next reading asks for it again.
  Device()->InjectFault(sim::UsbFault::kBadChecksum, 1, 1);
  EXPECT_EQ(h.ReadXYZ(o, &c, 0, 0), 1);
  EXPECT_EQ(h.ReadXYZ(o, &c, 0, 0), 0);
  // The first 0xC2 belongs to the failed reading, which stops there; the remaining four commands
  // are the successful one.
  EXPECT_EQ(Commands(), (std::vector<int>{0xC2, 0xC2, 0xF6, 0xF7, 0xF2}));
  ClearTrace();
  EXPECT_EQ(h.ReadXYZ(o, &c, 1, 0), 0);
  EXPECT_EQ(Commands(), (std::vector<int>{0xF6, 0xF7, 0xF2}));

  // Another device in its place: the object keeps what it read first.
  UseWorld(json::array({Colorimeter("H", {{"serial", "SECOND02"}})}));
  ClearTrace();
  String* version = nullptr;
  String* serial = nullptr;
  EXPECT_EQ(h.GetDeviceInformation(o, &version, &serial), 0);
  EXPECT_EQ(Text(serial), "FIRST001");
  // The texts come from the cached configuration without a request to the device, which is why the
  // object still reports the serial number of the first colorimeter.
  EXPECT_TRUE(Commands().empty());
  plugin::ReleaseString(serial);
  String* fresh = nullptr;
  EXPECT_EQ(h.GetDeviceInformation(New("CTavrelH"), &version, &fresh), 0);
  EXPECT_EQ(Text(fresh), "SECOND02");
  plugin::ReleaseString(version);
  plugin::ReleaseString(fresh);
}

// --- ambient light, device information, the other operations -------------------------------

TEST_F(DriverTest, AmbientLight) {
  UseWorld(json::array({Colorimeter("X", {{"ambient", 100}}), Colorimeter("H", {{"ambient", 100}})}));
  struct Case {
    const char* cls;
    double y;
  };
  // X reports the reply of 100 unchanged. H divides it by 2.8 and rounds up: 100 / 2.8 = 35.7
  // becomes 36.
  for (Case k : {Case{"CTavrelX", 100}, Case{"CTavrelH", 36}}) {
    ClearTrace();
    XYZColor c{7, -1, 9};
    EXPECT_EQ(baseOnly.ReadAmbientLight(New(k.cls), &c), 0) << k.cls;
    EXPECT_EQ(c.Y, k.y) << k.cls;
    // Ambient light fills in Y alone, so X and Z have to keep what the caller put there.
    EXPECT_EQ(c.X, 7);
    EXPECT_EQ(c.Z, 9);
    EXPECT_EQ(Requests(0xD4), (std::vector<std::vector<uint8_t>>{{0x65, 0x10}}));
  }
}

TEST_F(DriverTest, AmbientLightFollowsTheRoom) {
  UseWorld(json::array({Colorimeter("X"), Colorimeter("H")}), 250);
  XYZColor c{};
  ASSERT_EQ(baseOnly.ReadAmbientLight(New("CTavrelX"), &c), 0);
  EXPECT_EQ(c.Y, 250);
  ASSERT_EQ(baseOnly.ReadAmbientLight(New("CTavrelH"), &c), 0);
  EXPECT_NEAR(c.Y, 250, 1) << "the H driver divides by 2.8 and rounds up";
  // Device 1 is the second one described, the H model. Its start request is answered and the light
  // reading is not, so the call times out and Y must stay as it was.
  Device(1)->InjectFault(sim::UsbFault::kNoReply, 1, 1);
  c.Y = -1;
  EXPECT_EQ(baseOnly.ReadAmbientLight(New("CTavrelH"), &c), 0x10005);
  EXPECT_EQ(c.Y, -1);
}

struct InfoCase {
  const char* kind;
  const char* hardware;
  const char* serial;
  const char* version;
  const char* serialText;
};

void PrintTo(const InfoCase& c, std::ostream* os) { *os << c.kind << " " << c.hardware; }

class DeviceInformation : public DriverTest, public ::testing::WithParamInterface<InfoCase> {};

TEST_P(DeviceInformation, VersionAndSerialTexts) {
  const InfoCase& p = GetParam();
  UseWorld(json::array({Colorimeter(p.kind, {{"serial", p.serial}, {"hardwareVersion", p.hardware}})}));
  const bool isH = std::string(p.kind) == "H";
  Object* o = New(isH ? "CTavrelH" : "CTavrelX");
  String* version = nullptr;
  String* serial = nullptr;
  ASSERT_EQ((isH ? h : x).GetDeviceInformation(o, &version, &serial), 0);
  EXPECT_EQ(Text(version), p.version);
  EXPECT_EQ(Text(serial), p.serialText);
  // H finds both texts in its configuration record, whereas X needs a separate request for each of
  // them.
  const std::vector<int> commands = isH ? std::vector<int>{0xC2} : std::vector<int>{0xD9, 0xC2};
  EXPECT_EQ(Commands(), commands);

  // A second call replaces the strings and releases those of the first.
  String* first = version;
  // The extra reference keeps the first string alive, so that its count can still be read after
  // the second call has replaced it.
  plugin::RetainString(first);
  ASSERT_EQ(base.GetDeviceInformation(o, &version, &serial), 0);
  EXPECT_NE(version, first);
  // A count of 1 is the reference taken above, so the call must have given up the one held by the
  // variable.
  EXPECT_EQ(plugin::StringRefCount(first), 1);
  plugin::ReleaseString(first);
  plugin::ReleaseString(version);
  plugin::ReleaseString(serial);
}

// The hardware field is 4 bytes wide and the H serial field 8. ABCDEFG followed by a two-byte
// letter makes 9 bytes, so half a letter would be left and is dropped. The five bytes of the last
// hardware text lose their final letter in the same way, while its serial number fills 8 bytes
// exactly and stays whole.
INSTANTIATE_TEST_SUITE_P(
    Texts, DeviceInformation,
    ::testing::Values(InfoCase{"H", "H1X9", "00000001", "sw 1.0/hw H1X9", "00000001"},
                      InfoCase{"X", "XB20", "AB12", "sw 1.0/hw XB20", "AB12"},
                      // Fields longer than their width are cut by the device; a
                      // character split at the end of a field is dropped.
                      InfoCase{"H", "HWLONGER", "ABCDEFG\xC3\x84", "sw 1.0/hw HWLO", "ABCDEFG"},
                      InfoCase{"X", "\xC3\xA9t\xC3\xA9", "\xC3\x84\xC3\x96\xC3\x9C\xC3\x9F", "sw 1.0/hw \xC3\xA9t",
                               "\xC3\x84\xC3\x96\xC3\x9C\xC3\x9F"}));

TEST_F(DriverTest, InitializeAndRelease) {
  UseWorld(json::array({Colorimeter("H", {{"productId", 0x0A0B}}), Colorimeter("X")}));
  Object* ho = New("CTavrelH");
  EXPECT_EQ(h.Initialize(ho, 0, 1), 1) << "0x0A0A is not there";
  EXPECT_FALSE(baseOnly.DeviceIsPresent(ho));
  // The second argument picks the product id on H: 0 looks for 0x0A0A and 3 for 0x0A0B. The choice
  // is kept in the object, so later readings open the same model.
  EXPECT_EQ(h.Initialize(ho, 3, 1), 0);
  EXPECT_TRUE(baseOnly.DeviceIsPresent(ho));
  XYZColor c{};
  EXPECT_EQ(h.ReadXYZ(ho, &c, 0, 0), 0) << "later openings use the chosen product id";
  // The drivers return 0 from Release, unlike the plain object, which returns 1. Presence follows
  // the last Initialize or Release and is not looked up on the bus.
  EXPECT_EQ(h.Release(ho), 0);
  EXPECT_FALSE(baseOnly.DeviceIsPresent(ho));

  Object* xo = New("CTavrelX");
  EXPECT_EQ(base.Initialize(xo, 0, 0), 0);
  EXPECT_TRUE(baseOnly.DeviceIsPresent(xo));
  EXPECT_EQ(base.Release(xo), 0);
  EXPECT_FALSE(baseOnly.DeviceIsPresent(xo));
}

TEST_F(DriverTest, OperationsTheDriversDoNotOffer) {
  UseWorld(json::array({Colorimeter("H"), Colorimeter("X")}));
  struct Case {
    const char* cls;
    SensorApi* api;
    long type;
  };
  for (Case k : {Case{"CTavrelH", &h, 3}, Case{"CTavrelX", &x, 2}}) {
    SCOPED_TRACE(k.cls);
    Object* o = New(k.cls);
    SensorApi& api = *k.api;
    EXPECT_EQ(api.GetSensorType(o), k.type);
    // Unsupported operations give 0x10002, the same result as a display type out of range, and
    // leave the caller's variables untouched.
    EXPECT_EQ(api.SetLED(o, 2, 300), 0x10002);
    double luminance = 4.5;
    EXPECT_EQ(api.ReadLuminance(o, &luminance), 0x10002);
    EXPECT_EQ(luminance, 4.5);
    uint8_t flag = 3;
    EXPECT_EQ(api.GetFlags(o, 0, &flag), 0x10002);
    EXPECT_EQ(flag, 3);
    long flags = 7;
    // Here 0 is returned although nothing is written: the 7 survives, whereas the plain object
    // sets the flags to 0.
    EXPECT_EQ(api.GetDeviceFlags(o, &flags), 0);
    EXPECT_EQ(flags, 7);
    EXPECT_EQ(api.ReadAmbient(o), 0);
    EXPECT_EQ(api.GetVersion(o), 0);
    String* port = api.GetPortType(o);
    // The port type is four characters long, so USB is padded with a blank; the port name is not.
    EXPECT_EQ(Text(port), "USB ");
    plugin::ReleaseString(port);
    String* name = nullptr;
    api.GetPortName(o, &name);
    EXPECT_EQ(Text(name), "USB");
    plugin::ReleaseString(name);
    baseOnly.SetAttached(o, 1);
    api.ResetCalibration(o, 0);
    EXPECT_TRUE(baseOnly.Attached(o)) << "the drivers' ResetCalibration does nothing";
    EXPECT_EQ(api.DoDetectFrequency(o), 0);
  }
  // None of the calls above may open a device, even though both models are present.
  EXPECT_TRUE(Trace().empty());
}

}  // namespace
}  // namespace sensor_test

namespace sensor_test {
namespace {

// --- the virtual devices' description keys ---------------------------------------------------

struct KeyFault {
  const char* colorimeter;
  const char* message;
};

class VirtualDeviceKeys : public SensorTest, public ::testing::WithParamInterface<KeyFault> {};

// The description is accepted when the world is set up and checked when the colorimeters are
// created, so only that call stands inside the try block. The full text is compared because it has
// to lead the reader to the faulty entry by file, index and key.
TEST_P(VirtualDeviceKeys, AreCheckedWithTheirPlace) {
  UseWorld(json::array({json::parse(GetParam().colorimeter)}));
  try {
    sim::CreateDescribedColorimeters();
    FAIL() << "no error";
  } catch (const sim::DescriptionError& e) {
    EXPECT_STREQ(e.what(), GetParam().message);
  }
}

// Some keys depend on the model: trim2 and productId exist for H and are unknown for X. In the
// response case the four rows are multiples of (1, 0, 0), so no combination of channels could
// recover Y or Z.
INSTANTIATE_TEST_SUITE_P(
    Faults, VirtualDeviceKeys,
    ::testing::Values(
        KeyFault{R"({"kind": "H", "display": 1, "trim": [{"dark": [1, 2, 3]}]})",
                 "/test/sensor.json: colorimeters[0].trim[0].dark: expected 6 values"},
        KeyFault{R"({"kind": "X", "display": 1, "trim": [{"trim2": [1, 2, 3, 4, 5, 6]}]})",
                 "/test/sensor.json: colorimeters[0].trim[0].trim2: unknown key"},
        KeyFault{R"({"kind": "X", "display": 1, "productId": 2571})",
                 "/test/sensor.json: colorimeters[0].productId: unknown key"},
        KeyFault{R"({"kind": "H", "display": 1, "matrices": [{"gain": 4}]})",
                 "/test/sensor.json: colorimeters[0].matrices[0].gain: out of range (0 to 3)"},
        KeyFault{R"({"kind": "H", "display": 1, "trim": [{"dark": [1, 2, 3, 4, 5, 256]}]})",
                 "/test/sensor.json: colorimeters[0].trim[0].dark[5]: out of range (0 to 255)"},
        KeyFault{R"({"kind": "X", "display": 1, "response": [[1, 0, 0], [2, 0, 0], [3, 0, 0], [4, 0, 0]]})",
                 "/test/sensor.json: colorimeters[0].response: the channels do not span X, Y and Z"}));

}  // namespace
}  // namespace sensor_test

namespace sensor_test {
namespace {

// --- the older colorimeter through the library -----------------------------------------------

struct Tavrel5Case {
  int version;
  const char* versionText;  // hardware word: the version, then the hardware flags (3)
};

void PrintTo(const Tavrel5Case& c, std::ostream* os) { *os << "version " << c.version; }

class Tavrel5Plugin : public SensorTest, public ::testing::WithParamInterface<Tavrel5Case> {
 protected:
  SensorApi t5{"CTavrel5"};
};

// The described versions 4 and 6 carry first-level matrices that turn their
// channels back into the display's XYZ. The driver reports whole thousandths
// of cd/m² (cut, not rounded); counting pulses over the 5 s reading adds far
// less than that.
constexpr double kTavrel5Tolerance = 0.002;

TEST_P(Tavrel5Plugin, ReadsTheDisplayDirectly) {
  const Tavrel5Case& p = GetParam();
  UseWorld(json::array({Colorimeter("Tavrel5", {{"version", p.version}, {"serial", "T5SERIAL"}})}));
  Object* o = New("CTavrel5");
  // For this driver the second argument is the version of the device, not a choice of product id
  // as on H.
  ASSERT_EQ(t5.Initialize(o, p.version, 1), 0);
  EXPECT_EQ(t5.GetSensorType(o), 1) << "kTavrel5USB";

  for (sim::Rgb8 shown : {sim::Rgb8{255, 255, 255}, sim::Rgb8{200, 180, 90}, sim::Rgb8{40, 60, 20}}) {
    shown_ = shown;
    // Sampled again for each colour, since the expected values change with shown_.
    const sim::Xyz truth = sim::MeasureAt(1, 400, 300);
    XYZColor c{};
    ASSERT_EQ(t5.ReadXYZ(o, &c, 0, 0), 0);
    // Cutting to thousandths can lose almost 0.001, so the tolerance of 0.002 leaves about as much
    // again for the error of counting whole pulses.
    EXPECT_NEAR(c.X, truth.X, kTavrel5Tolerance);
    EXPECT_NEAR(c.Y, truth.Y, kTavrel5Tolerance);
    EXPECT_NEAR(c.Z, truth.Z, kTavrel5Tolerance);
  }

  String* version = nullptr;
  String* serial = nullptr;
  ASSERT_EQ(t5.GetDeviceInformation(o, &version, &serial), 0);
  EXPECT_EQ(Text(version), p.versionText);
  EXPECT_EQ(Text(serial), "T5SERIAL");
  plugin::ReleaseString(version);
  plugin::ReleaseString(serial);
  EXPECT_EQ(t5.Release(o), 0);
}

// The hardware text joins two bytes in hexadecimal: version 4 with flags 3 reads 0403, version 6
// reads 0603.
INSTANTIATE_TEST_SUITE_P(Versions, Tavrel5Plugin,
                         ::testing::Values(Tavrel5Case{4, "sw 2.7/hw 0403"}, Tavrel5Case{6, "sw 2.7/hw 0603"}),
                         [](const ::testing::TestParamInfo<Tavrel5Case>& i) {
                           return "Version" + std::to_string(i.param.version);
                         });

}  // namespace
}  // namespace sensor_test
