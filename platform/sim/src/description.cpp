/*
 * Turns the JSON text of a simulated world into a checked Description. LoadDescriptionFile reads
 * the file and hands its text and folder to ParseDescription, which walks the top-level keys and
 * gives nested objects to the Read functions, each with an ObjectReader that knows the file and
 * the place for messages. Displays are read first, because colorimeters and events name them by id
 * and are checked against them. A fault leaves through FailDescription or the reader's Fail and
 * FailAt; the code after such a call counts on it not returning.
 */
#include "sim/description.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "regularfile/regularfile.h"
#include "sim/json_reader.h"

namespace sim {

// Copies only the fields that are set, so a change holding just a brightness of 40 leaves
// contrast, gains and preset as they were. ReadDisplay uses it to lay the described controls over
// the defaults.
void ControlsChange::ApplyTo(Controls& c) const {
  if (brightness) c.brightness = *brightness;
  if (contrast) c.contrast = *contrast;
  if (gains) c.gains = *gains;
  if (preset) c.preset = *preset;
}

namespace {

std::string Indexed(const std::string& place, size_t i) {
  return place + "[" + std::to_string(i) + "]";
}

// Checks the type here so that callers can take the size and index the elements at once. An empty
// array passes and simply yields no entries.
const nlohmann::json& ArrayAt(ObjectReader& r, const std::string& key) {
  const nlohmann::json& v = r.Require(key);
  if (!v.is_array()) r.FailAt(key, "expected an array");
  return v;
}

// The size test must come before the indexing of v[0] and v[1]. Because y is above 0 here, later
// code such as Invertible can divide by it.
Xy ReadXy(const nlohmann::json& v, const std::string& file, const std::string& place) {
  if (!v.is_array() || v.size() != 2) FailDescription(file, place, "expected [x, y]");
  Xy xy{NumberAt(v[0], file, place + "[0]"), NumberAt(v[1], file, place + "[1]")};
  // The sum may be exactly 1, which leaves z = 1 - x - y at 0; 0.7 and 0.3 pass, 0.7 and 0.4 do
  // not.
  if (xy.x <= 0 || xy.y <= 0 || xy.x + xy.y > 1) {
    FailDescription(file, place, "not a chromaticity (x > 0, y > 0, x + y <= 1)");
  }
  return xy;
}

// Both limits are inclusive, and a bad element is reported under its own index, for example
// "gains[1]" for the second one.
std::array<double, 3> ReadTriple(const nlohmann::json& v, const std::string& file,
                                 const std::string& place, double min, double max) {
  if (!v.is_array() || v.size() != 3) FailDescription(file, place, "expected [r, g, b]");
  std::array<double, 3> out{};
  for (size_t i = 0; i < 3; ++i) {
    out[i] = NumberAt(v[i], file, Indexed(place, i));
    if (out[i] < min || out[i] > max) {
      FailDescription(file, Indexed(place, i), "out of range");
    }
  }
  return out;
}

// The position may be left out and is then 0, 0, while width and height must be given. Fractions
// are accepted, so a width of 1.5 passes and one of 0.5 does not.
Rect ReadRect(ObjectReader r, bool needSize) {
  Rect rect;
  rect.x = r.Number("x", 0, -65536, 65536);
  rect.y = r.Number("y", 0, -65536, 65536);
  rect.width = r.RequireNumber("width");
  rect.height = r.RequireNumber("height");
  // RequireNumber is given no range here, unlike the calls for x and y, so the limits are tested
  // by hand.
  if (needSize && (rect.width < 1 || rect.width > 65536)) r.FailAt("width", "out of range (1 to 65536)");
  if (needSize && (rect.height < 1 || rect.height > 65536)) r.FailAt("height", "out of range (1 to 65536)");
  r.Finish();
  return rect;
}

// Insets that leave at least one point of the display in each direction.
Insets ReadInsets(ObjectReader r, const Rect& bounds) {
  Insets in;
  in.left = r.Number("left", 0, 0, 65536);
  in.top = r.Number("top", 0, 0, 65536);
  in.right = r.Number("right", 0, 0, 65536);
  in.bottom = r.Number("bottom", 0, 0, 65536);
  // Each inset alone may be within its range and still be too much together with its opposite: on
  // a display 100 wide, left 30 and right 70 add up to 100 and are refused, while 30 and 69 leave
  // one point.
  if (in.left + in.right >= bounds.width) r.Fail("the left and right insets leave no width");
  if (in.top + in.bottom >= bounds.height) r.Fail("the top and bottom insets leave no height");
  r.Finish();
  return in;
}

// Starts from the response shared by the three channels and replaces only what the channel's own
// object gives. An empty object therefore returns the base unchanged.
ChannelResponse ReadChannel(ObjectReader r, const ChannelResponse& base) {
  ChannelResponse ch = base;
  if (r.Has("gamma") && r.Has("curve")) r.Fail("give either gamma or curve, not both");
  if (r.Has("gamma")) {
    // The curve is emptied so that a channel with a gamma of its own cannot keep a curve taken
    // from the base.
    ch.gamma = r.Number("gamma", 2.2, 0.1, 10);
    ch.curve.clear();
  }
  if (const nlohmann::json* c = r.Get("curve")) {
    std::string place = r.PlaceOf("curve");
    if (!c->is_array() || c->size() < 2 || c->size() > 65536) {
      FailDescription(r.file(), place, "expected an array of 2 to 65536 numbers");
    }
    ch.curve.clear();
    for (size_t i = 0; i < c->size(); ++i) {
      double d = NumberAt((*c)[i], r.file(), Indexed(place, i));
      if (d < 0 || d > 1) FailDescription(r.file(), Indexed(place, i), "out of range (0 to 1)");
      ch.curve.push_back(d);
    }
  }
  r.Finish();
  return ch;
}

// Tells whether the three primaries are linearly independent. Each becomes a column X, Y, Z scaled
// to Y = 1, and the determinant of the three columns is 0 when the points lie on one line of the
// chromaticity diagram. For (0.2, 0.2), (0.3, 0.3) and (0.4, 0.4) the columns start with 1, 1 in
// each case, so the determinant vanishes. The small threshold absorbs rounding. ReadXy has made
// sure that y is not 0.
bool Invertible(const DisplayModel& m) {
  auto col = [](Xy p) { return std::array<double, 3>{p.x / p.y, 1.0, (1 - p.x - p.y) / p.y}; };
  auto r = col(m.red), g = col(m.green), b = col(m.blue);
  double det = r[0] * (g[1] * b[2] - g[2] * b[1]) - g[0] * (r[1] * b[2] - r[2] * b[1]) +
               b[0] * (r[1] * g[2] - r[2] * g[1]);
  return std::abs(det) > 1e-9;
}

// A grid of rows of equal length, at least one row and one column, at most
// 64 of each; `cell` reads one value at its place.
template <typename T, typename ReadCell>
std::vector<std::vector<T>> ReadGrid(const nlohmann::json& v, const std::string& file, const std::string& place,
                                     ReadCell cell) {
  if (!v.is_array() || v.empty() || v.size() > 64) {
    FailDescription(file, place, "expected 1 to 64 rows");
  }
  std::vector<std::vector<T>> grid;
  for (size_t r = 0; r < v.size(); ++r) {
    const std::string row = Indexed(place, r);
    if (!v[r].is_array() || v[r].empty() || v[r].size() > 64) {
      FailDescription(file, row, "expected a row of 1 to 64 values");
    }
    // Row 0 has already passed the checks above when a later row is compared with it, so v[0] is
    // known to be an array.
    if (r > 0 && v[r].size() != v[0].size()) FailDescription(file, row, "not as long as the first row");
    std::vector<T> values;
    for (size_t c = 0; c < v[r].size(); ++c) values.push_back(cell(v[r][c], Indexed(row, c)));
    grid.push_back(std::move(values));
  }
  return grid;
}

// Luminance factors are required, chromaticity offsets optional. Without "xy" the offset grid
// keeps its default, so whoever uses it must not assume that it has the shape of the luminance
// grid.
Uniformity ReadUniformity(ObjectReader r) {
  Uniformity u;
  const std::string& file = r.file();
  u.luminance = ReadGrid<double>(r.Require("luminance"), file, r.PlaceOf("luminance"),
                                 [&](const nlohmann::json& v, const std::string& place) {
                                   const double f = NumberAt(v, file, place);
                                   if (f < 0 || f > 10) FailDescription(file, place, "out of range (0 to 10)");
                                   return f;
                                 });
  if (const nlohmann::json* xy = r.Get("xy")) {
    const std::string place = r.PlaceOf("xy");
    u.xy = ReadGrid<Xy>(*xy, file, place, [&](const nlohmann::json& v, const std::string& at) {
      if (!v.is_array() || v.size() != 2) FailDescription(file, at, "expected [dx, dy]");
      const Xy d{NumberAt(v[0], file, at + "[0]"), NumberAt(v[1], file, at + "[1]")};
      if (std::abs(d.x) > 0.1 || std::abs(d.y) > 0.1) FailDescription(file, at, "out of range (-0.1 to 0.1)");
      return d;
    });
    // Comparing the first rows is enough, because ReadGrid refuses a grid whose rows differ in
    // length or that has no row at all. A luminance grid of 3 rows by 5 columns thus needs 3 by 5
    // offset pairs.
    if (u.xy.size() != u.luminance.size() || u.xy[0].size() != u.luminance[0].size()) {
      FailDescription(file, place, "not the shape of the luminance grid");
    }
  }
  r.Finish();
  return u;
}

// Keys that are absent keep the defaults of DisplayModel. The nested objects get readers of their
// own, each finished before the outer one, so a fault is reported at the deepest place that is
// known.
DisplayModel ReadModel(ObjectReader r) {
  DisplayModel m;
  if (const nlohmann::json* p = r.Get("primaries")) {
    // Primaries come as a set: giving one means giving all three, since a mix of described and
    // default ones is not supported.
    ObjectReader pr(*p, r.file(), r.PlaceOf("primaries"));
    m.red = ReadXy(pr.Require("red"), r.file(), pr.PlaceOf("red"));
    m.green = ReadXy(pr.Require("green"), r.file(), pr.PlaceOf("green"));
    m.blue = ReadXy(pr.Require("blue"), r.file(), pr.PlaceOf("blue"));
    pr.Finish();
    // Can be tested only once all three are read, as it is a property of the set and not of one
    // point.
    if (!Invertible(m)) r.FailAt("primaries", "the primaries do not span a colour space");
  }
  if (const nlohmann::json* w = r.Get("white")) m.white = ReadXy(*w, r.file(), r.PlaceOf("white"));
  m.black = r.Number("black", m.black, 0, 10000);
  m.peak = r.Number("peak", m.peak, 0.01, 100000);
  if (const nlohmann::json* resp = r.Get("response")) {
    ObjectReader rr(*resp, r.file(), r.PlaceOf("response"));
    // The gamma beside the channel names applies to the three channels, and a channel's own object
    // overrides it. With gamma 2.4 and blue given as gamma 2.2, red and green get 2.4 and blue
    // 2.2.
    ChannelResponse common;
    if (rr.Has("gamma")) common.gamma = rr.Number("gamma", 2.2, 0.1, 10);
    static const char* kNames[3] = {"red", "green", "blue"};
    for (int c = 0; c < 3; ++c) {
      m.response[c] = common;
      if (const nlohmann::json* ch = rr.Get(kNames[c])) {
        m.response[c] = ReadChannel(ObjectReader(*ch, r.file(), rr.PlaceOf(kNames[c])), common);
      }
    }
    rr.Finish();
  }
  m.interaction = r.Number("interaction", 0, 0, 1);
  if (const nlohmann::json* n = r.Get("noise")) {
    ObjectReader nr(*n, r.file(), r.PlaceOf("noise"));
    m.noiseSigma = nr.Number("sigma", 0, 0, 0.5);
    // The reader works with signed 64-bit integers, so the seed stops at INT64_MAX although the
    // field is unsigned.
    m.noiseSeed = static_cast<uint64_t>(nr.Integer("seed", 1, 0, INT64_MAX));
    nr.Finish();
  }
  if (const nlohmann::json* d = r.Get("drift")) {
    ObjectReader dr(*d, r.file(), r.PlaceOf("drift"));
    m.driftPerHour = dr.Number("perHour", 0, -1, 1);
    dr.Finish();
  }
  if (const nlohmann::json* u = r.Get("uniformity")) {
    m.uniformity = ReadUniformity(ObjectReader(*u, r.file(), r.PlaceOf("uniformity")));
  }
  r.Finish();
  return m;
}

// Has is asked first so that an absent key leaves its field unset, which ApplyTo takes as "no
// change". Reading with a default alone would turn every missing key into an order to set that
// default.
ControlsChange ReadControlsChange(ObjectReader r) {
  ControlsChange c;
  if (r.Has("brightness")) c.brightness = r.Number("brightness", 100, 0, 100);
  if (r.Has("contrast")) c.contrast = r.Number("contrast", 100, 0, 100);
  if (const nlohmann::json* g = r.Get("gains")) {
    c.gains = ReadTriple(*g, r.file(), r.PlaceOf("gains"), 0, 100);
  }
  if (r.Has("preset")) c.preset = r.String("preset", "");
  r.Finish();
  return c;
}

// An empty preset name passes without being looked up. The display's presets must have been read
// before this is called, or each name would count as unknown.
void CheckPreset(const DisplayDesc& d, const ControlsChange& c, const std::string& file,
                 const std::string& place) {
  if (c.preset && !c.preset->empty() && !d.presets.count(*c.preset)) {
    FailDescription(file, place + ".preset", "no preset named \"" + *c.preset + "\"");
  }
}

// Decodes the text to bytes, two digits at a time; white space may stand anywhere, even between
// the two digits of a byte. Only the length is checked here, not the header or the checksums of
// the blocks.
std::vector<uint8_t> ReadHex(const std::string& text, const std::string& file,
                             const std::string& place) {
  std::vector<uint8_t> out;
  // Holds the first digit of a byte until the second arrives; -1 means that none is waiting, since
  // 0 is a digit like the others. For "4C" it holds 4, then 4 << 4 | 12 gives 76, which is 0x4C.
  int nibble = -1;
  for (char ch : text) {
    if (std::isspace(static_cast<unsigned char>(ch))) continue;
    if (!std::isxdigit(static_cast<unsigned char>(ch))) {
      FailDescription(file, place, "expected hexadecimal digits");
    }
    int v = std::isdigit(static_cast<unsigned char>(ch))
                ? ch - '0'
                : std::tolower(static_cast<unsigned char>(ch)) - 'a' + 10;
    if (nibble < 0) {
      nibble = v;
    } else {
      out.push_back(static_cast<uint8_t>(nibble << 4 | v));
      nibble = -1;
    }
  }
  if (nibble >= 0) FailDescription(file, place, "odd number of hexadecimal digits");
  // The upper limit is 256 blocks, that is 32768 bytes. Text made of white space alone gives no
  // bytes and is refused as well.
  if (out.empty() || out.size() % 128 != 0 || out.size() > 128 * 256) {
    FailDescription(file, place, "an EDID is a whole number of 128-byte blocks");
  }
  return out;
}

// Thirteen characters are what a text descriptor of an EDID can hold.
std::string ReadEdidText(ObjectReader& r, const std::string& key) {
  std::string s = r.String(key, "");
  if (s.size() > 13) r.FailAt(key, "longer than 13 characters");
  for (char ch : s) {
    // Bytes above 0x7F, as in UTF-8 text, are refused whether char is signed or not: they are then
    // either negative and below 0x20, or above 0x7E.
    if (ch < 0x20 || ch > 0x7E) r.FailAt(key, "only printable ASCII characters");
  }
  return s;
}

EdidFields ReadEdidFields(ObjectReader r) {
  EdidFields f;
  f.vendor = r.String("vendor", f.vendor);
  if (f.vendor.size() != 3 || !std::all_of(f.vendor.begin(), f.vendor.end(),
                                           [](char c) { return c >= 'A' && c <= 'Z'; })) {
    r.FailAt("vendor", "expected three letters A to Z");
  }
  f.product = static_cast<uint16_t>(r.Integer("product", 0, 0, 0xFFFF));
  f.serial = static_cast<uint32_t>(r.Integer("serial", 0, 0, 0xFFFFFFFFLL));
  f.name = ReadEdidText(r, "name");
  f.serialText = ReadEdidText(r, "serialText");
  f.week = static_cast<int>(r.Integer("week", 1, 0, 255));
  // An EDID stores the year as one byte counted from 1990, so 1990 + 255 = 2245 is the last one it
  // can express.
  f.year = static_cast<int>(r.Integer("year", 2024, 1990, 2245));
  f.widthCm = r.Number("widthCm", 0, 0, 255);
  f.heightCm = r.Number("heightCm", 0, 0, 255);
  r.Finish();
  return f;
}

// Checks the 8-4-4-4-12 form and changes the letters to upper case in place, so that two spellings
// of one uuid meet as equal in the duplicate check. When it returns false, the string may already
// be partly changed.
bool CanonicalUuid(std::string& s) {
  if (s.size() != 36) return false;
  for (size_t i = 0; i < s.size(); ++i) {
    bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash != (s[i] == '-')) return false;
    if (!dash) {
      if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
      s[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[i])));
    }
  }
  return true;
}

// Reads one display; index is its position in the array and supplies the default connector and
// unit. The order matters in two spots: bounds before workArea, whose insets are checked against
// them, and presets before controls, which may name one. Uniqueness among displays is left to
// ParseDescription.
DisplayDesc ReadDisplay(ObjectReader r, size_t index) {
  DisplayDesc d;
  d.place = r.place();
  d.id = static_cast<uint32_t>(r.RequireInteger("id", 1, 0xFFFFFFFFLL));
  d.uuid = r.String("uuid", "");
  if (!d.uuid.empty() && !CanonicalUuid(d.uuid)) {
    r.FailAt("uuid", "expected the form XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX");
  }
  // Counts from 1, so the first display is "SIM-1" by default. A later display that is given this
  // name explicitly collides with it and is refused by the caller's duplicate check.
  d.connector = r.String("connector", "SIM-" + std::to_string(index + 1));
  if (d.connector.empty()) r.FailAt("connector", "empty");
  d.main = r.Bool("main", false);
  d.builtIn = r.Bool("builtIn", false);
  d.attached = r.Bool("attached", true);
  d.unit = static_cast<uint32_t>(r.Integer("unit", static_cast<int64_t>(index), 0, 0xFFFFFFFFLL));
  d.bounds = ReadRect(r.Object("bounds"), true);
  if (r.Has("workArea")) d.workArea = ReadInsets(r.Object("workArea"), d.bounds);
  d.scale = r.Number("scale", 1.0, 0.25, 8);
  d.depth = static_cast<int>(r.Integer("depth", 24, 1, 64));
  // Read with a wide range so that the test below, and not a general range message, names the two
  // values that are allowed.
  int64_t capacity = r.Integer("capacity", 256, 0, INT64_MAX);
  if (capacity != 256 && capacity != 1024) r.FailAt("capacity", "must be 256 or 1024");
  d.capacity = static_cast<uint32_t>(capacity);
  d.name = r.String("name", "");
  d.widthMm = static_cast<int>(r.Integer("widthMm", 0, 0, 10000));
  d.heightMm = static_cast<int>(r.Integer("heightMm", 0, 0, 10000));
  if (const nlohmann::json* e = r.Get("edid")) {
    // The key takes two forms: a string is the raw block data in hexadecimal, anything else goes
    // to a reader as an object of single fields. Only one of edid and edidFields is set.
    if (e->is_string()) {
      d.edid = ReadHex(e->get<std::string>(), r.file(), r.PlaceOf("edid"));
    } else {
      d.edidFields = ReadEdidFields(ObjectReader(*e, r.file(), r.PlaceOf("edid")));
    }
  }
  if (const nlohmann::json* m = r.Get("model")) {
    d.model = ReadModel(ObjectReader(*m, r.file(), r.PlaceOf("model")));
  }
  if (const nlohmann::json* p = r.Get("presets")) {
    ObjectReader pr(*p, r.file(), r.PlaceOf("presets"));
    // The keys are preset names chosen by the description, so they are taken from the JSON itself.
    // Fetching each through the reader keeps the place for messages and marks the key as known.
    for (auto it = p->begin(); it != p->end(); ++it) {
      ObjectReader one(pr.Require(it.key()), r.file(), pr.PlaceOf(it.key()));
      Preset preset;
      if (const nlohmann::json* w = one.Get("white")) {
        preset.white = ReadXy(*w, r.file(), one.PlaceOf("white"));
      }
      if (const nlohmann::json* g = one.Get("gains")) {
        preset.gains = ReadTriple(*g, r.file(), one.PlaceOf("gains"), 0, 100);
      }
      one.Finish();
      d.presets[it.key()] = preset;
    }
  }
  if (const nlohmann::json* c = r.Get("controls")) {
    ControlsChange change = ReadControlsChange(ObjectReader(*c, r.file(), r.PlaceOf("controls")));
    CheckPreset(d, change, r.file(), r.PlaceOf("controls"));
    // The controls are laid over the defaults only after the preset they may name has been found.
    change.ApplyTo(d.controls);
  }
  r.Finish();
  return d;
}

// Reads the keys that colorimeters of whatever kind share and passes the others on unread. The
// displays in desc must be complete, as the iterator found here serves for the default position
// and its limits.
ColorimeterDesc ReadColorimeter(const nlohmann::json& v, const std::string& file,
                                const std::string& place, const Description& desc) {
  ObjectReader r(v, file, place);
  ColorimeterDesc c;
  c.place = place;
  c.kind = r.RequireString("kind");
  if (c.kind.empty()) r.FailAt("kind", "empty");
  c.serial = r.String("serial", "");
  c.display = static_cast<uint32_t>(r.RequireInteger("display", 1, 0xFFFFFFFFLL));
  auto it = std::find_if(desc.displays.begin(), desc.displays.end(),
                         [&](const DisplayDesc& d) { return d.id == c.display; });
  if (it == desc.displays.end()) {
    r.FailAt("display", "no display with id " + std::to_string(c.display));
  }
  // The sensor sits at the middle of the display unless told otherwise. The range 0 to width shows
  // that the position counts from the display's own corner, not from the origin of the desktop: a
  // display at x = 1920 with a width of 1000 has its middle at 500.
  c.x = it->bounds.width / 2;
  c.y = it->bounds.height / 2;
  if (const nlohmann::json* p = r.Get("position")) {
    ObjectReader pr(*p, file, r.PlaceOf("position"));
    c.x = pr.Number("x", c.x, 0, it->bounds.width);
    c.y = pr.Number("y", c.y, 0, it->bounds.height);
    pr.Finish();
  }
  // Keys outside this set are collected rather than refused, because only the factory of the kind
  // can tell which of them it knows. A new common key must be added here too, or it would also
  // turn up among the specific ones.
  static const std::set<std::string> kCommon = {"kind", "serial", "display", "position"};
  for (auto e = v.begin(); e != v.end(); ++e) {
    if (!kCommon.count(e.key())) c.specific[e.key()] = e.value();
  }
  return c;
}

// Makes a path from the description relative to the description's folder; an absolute path, or an
// empty folder, leaves the base out. It works on the text alone and needs no existing file:
// "logs/../usb.txt" in "/tmp/sim" becomes "/tmp/sim/usb.txt".
std::string Resolve(const std::string& folder, const std::string& path) {
  std::filesystem::path p(path);
  if (p.is_relative() && !folder.empty()) p = std::filesystem::path(folder) / p;
  return p.lexically_normal().string();
}

}  // namespace

Description ParseDescription(const std::string& text, const std::string& name,
                             const std::string& folder) {
  // No description nests more than a few levels; a text nesting deeper is
  // refused by a first reading that builds nothing, before the document is
  // built. (The parser's own depth callback costs a look at every earlier
  // member each time an object in an array closes.)
  constexpr int kMaxNesting = 64;
  // A container, value or name inside more than kMaxNesting open containers
  // is too deep.
  struct NestingReader : nlohmann::json_sax<nlohmann::json> {
    int open = 0;
    bool tooDeep = false;
    // Stores the verdict and returns its opposite, as a handler that returns false ends the
    // reading. Nothing is called after that which could set tooDeep back to false.
    bool Within() { return !(tooDeep = open > kMaxNesting); }
    // The check comes before the count, so a container is judged by those around it. The 65th
    // nested one still opens, with 64 around it, but the first name or value inside it finds 65
    // open and stops the reading.
    bool Start() { return Within() && (++open, true); }
    bool End() { return --open, true; }
    bool null() override { return Within(); }
    bool boolean(bool) override { return Within(); }
    bool number_integer(number_integer_t) override { return Within(); }
    bool number_unsigned(number_unsigned_t) override { return Within(); }
    bool number_float(number_float_t, const string_t&) override { return Within(); }
    bool string(string_t&) override { return Within(); }
    bool binary(binary_t&) override { return Within(); }
    bool key(string_t&) override { return Within(); }
    bool start_object(std::size_t) override { return Start(); }
    bool start_array(std::size_t) override { return Start(); }
    bool end_object() override { return End(); }
    bool end_array() override { return End(); }
    // The document's own parse below names the fault.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }
  };
  NestingReader nesting;
  // The result is not looked at: false can mean too deep or not valid JSON, and tooDeep tells the
  // first from the second.
  nlohmann::json::sax_parse(text, &nesting);
  if (nesting.tooDeep) {
    FailDescription(name, "top level", "nests deeper than " + std::to_string(kMaxNesting) + " levels");
  }
  nlohmann::json root;
  try {
    root = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    FailDescription(name, "byte " + std::to_string(e.byte), "not valid JSON");
  } catch (const nlohmann::json::exception&) {
    // The parser's other refusal: a number too large for any numeric type.
    FailDescription(name, "top level", "not valid JSON (a number is out of range)");
  }
  Description desc;
  desc.file = name;
  ObjectReader top(root, name, "");

  const nlohmann::json* displays = top.Get("displays");
  if (!displays || !displays->is_array() || displays->empty()) {
    top.FailAt("displays", "missing display: at least one display is needed");
  }
  std::set<uint32_t> ids;
  std::set<std::string> uuids, connectors;
  int mains = 0;
  for (size_t i = 0; i < displays->size(); ++i) {
    std::string place = Indexed("displays", i);
    DisplayDesc d = ReadDisplay(ObjectReader((*displays)[i], name, place), i);
    // insert reports in its second member whether the value was new, so one call both tests and
    // records it.
    if (!ids.insert(d.id).second) {
      FailDescription(name, place + ".id", "duplicate id " + std::to_string(d.id));
    }
    // The uuid is optional, so displays without one must not count as duplicates of each other.
    if (!d.uuid.empty() && !uuids.insert(d.uuid).second) {
      FailDescription(name, place + ".uuid", "duplicate uuid " + d.uuid);
    }
    if (!connectors.insert(d.connector).second) {
      FailDescription(name, place + ".connector", "duplicate connector " + d.connector);
    }
    if (d.main) ++mains;
    if (mains > 1) FailDescription(name, place + ".main", "more than one main display");
    desc.displays.push_back(std::move(d));
  }
  // Exactly one display is main afterwards: more than one was refused above, and with none marked
  // the first in the file takes the part. The array is known not to be empty.
  if (mains == 0) desc.displays.front().main = true;

  if (const nlohmann::json* cs = top.Get("colorimeters")) {
    if (!cs->is_array()) top.FailAt("colorimeters", "expected an array");
    for (size_t i = 0; i < cs->size(); ++i) {
      desc.colorimeters.push_back(ReadColorimeter((*cs)[i], name, Indexed("colorimeters", i), desc));
    }
  }

  if (const nlohmann::json* room = top.Get("room")) {
    ObjectReader r(*room, name, "room");
    desc.room.lux = r.Number("lux", desc.room.lux, 0, 200000);
    if (r.Has("schedule")) {
      const nlohmann::json& s = ArrayAt(r, "schedule");
      for (size_t i = 0; i < s.size(); ++i) {
        ObjectReader pr(s[i], name, Indexed("room.schedule", i));
        LuxPoint p{pr.Number("at", 0, 0, 1e9), pr.Number("lux", 0, 0, 200000)};
        pr.Finish();
        // Equal times are allowed, which describes a jump. The schedule is not sorted as the
        // events are, so it has to be in order in the file.
        if (!desc.room.schedule.empty() && p.at < desc.room.schedule.back().at) {
          pr.FailAt("at", "times must not decrease");
        }
        desc.room.schedule.push_back(p);
      }
    }
    r.Finish();
  }

  if (const nlohmann::json* events = top.Get("events")) {
    if (!events->is_array()) top.FailAt("events", "expected an array");
    for (size_t i = 0; i < events->size(); ++i) {
      std::string place = Indexed("events", i);
      ObjectReader r((*events)[i], name, place);
      Event ev;
      // Recorded before the sorting below, so the place still points to the entry's position in
      // the file.
      ev.place = place;
      ev.at = r.Number("at", 0, 0, 1e9);
      ev.display = static_cast<uint32_t>(r.RequireInteger("display", 1, 0xFFFFFFFFLL));
      auto d = std::find_if(desc.displays.begin(), desc.displays.end(),
                            [&](const DisplayDesc& x) { return x.id == ev.display; });
      if (d == desc.displays.end()) {
        r.FailAt("display", "no display with id " + std::to_string(ev.display));
      }
      std::string action = r.RequireString("action");
      if (action == "attach") {
        ev.action = Event::Action::kAttach;
      } else if (action == "remove") {
        ev.action = Event::Action::kRemove;
      } else if (action == "resize") {
        ev.action = Event::Action::kResize;
        ev.bounds = ReadRect(r.Object("bounds"), true);
      } else if (action == "controls") {
        ev.action = Event::Action::kControls;
        ev.controls = ReadControlsChange(r.Object("controls"));
        // Checked against the display this event names, since each display has presets of its own.
        CheckPreset(*d, ev.controls, name, place + ".controls");
      } else {
        r.FailAt("action", "expected attach, remove, resize or controls");
      }
      r.Finish();
      desc.events.push_back(ev);
    }
    // Events may stand in any order in the file. The stable sort keeps those of the same time in
    // file order, so a remove and an attach both at 10 happen as written.
    std::stable_sort(desc.events.begin(), desc.events.end(),
                     [](const Event& a, const Event& b) { return a.at < b.at; });
  }

  if (const nlohmann::json* dialogs = top.Get("dialogs")) {
    ObjectReader r(*dialogs, name, "dialogs");
    if (r.Has("answers")) {
      const nlohmann::json& a = ArrayAt(r, "answers");
      for (size_t i = 0; i < a.size(); ++i) {
        ObjectReader ar(a[i], name, Indexed("dialogs.answers", i));
        DialogAnswer answer{ar.RequireString("contains"), ar.RequireString("answer")};
        ar.Finish();
        desc.dialogs.answers.push_back(answer);
      }
    }
    desc.dialogs.fallback = r.String("default", "");
    std::string transcript = r.String("transcript", "");
    // An empty or absent name leaves the transcript unset; passing it to Resolve would yield the
    // folder itself.
    if (!transcript.empty()) desc.dialogs.transcript = Resolve(folder, transcript);
    r.Finish();
  }

  if (const nlohmann::json* u = top.Get("usb")) {
    ObjectReader r(*u, name, "usb");
    std::string trace = r.String("trace", "");
    if (!trace.empty()) desc.usbTrace = Resolve(folder, trace);
    r.Finish();
  }

  if (const nlohmann::json* hosts = top.Get("hosts")) {
    if (!hosts->is_object()) top.FailAt("hosts", "expected an object");
    for (const auto& [host, answer] : hosts->items()) {
      // Serves only as room for the result of inet_pton, which is not used. It is large enough for
      // both families, as an IPv6 address takes 16 bytes and an IPv4 address 4.
      in6_addr address;
      // An answer that is not a string becomes an empty text, which inet_pton accepts for neither
      // family, so it gets the same message as a bad address.
      const std::string text = answer.is_string() ? answer.get<std::string>() : "";
      if (text != kHeldLookup && inet_pton(AF_INET, text.c_str(), &address) != 1 &&
          inet_pton(AF_INET6, text.c_str(), &address) != 1)
        top.FailAt("hosts." + host, "expected an address or \"held\"");
      std::string name = host;
      // Host names do not depend on case, so they are stored in lower case, and a lookup has to
      // use that form. Names that differ only in case end up as one entry, holding the answer read
      // last.
      for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      desc.hosts[name] = text;
    }
  }

  std::string settings = top.String("settings", "");
  if (!settings.empty()) desc.settings = Resolve(folder, settings);

  // Comes last, after every top-level key has been asked for; a new key must be read above this
  // line.
  top.Finish();
  return desc;
}

Description LoadDescriptionFile(const std::string& path) {
  std::error_code ec;
  std::filesystem::path abs = std::filesystem::absolute(path, ec);
  // The absolute name appears in messages and gives the folder for relative paths, so both stay
  // right whatever the working directory is later. If it cannot be found, the path is used as
  // given.
  std::string name = ec ? path : abs.lexically_normal().string();
  // Read as the programs read the files they are handed: a FIFO or a
  // folder in its place is refused at once, and so is a file no
  // description comes near in length.
  constexpr size_t kMaxDescriptionBytes = size_t{16} << 20;
  const std::optional<std::string> text = regularfile::ReadWhole(name, kMaxDescriptionBytes);
  if (!text) {
    // Saved at once, because building the strings for the message may change errno.
    const int error = errno;
    FailDescription(name, "", error == EFBIG    ? "is too large"
                              : error == EISDIR ? "is a folder, not a description file"
                              : error == EINVAL ? "is no regular file (a FIFO, a device or a socket)"
                                                : "cannot be read");
  }
  return ParseDescription(*text, name, std::filesystem::path(name).parent_path().string());
}

}  // namespace sim
