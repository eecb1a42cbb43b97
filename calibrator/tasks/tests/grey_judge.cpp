/*
 * Puts a profile's video-card gamma into a virtual display's table, shows greys through that table
 * and compares the readings with a target. LoadProfileTable changes the table, while JudgeGrey and
 * JudgeCurve use whatever table the display holds, so the load has to come first. Both judges read
 * through ReadGreys, which takes over the simulator's screen sampler and the application's sensor,
 * and both pass its nullopt on. WriteCurveFile touches no display; it writes points of the kind
 * JudgeCurve takes.
 */
#include "grey_judge.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/App.h"
#include "colorsync/icc.h"
#include "colorsync/vcgt.h"
#include "globals/Globals.h"
#include "sim/sim.h"

namespace grey_judge {

std::string LoadProfileTable(uint32_t display, const std::string& profilePath) {
  const sim::DisplayDesc* desc = sim::FindDisplay(display);
  if (!desc) return "no virtual display " + std::to_string(display);
  colorsync::Profile profile;
  if (const colorsync::Status s = colorsync::Profile::ReadFile(profilePath, &profile); s != colorsync::Status::kOk)
    return profilePath + ": " + colorsync::StatusText(s);
  const std::vector<uint8_t>* tag = profile.Tag(colorsync::kVideoCardGammaTag);
  if (!tag) return profilePath + ": no vcgt";
  colorsync::VideoCardGamma vcgt;
  if (const colorsync::Status s = colorsync::DecodeVideoCardGamma(*tag, &vcgt); s != colorsync::Status::kOk)
    return profilePath + ": vcgt " + colorsync::StatusText(s);
  std::vector<float> red, green, blue;
  vcgt.Sample(desc->capacity, &red, &green, &blue);
  if (!sim::SetTable(display, red, green, blue)) return "the table was not taken";
  return "";
}

namespace {

// The greys of these drives shown on the whole display, one reading each;
// nullopt when a reading fails.
std::optional<std::vector<plugins::XYZColor>> ReadGreys(uint32_t display, const std::vector<int>& drives) {
  std::vector<plugins::XYZColor> grey;
  bool ok = true;
  for (int d : drives) {
    const sim::Rgb8 shown{static_cast<uint8_t>(d), static_cast<uint8_t>(d), static_cast<uint8_t>(d)};
    // The lambda holds its own copies of the display and the grey, because the sampler stays
    // installed during the reading; other displays get a default colour.
    sim::SetScreenSampler([display, shown](uint32_t id, double, double) { return id == display ? shown : sim::Rgb8{}; });
    plugins::XYZColor c{};
    // Once a reading fails, && skips the sensor for the remaining drives. The loop still runs to
    // its end, so the sampler is removed on both outcomes.
    ok = ok && Globals::gSensor.ReadXYZ(c, MainApp().m_displayType, 1) == 0;
    grey.push_back(c);
  }
  sim::SetScreenSampler(nullptr);
  if (!ok) return std::nullopt;
  return grey;
}

// High byte first, as ICC files store numbers: 0x1234 becomes 0x12, 0x34. Bits above the low 16
// are dropped.
void PutBE16(std::vector<uint8_t>& bytes, uint32_t v) {
  bytes.push_back(static_cast<uint8_t>(v >> 8));
  bytes.push_back(static_cast<uint8_t>(v));
}

void PutBE32(std::vector<uint8_t>& bytes, uint32_t v) {
  PutBE16(bytes, v >> 16);
  PutBE16(bytes, v & 0xFFFF);
}

}  // namespace

std::optional<grey_figures::Figures> JudgeGrey(uint32_t display, const plugins::XYZColor& targetWhite,
                                               double targetGamma) {
  const std::vector<int> drives = grey_figures::RampDrives(kLevels);
  const std::optional<std::vector<plugins::XYZColor>> grey = ReadGreys(display, drives);
  if (!grey) return std::nullopt;
  return grey_figures::Judge(*grey, drives, targetWhite, targetGamma);
}

std::string WriteCurveFile(const std::string& path, const std::vector<double>& points) {
  // In an ICC curve a count of 0 means identity and 1 a plain gamma, so a table starts at 2
  // entries.
  if (points.size() < 2) return "a curve needs 2 points or more";
  colorsync::Header header;
  header.profileVersion = 0x02000000;
  header.profileClass = colorsync::kDisplayClass;
  header.dataColorSpace = colorsync::MakeSignature("RGB ");
  header.connectionSpace = colorsync::MakeSignature("XYZ ");
  header.fileSignature = colorsync::kFileSignature;
  // The D50 white in 16.16 fixed point: 0xF6D6 / 65536 = 0.9642, then 1.0 and 0.8249.
  header.illuminant[0] = 0xF6D6;
  header.illuminant[1] = 0x10000;
  header.illuminant[2] = 0xD32D;
  std::vector<uint8_t> curve;
  PutBE32(curve, colorsync::MakeSignature("curv"));
  PutBE32(curve, 0);
  PutBE32(curve, static_cast<uint32_t>(points.size()));
  // Clamping comes first because PutBE16 keeps 16 bits: 1.2 would become 78642 and wrap to 13106.
  for (double v : points) PutBE16(curve, static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 65535)));
  colorsync::Profile profile;
  profile.SetHeader(header);
  for (colorsync::Signature tag :
       {colorsync::MakeSignature("rTRC"), colorsync::MakeSignature("gTRC"), colorsync::MakeSignature("bTRC")})
    profile.SetTag(tag, curve);
  if (const colorsync::Status s = profile.WriteFile(path); s != colorsync::Status::kOk)
    return path + ": " + colorsync::StatusText(s);
  return "";
}

std::optional<CurveFigures> JudgeCurve(uint32_t display, const std::vector<double>& points) {
  const int n = static_cast<int>(points.size());
  // With fewer than 3 points there is no inner point, and the mean below divides by n - 2.
  if (n < 3) return std::nullopt;
  CurveFigures f;
  for (int i = 0; i < n; ++i) f.drives.push_back(static_cast<int>(std::lround(255.0 * i / (n - 1))));
  const std::optional<std::vector<plugins::XYZColor>> grey = ReadGreys(display, f.drives);
  if (!grey) return std::nullopt;
  const double black = grey->front().Y, white = grey->back().Y;
  for (int i = 0; i < n; ++i) {
    f.measured.push_back(((*grey)[i].Y - black) / (white - black));
    // The curve between its points, as the calibration library reads it.
    const double x = f.drives[i] / 255.0 * (n - 1);
    // The cap keeps k + 1 inside the curve: at the last point x is n - 1, so k becomes n - 2 with
    // fraction 1. Elsewhere x absorbs the rounding of the drive: with n = 5, point 1 has drive 64,
    // x = 1.004 and k = 1.
    const int k = std::min(static_cast<int>(x), n - 2);
    f.target.push_back(points[k] + (x - k) * (points[k + 1] - points[k]));
  }
  // Normalising makes the measured ends exactly 0 and 1, so they say nothing about the curve and
  // are left out.
  for (int i = 1; i < n - 1; ++i) {
    const double d = std::fabs(f.measured[i] - f.target[i]);
    f.mean += d / (n - 2);
    // The strict comparison keeps the first of equal differences; if no inner point differs, worst
    // stays 0.
    if (d > f.max) {
      f.max = d;
      f.worst = i;
    }
  }
  return f;
}

}  // namespace grey_judge
