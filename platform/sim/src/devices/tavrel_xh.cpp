// The virtual X and H colorimeters. Both answer the bulk request/reply
// protocol of the real devices on endpoints 0x01/0x81 after the vendor start
// request, keep their configuration, trim-and-dark records and calibration
// matrices as described, and measure what the virtual display shows under
// them.
//
// Counts: channel j of a reading with integration time T and gain index G is
//   dark_j(G) + (response_j . XYZ) * (T / 100) * (gainFactor[G] / 8)
// rounded and clipped to the saturation level, with XYZ the light at the
// sensor's place (sim::MeasureAt) and gainFactor 8, 16, 32, 64. The default
// matrices invert the response for their own T and G, so a reading through
// them gives the display's XYZ back. One integration-time unit costs 1 ms of
// sim time.
#include <array>
#include <bit>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "../internal.h"
#include "devices.h"
#include "sim/sim.h"
#include "sim/usb_device.h"

namespace sim {
namespace {

// The model decides the channel count, the number of display types, the accepted commands and the
// layout of the replies.
enum class Model { kX, kH };

constexpr uint16_t kVendor = 0x085C;
constexpr uint16_t kProductX = 0x0A00;
constexpr uint16_t kProductH = 0x0A0A;
constexpr uint16_t kProductHAlternate = 0x0A0B;
constexpr uint8_t kOut = 0x01, kIn = 0x81;
// MeasureXYZ compares for equality, so a higher firmware number is refused as well.
constexpr uint16_t kXYZFirmware = 0x0908;
constexpr int kGainFactor[4] = {8, 16, 32, 64};
constexpr double kReferenceTime = 100;
constexpr double kSecondsPerUnit = 0.001;

using Row = std::array<double, 3>;

// Default channel responses, counts per cd/m² of X, Y and Z at T = 100, G = 0.
const Row kResponse[6] = {{90, 10, 0}, {10, 95, 5}, {0, 5, 80}, {50, 50, 0}, {0, 50, 50}, {30, 40, 30}};

// One record per gain index. The X model sends the first four entries of trim and dark and leaves
// trim2 out.
struct TrimRecord {
  uint16_t integrationTime = 100;  // H only
  uint8_t gain = 0;                // H only: the record's own gain byte
  std::array<uint8_t, 6> trim{}, trim2{}, dark{};
};

// Calibration for one display type. gain and integrationTime are the settings the weights are
// meant for, so changing either without new weights makes a converted reading wrong. scaleOffset
// is passed to the host as it stands; Measure does not apply it.
struct MatrixRecord {
  uint8_t gain = 1;
  uint16_t integrationTime = 100;
  std::array<std::array<double, 3>, 6> weights{};  // H: per channel; X: rows 0-2 are the X, Y, Z rows
  std::array<double, 6> scaleOffset{1, 0, 1, 0, 1, 0};
};

// Everything the device knows, filled by ReadConfig and not changed by any command. The array
// sizes suit the H model; channels() and displayTypes() say how much of them the X model uses.
struct Config {
  Model model = Model::kH;
  uint16_t productId = kProductH;
  std::string hardwareVersion, serial;
  uint16_t firmware = 0x0100;
  bool xyzCommand = false;
  uint16_t displayTypeMask = 0;
  uint8_t displayTypeCount = 0;
  std::vector<Row> response;
  std::array<TrimRecord, 4> trim;
  std::vector<MatrixRecord> matrices;
  uint16_t saturation = 65535;
  int ambient = -1;  // -1: from the room light
  uint32_t display = 0;
  double x = 0, y = 0;
  std::string place;  // the description's place, where a moved colorimeter is found

  size_t channels() const { return model == Model::kH ? 6 : 4; }
  size_t displayTypes() const { return model == Model::kH ? 7 : 4; }
};

// --- small linear algebra for the default matrices ------------------------------------

using Mat3 = std::array<Row, 3>;

// Inverts by cofactors. The indices step cyclically, modulo 3, which supplies the alternating
// signs without a separate factor; r1 and r2 come from the column c because the cofactor matrix is
// transposed. On failure *out is left as it was.
bool Invert(const Mat3& m, Mat3* out) {
  const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                     m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                     m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
  // Written as a negated comparison so that a NaN determinant is rejected too.
  if (!(std::fabs(det) > 1e-12)) return false;
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      const int r1 = (c + 1) % 3, r2 = (c + 2) % 3, c1 = (r + 1) % 3, c2 = (r + 2) % 3;
      (*out)[r][c] = (m[r1][c1] * m[r2][c2] - m[r1][c2] * m[r2][c1]) / det;
    }
  }
  return true;
}

// The matrix that takes channel values of `rows` back to XYZ by least squares
// (rows x 3 response -> 3 x rows), or false when the rows do not span XYZ.
bool LeastSquares(const std::vector<Row>& rows, std::vector<Row>* out) {
  // Sums the products of the rows into the 3 x 3 matrix of the normal equations. Its inverse times
  // each row gives that channel's three weights. With three independent rows this is the plain
  // inverse; with more, the channels share the work, and counts that follow the response exactly
  // still return the exact XYZ.
  Mat3 normal{};
  for (const Row& r : rows) {
    for (int a = 0; a < 3; ++a)
      for (int b = 0; b < 3; ++b) normal[a][b] += r[a] * r[b];
  }
  Mat3 inverse;
  if (!Invert(normal, &inverse)) return false;
  out->assign(rows.size(), Row{});
  for (size_t j = 0; j < rows.size(); ++j) {
    for (int k = 0; k < 3; ++k) {
      double s = 0;
      for (int a = 0; a < 3; ++a) s += inverse[k][a] * rows[j][a];
      (*out)[j][k] = s;  // channel j's weight for axis k
    }
  }
  return true;
}

// Factor from the reference response to the counts at these settings: T = 100, G = 0 gives 1, and
// T = 200, G = 1 gives 2 x 2 = 4. Measure multiplies by it and DefaultWeights divides by it, so
// both must use this one function. The mask keeps the index inside the table.
double Sensitivity(uint16_t integrationTime, uint8_t gain) {
  return integrationTime / kReferenceTime * (kGainFactor[gain & 3] / 8.0);
}

// Fills the weights of a matrix that was not described: the inverse of the
// response for its own integration time and gain. Display type 5 of the H
// model measures with channels 0-2 alone (the driver puts fixed terms in
// place of channels 3-5).
void DefaultWeights(const Config& c, size_t displayType, MatrixRecord* m, const ObjectReader& r) {
  // The X matrix is 3 x 3, so its fourth channel gets no weight. The H model uses all six channels
  // except for display type 5.
  std::vector<Row> rows(c.response.begin(), c.response.begin() + 3);
  if (c.model == Model::kH && displayType != 5) rows = c.response;
  std::vector<Row> w;
  if (!LeastSquares(rows, &w)) r.FailAt("response", "the channels do not span X, Y and Z");
  // The record's gain and time have to be set before this call. At T = 100 and G = 1 counts are
  // twice the reference, so the weights come out half as large.
  const double s = Sensitivity(m->integrationTime, m->gain);
  // Clearing first leaves zero weights for the channels that take no part, such as 3-5 of display
  // type 5.
  m->weights = {};
  for (size_t j = 0; j < w.size(); ++j) {
    for (int k = 0; k < 3; ++k) {
      if (c.model == Model::kH) {
        m->weights[j][k] = w[j][k] / s;
      } else {
        m->weights[k][j] = w[j][k] / s;  // row k of the X model's matrix
      }
    }
  }
}

// --- reading the description -----------------------------------------------------------

const nlohmann::json& ArrayAt(ObjectReader& r, const nlohmann::json& v, const std::string& place, size_t n) {
  // The place names the element in the description, for example an index inside a list, so the
  // error points at the exact value.
  if (!v.is_array()) FailDescription(r.file(), place, "expected an array");
  if (v.size() != n) FailDescription(r.file(), place, "expected " + std::to_string(n) + " values");
  return v;
}

// Overwrites the first n entries of *out, which may be fewer than N: the X model gives 4 of 6. A
// missing key keeps the defaults already there, but a list of any other length is an error.
template <size_t N>
void Bytes(ObjectReader& r, const std::string& key, size_t n, std::array<uint8_t, N>* out) {
  const nlohmann::json* v = r.Get(key);
  if (!v) return;
  ArrayAt(r, *v, r.PlaceOf(key), n);
  for (size_t i = 0; i < n; ++i) {
    const std::string place = r.PlaceOf(key) + "[" + std::to_string(i) + "]";
    const auto& e = (*v)[i];
    if (!e.is_number_integer() && !e.is_number_unsigned()) FailDescription(r.file(), place, "expected an integer");
    const int64_t b = e.get<int64_t>();
    if (b < 0 || b > 255) FailDescription(r.file(), place, "out of range (0 to 255)");
    (*out)[i] = static_cast<uint8_t>(b);
  }
}

std::vector<double> Numbers(ObjectReader& r, const nlohmann::json& v, const std::string& place, size_t n) {
  ArrayAt(r, v, place, n);
  std::vector<double> out;
  for (size_t i = 0; i < n; ++i) out.push_back(NumberAt(v[i], r.file(), place + "[" + std::to_string(i) + "]"));
  return out;
}

// Reads n rows of three numbers; used for the response as well as for weights and matrices.
std::vector<Row> Rows(ObjectReader& r, const nlohmann::json& v, const std::string& place, size_t n) {
  ArrayAt(r, v, place, n);
  std::vector<Row> rows;
  for (size_t j = 0; j < n; ++j) {
    std::vector<double> row = Numbers(r, v[j], place + "[" + std::to_string(j) + "]", 3);
    rows.push_back({row[0], row[1], row[2]});
  }
  return rows;
}

uint8_t GainIndex(ObjectReader& r, const std::string& key, int64_t fallback) {
  return static_cast<uint8_t>(r.Integer(key, fallback, 0, 3));
}

// The order of the steps matters: the response is read before the matrices, because a matrix left
// out is computed from it. Whatever the description omits gets a default that is consistent with
// the rest.
Config ReadConfig(Model model, const ColorimeterDesc& d, ObjectReader& r) {
  Config c;
  c.model = model;
  c.display = d.display;
  c.x = d.x;
  c.y = d.y;
  c.place = d.place;
  c.serial = d.serial;
  const bool h = model == Model::kH;
  c.productId = h ? kProductH : kProductX;
  if (h) {
    // The two H product ids are neighbours, so the range admits exactly these two.
    int64_t id = r.Integer("productId", kProductH, kProductH, kProductHAlternate);
    c.productId = static_cast<uint16_t>(id);
  }
  c.hardwareVersion = r.String("hardwareVersion", h ? "H100" : "X100");
  c.firmware = static_cast<uint16_t>(r.Integer("firmware", 0x0100, 0, 65535));
  c.xyzCommand = r.Bool("xyzCommand", false);
  // The defaults set one bit per display type, seven or four. Mask and count are just reported by
  // DeviceConfig; they do not limit which matrices are served.
  c.displayTypeMask = static_cast<uint16_t>(r.Integer("displayTypeMask", h ? 0x7F : 0x0F, 0, 65535));
  c.displayTypeCount = static_cast<uint8_t>(r.Integer("displayTypeCount", h ? 7 : 4, 0, 255));
  c.saturation = static_cast<uint16_t>(r.Integer("saturation", 65535, 1, 65535));
  c.ambient = static_cast<int>(r.Integer("ambient", -1, -1, 65535));

  // The X model takes the first four default rows. A described response replaces all rows at once,
  // so it must list every channel.
  c.response.assign(kResponse, kResponse + c.channels());
  if (const nlohmann::json* v = r.Get("response")) c.response = Rows(r, *v, r.PlaceOf("response"), c.channels());

  const uint8_t kDefaultDark[6] = {12, 14, 10, 16, 11, 13};
  for (int g = 0; g < 4; ++g) {
    TrimRecord& t = c.trim[g];
    t.gain = static_cast<uint8_t>(g);
    for (size_t j = 0; j < 6; ++j) {
      t.trim[j] = static_cast<uint8_t>(128 + 8 * j);
      t.trim2[j] = static_cast<uint8_t>(64 + 4 * j);
      // Integer arithmetic, growing with the gain: channel 0 has 12 x 1 / 2 + 1 = 7 at gain 0 and
      // 12 x 4 / 2 + 1 = 25 at gain 3. The largest default is 33, well within a byte.
      t.dark[j] = static_cast<uint8_t>(kDefaultDark[j] * (g + 1) / 2 + 1);
    }
  }
  // Records are matched by position, and those not listed keep their defaults.
  if (const nlohmann::json* v = r.Get("trim")) {
    if (!v->is_array() || v->size() > 4) r.FailAt("trim", "expected an array of at most 4 records");
    for (size_t g = 0; g < v->size(); ++g) {
      ObjectReader tr((*v)[g], r.file(), r.PlaceOf("trim") + "[" + std::to_string(g) + "]");
      TrimRecord& t = c.trim[g];
      if (h) {
        t.integrationTime = static_cast<uint16_t>(tr.Integer("integrationTime", t.integrationTime, 0, 65535));
        // This byte is sent as described and may differ from the record's index; lookups go by the
        // index.
        t.gain = static_cast<uint8_t>(tr.Integer("gain", t.gain, 0, 255));
        Bytes(tr, "trim2", 6, &t.trim2);
      }
      Bytes(tr, "trim", c.channels(), &t.trim);
      Bytes(tr, "dark", c.channels(), &t.dark);
      tr.Finish();
    }
  }

  c.matrices.assign(c.displayTypes(), MatrixRecord{});
  const nlohmann::json* ms = r.Get("matrices");
  if (ms && (!ms->is_array() || ms->size() > c.displayTypes())) {
    r.FailAt("matrices", "expected an array of at most " + std::to_string(c.displayTypes()) + " matrices");
  }
  for (size_t t = 0; t < c.displayTypes(); ++t) {
    MatrixRecord& m = c.matrices[t];
    // A list shorter than the number of display types is completed with computed matrices.
    if (!ms || t >= ms->size()) {
      DefaultWeights(c, t, &m, r);
      continue;
    }
    ObjectReader mr((*ms)[t], r.file(), r.PlaceOf("matrices") + "[" + std::to_string(t) + "]");
    m.gain = GainIndex(mr, "gain", m.gain);
    // The lower limit of 1 matters: a time of 0 would make the sensitivity zero, and
    // DefaultWeights divides by it.
    m.integrationTime = static_cast<uint16_t>(mr.Integer("integrationTime", m.integrationTime, 1, 65535));
    const char* key = h ? "weights" : "matrix";
    if (const nlohmann::json* w = mr.Get(key)) {
      std::vector<Row> rows = Rows(mr, *w, mr.PlaceOf(key), h ? 6 : 3);
      for (size_t j = 0; j < rows.size(); ++j) m.weights[j] = rows[j];
    } else {
      // By now the gain and time of this record are known, so a description may give these alone
      // and still get matching weights.
      DefaultWeights(c, t, &m, r);
    }
    if (h) {
      if (const nlohmann::json* so = mr.Get("scaleOffset")) {
        std::vector<double> v = Numbers(mr, *so, mr.PlaceOf("scaleOffset"), 6);
        std::copy(v.begin(), v.end(), m.scaleOffset.begin());
      }
    }
    mr.Finish();
  }
  return c;
}

// --- the device --------------------------------------------------------------------------

void PutSingle(std::vector<uint8_t>& out, double value) {
  // Single floats go out little-endian, unlike the 16-bit fields: 1.0 becomes 00 00 80 3F, whereas
  // Put16 sends 300 as 01 2C.
  const uint32_t bits = std::bit_cast<uint32_t>(static_cast<float>(value));
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(bits >> (8 * i)));
}

void Put16(std::vector<uint8_t>& out, uint32_t value) {
  out.push_back(static_cast<uint8_t>(value >> 8));
  out.push_back(static_cast<uint8_t>(value));
}

// Writes exactly width bytes, cutting longer text and filling shorter text with zeros, so the
// fields after it keep their offsets.
void PutText(std::vector<uint8_t>& out, const std::string& text, size_t width) {
  for (size_t i = 0; i < width; ++i) out.push_back(i < text.size() ? static_cast<uint8_t>(text[i]) : 0);
}

// Appends the 8-bit sum of the record.
void Seal(std::vector<uint8_t>& record) {
  // The sum wraps at 256: bytes 1, 200 and 100 add up to 301 and append 45. Sealing must be the
  // last step, since bytes added later are not covered.
  uint8_t sum = 0;
  for (uint8_t b : record) sum = static_cast<uint8_t>(sum + b);
  record.push_back(sum);
}

usb::DeviceDescriptor Descriptor(uint16_t productId) {
  usb::DeviceDescriptor d;
  d.vendorId = kVendor;
  d.productId = productId;
  usb::InterfaceDescriptor itf;
  itf.interfaceClass = 0xFF;
  itf.endpoints = {{kOut, usb::kTransferTypeBulk, 64, 0}, {kIn, usb::kTransferTypeBulk, 64, 0}};
  usb::ConfigurationDescriptor config;
  config.interfaces.push_back(itf);
  d.configurations.push_back(config);
  return d;
}

// Answers one bulk request with one queued reply: OnBulkOut checks the frame, Handle runs the
// command, and Answer adds the header. The start request leaves no state behind, so commands are
// answered without it too.
class TavrelDevice : public UsbDevice {
 public:
  // The base class is initialised first, so productId is read before config is moved into c_.
  explicit TavrelDevice(Config config) : UsbDevice(Descriptor(config.productId)), c_(std::move(config)) {}

  int OnControl(const usb::SetupPacket& s, std::vector<uint8_t>&) override {
    // 0x41 is a host-to-device vendor request addressed to an interface, here interface 0, with no
    // data stage.
    if (s.requestType == 0x41 && s.request == 2 && s.value == 2 && s.index == 0 && s.length == 0) {
      return usb::kUsbSuccess;
    }
    return usb::kUsbErrorPipe;
  }

  int OnBulkOut(uint8_t, const std::vector<uint8_t>& data) override {
    // The two tag bytes are echoed in the reply; a request too short to hold them gets zeros.
    uint8_t tag[2] = {0, 0};
    if (data.size() >= 3) {
      tag[0] = data[1];
      tag[1] = data[2];
    }
    // A frame is the command, two tag bytes, a big-endian payload length and the payload. One
    // payload byte makes six bytes with 00 01 at offsets 3-4. A wrong length is answered with
    // status 1, while the transfer itself succeeds.
    if (data.size() < 5 || static_cast<size_t>(data[3] << 8 | data[4]) != data.size() - 5) {
      Answer(tag, 1, {});
      return usb::kUsbSuccess;
    }
    std::vector<uint8_t> payload(data.begin() + 5, data.end());
    std::vector<uint8_t> reply;
    double delay = 0;
    const uint8_t status = Handle(data[0], payload, &reply, &delay) ? 0 : 1;
    // A refusal carries no payload, even if a command had already written part of one.
    if (status != 0) reply.clear();
    Answer(tag, status, reply, delay);
    return usb::kUsbSuccess;
  }

 private:
  bool IsH() const { return c_.model == Model::kH; }

  void Answer(const uint8_t tag[2], uint8_t status, const std::vector<uint8_t>& payload, double delay = 0) {
    // Reply header: the tag, the status and the big-endian payload size. A raw H reading has 12
    // payload bytes and so 17 in all.
    std::vector<uint8_t> reply{tag[0], tag[1], status};
    Put16(reply, static_cast<uint32_t>(payload.size()));
    reply.insert(reply.end(), payload.begin(), payload.end());
    QueueIn(kIn, std::move(reply), delay);
  }

  // One command; false for a request the device refuses.
  bool Handle(uint8_t command, const std::vector<uint8_t>& p, std::vector<uint8_t>* out, double* delay) {
    // The && chains check the model and the length before p[0] is touched, so the handlers can
    // index the payload freely. RecordMode stands before the matrix or XYZ call, which means that
    // a display type refused afterwards is in the trace as well.
    switch (command) {
      case 0xC2:
        if (!p.empty()) return false;
        DeviceConfig(out);
        return true;
      case 0xD9:
        if (IsH() || !p.empty()) return false;
        PutText(*out, c_.hardwareVersion, 4);
        out->resize(23, 0);
        return true;
      case 0xC3: return !IsH() && p.size() == 1 && TrimX(p[0], out);
      case 0xCB: return !IsH() && p.size() == 1 && RecordMode(p[0]) && MatrixX(p[0], out);
      case 0xD2: return !IsH() && p.size() == 7 && Measure(p, out, delay);
      case 0xF7: return IsH() && p.size() == 1 && TrimH(p[0], out);
      case 0xF6: return IsH() && p.size() == 1 && RecordMode(p[0]) && MatrixH(p[0], out);
      case 0xF2: return IsH() && p.size() == 15 && Measure(p, out, delay);
      case 0xFA: return IsH() && p.size() == 1 && RecordMode(p[0]) && MeasureXYZ(p[0], out, delay);
      case 0xD4: return p.size() == 2 && p[0] == 0x65 && p[1] == 0x10 && Ambient(out);
      default: return false;
    }
  }

  // The display type (mode) a reading is taken in arrives with the request
  // of its matrix, or of the device's own XYZ reading: the transcript keeps
  // it, so that a run shows which mode each reading was asked in.
  bool RecordMode(uint8_t type) const {
    AppendUsbTrace("colorimeter " + c_.serial + " mode " + std::to_string(type));
    return true;
  }

  void DeviceConfig(std::vector<uint8_t>* out) const {
    // Offsets follow from the size of *out, which must be empty on entry. Text fills bytes 0-11,
    // firmware is at 17, the XYZ flag at 19, the mask at 20, the display type count at 35 and the
    // sum at 36.
    PutText(*out, c_.hardwareVersion, 4);
    PutText(*out, c_.serial, 8);
    out->resize(17, 0);
    Put16(*out, c_.firmware);
    out->push_back(c_.xyzCommand ? 1 : 0);
    Put16(*out, c_.displayTypeMask);
    out->resize(35, 0);
    out->push_back(c_.displayTypeCount);
    Seal(*out);
  }

  // Ten bytes: the gain asked for, four trims, four dark values and the sum.
  bool TrimX(uint8_t gain, std::vector<uint8_t>* out) const {
    if (gain > 3) return false;
    const TrimRecord& t = c_.trim[gain];
    out->push_back(gain);
    out->insert(out->end(), t.trim.begin(), t.trim.begin() + 4);
    out->insert(out->end(), t.dark.begin(), t.dark.begin() + 4);
    Seal(*out);
    return true;
  }

  // 22 bytes, starting with the record's time and its own gain byte in place of the gain asked
  // for.
  bool TrimH(uint8_t gain, std::vector<uint8_t>* out) const {
    if (gain > 3) return false;
    const TrimRecord& t = c_.trim[gain];
    Put16(*out, t.integrationTime);
    out->push_back(t.gain);
    out->insert(out->end(), t.trim.begin(), t.trim.end());
    out->insert(out->end(), t.trim2.begin(), t.trim2.end());
    out->insert(out->end(), t.dark.begin(), t.dark.end());
    Seal(*out);
    return true;
  }

  bool MatrixX(uint8_t type, std::vector<uint8_t>* out) const {
    if (type >= c_.matrices.size()) return false;
    const MatrixRecord& m = c_.matrices[type];
    out->push_back(type);
    out->push_back(m.gain);
    Put16(*out, m.integrationTime);
    // Sent row by row, X, Y, then Z, with the three channel weights inside a row. The record is 42
    // bytes with its sum.
    for (int k = 0; k < 3; ++k)
      for (int j = 0; j < 3; ++j) PutSingle(*out, m.weights[k][j]);
    out->push_back(0);
    Seal(*out);
    return true;
  }

  bool MatrixH(uint8_t type, std::vector<uint8_t>* out) const {
    if (type >= c_.matrices.size()) return false;
    const MatrixRecord& m = c_.matrices[type];
    out->push_back(type);
    out->push_back(m.gain);
    Put16(*out, m.integrationTime);
    // Zeros fill bytes 4-9 so that the weights start at 10. They run channel by channel, three
    // axes each, for 72 bytes; the six scale and offset values follow at 82, and the sealed record
    // has 108 bytes.
    out->resize(10, 0);
    for (const auto& w : m.weights)
      for (double v : w) PutSingle(*out, v);
    for (double v : m.scaleOffset) PutSingle(*out, v);
    out->push_back(0);
    Seal(*out);
    return true;
  }

  // A raw reading: bytes 0-1 the integration time, byte 2 the gain index.
  bool Measure(const std::vector<uint8_t>& p, std::vector<uint8_t>* out, double* delay) const {
    // Handle has checked the length, so these three bytes exist; the rest of the payload is not
    // used.
    const uint16_t time = static_cast<uint16_t>(p[0] << 8 | p[1]);
    const uint8_t gain = p[2];
    if (gain > 3) return false;
    const Xyz xyz = internal::MeasureForColorimeter(c_.place, c_.display, c_.x, c_.y);
    const double s = Sensitivity(time, gain);
    for (size_t j = 0; j < c_.channels(); ++j) {
      const Row& r = c_.response[j];
      const double light = r[0] * xyz.X + r[1] * xyz.Y + r[2] * xyz.Z;
      // The dark count is not scaled with time. With the default response and XYZ of 95, 100, 109,
      // channel 0 sees 90 x 95 + 10 x 100 = 9550; at T = 100 and G = 1 that doubles to 19100, and
      // dark 13 makes 19113. At G = 3 the light part is 76400 and the default saturation clips it
      // to 65535.
      double v = std::round(c_.trim[gain].dark[j] + light * s);
      if (v < 0) v = 0;
      if (v > c_.saturation) v = c_.saturation;
      Put16(*out, static_cast<uint32_t>(v));
    }
    *delay = time * kSecondsPerUnit;
    return true;
  }

  bool MeasureXYZ(uint8_t type, std::vector<uint8_t>* out, double* delay) const {
    // Both the exact firmware number and the flag are required, so the default description refuses
    // this command. DeviceConfig reports the flag whatever the firmware is.
    if (c_.firmware != kXYZFirmware || !c_.xyzCommand || type >= c_.matrices.size()) return false;
    const Xyz xyz = internal::MeasureForColorimeter(c_.place, c_.display, c_.x, c_.y);
    out->push_back(type);
    // The light goes out as measured, without dark counts, rounding or a matrix; the matrix record
    // supplies just the time the reading takes. No sum is appended.
    PutSingle(*out, xyz.X);
    PutSingle(*out, xyz.Y);
    PutSingle(*out, xyz.Z);
    *delay = c_.matrices[type].integrationTime * kSecondsPerUnit;
    return true;
  }

  bool Ambient(std::vector<uint8_t>* out) const {
    double level = c_.ambient;
    // A described level from 0 up is sent unchanged, and 0 counts as described. Otherwise the room
    // light is used: 100 lux reads 280 on the H model and 100 on the X model.
    if (level < 0) level = std::round(RoomLux() * (IsH() ? 2.8 : 1.0));
    // Limits the level to what Put16 can carry before the conversion to an integer.
    level = std::fmin(std::fmax(level, 0.0), 65535.0);
    Put16(*out, static_cast<uint32_t>(level));
    Put16(*out, 0);
    out->push_back(0);
    out->push_back(0);
    return true;
  }

  Config c_;
};

std::shared_ptr<UsbDevice> Make(Model model, const ColorimeterDesc& d, ObjectReader& r) {
  return std::make_shared<TavrelDevice>(ReadConfig(model, d, r));
}

}  // namespace

void RegisterTavrelXHKinds() {
  // The factory signature has no room for a model, so each lambda fixes one.
  RegisterBuiltInKind("X", [](const ColorimeterDesc& d, ObjectReader& r) { return Make(Model::kX, d, r); });
  RegisterBuiltInKind("H", [](const ColorimeterDesc& d, ObjectReader& r) { return Make(Model::kH, d, r); });
}

}  // namespace sim
