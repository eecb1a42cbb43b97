// How well each solver calibrates: on several virtual display models, every
// solver corrects the display once with 8-bit and once with 16-bit tables,
// as an application does it: the uncorrected ramps are read by a virtual H
// colorimeter through libVomerix.so, solved and loaded through libLumtra.so,
// and a 17-level grey ramp is then read through the loaded table. One line
// per model, solver and table scale: the colorimeter readings the solver was
// given, then the figures of grey_figures.h: the white's CIEDE2000 from the
// target white, the greys' neutrality (mean and max), the fitted gamma and
// |dL*| against the target curve (mean and max).
//
// Noise is off, so every run gives the same figures.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "ColorTypes.h"
#include "grey_figures.h"
#include "quality_models.h"
#include "plugin/plugin.h"
#include "plugin_testing/callback.h"
#include "sim/sim.h"
#include "sim_testing/sandbox.h"

namespace {

using plugin::Object;
using plugin::Proxy;

using XYZ = xyzColor;

constexpr long kTargetKelvin = 6500;
constexpr double kTargetGamma = 2.2;
constexpr long kStandardLED = 1;  // the H model's display type for these panels
constexpr int kVerifyLevels = 17;

// Goals of the default solver with 16-bit tables.
constexpr double kGoalGamma = 0.02, kGoalMeanDL = 0.2, kGoalMeanNeutral = 0.3, kGoalMaxNeutral = 0.8;

using quality_models::kModels;
using quality_models::Model;

struct Solver {
  const char* name;
  long type;  // the display list's calibration type
};
const Solver kSolvers[] = {{"CCalGB", 2}, {"CCalG", 1}, {"CCalRGB", 3}};

// --- the host side ------------------------------------------------------------------

// Reports of the libraries are printed; nothing else is asked of the host.
Object* NewCallbackObject() {
  plugin_testing::CallbackAnswers answers;
  answers.report = [](const plugin_testing::Report& r) {
    std::fprintf(stderr, "  reported: %s (%ld)\n", r.message.c_str(), r.err);
  };
  return plugin_testing::NewCallback(std::move(answers));
}

using Set3 = Proxy<void(Object*, const XYZ*, const XYZ*, const XYZ*)>;
using Set1 = Proxy<void(Object*, const XYZ*)>;

// The methods an application binds, by their declaration texts.
struct Api {
  Proxy<void(Object*)> setObject = Proxy<void(Object*)>::Global("RBA_SetObject( obj As Object )");
  Proxy<void(Object*, long)> initialize =
      Proxy<void(Object*, long)>::Method("LumtraTracker", "Initialize( unused As Integer )");
  Proxy<void(Object*, long)> replace =
      Proxy<void(Object*, long)>::Method("LumtraTracker", "ReplaceCurrent( type As Integer )");
  Proxy<Object*(Object*)> current =
      Proxy<Object*(Object*)>::Method("LumtraTracker", "GetCurrentGammaObject() As Lumtra");
  Proxy<void(Object*, long)> setKelvin =
      Proxy<void(Object*, long)>::Method("Lumtra", "SetTargetWhitePoint( color As Integer )");
  Proxy<void(Object*, double)> setGamma =
      Proxy<void(Object*, double)>::Method("Lumtra", "SetTargetGammaExt( gamma As Double )");
  Proxy<void(Object*, XYZ*)> targetWhite =
      Proxy<void(Object*, XYZ*)>::Method("Lumtra", "GetTargetWhitePoint( ByRef color As XYZColor )");
  Set3 phosphors = Set3::Method("Lumtra", "SetPhosphors         ( red as XYZColor, grn as XYZColor, blu as XYZColor )");
  Set1 black = Set1::Method("Lumtra", "SetUncorrectedBlack( color as XYZColor )");
  Set1 white = Set1::Method("Lumtra", "SetUncorrectedWhite( color as XYZColor )");
  Proxy<long(Object*, int32_t, void*, void*, void*, void*)> samplesGB =
      Proxy<long(Object*, int32_t, void*, void*, void*, void*)>::Method(
          "CCalGB", "SetSamplesRGBG\t( num as Int32, red as Ptr, grn as Ptr, blu as Ptr, gra as Ptr ) As Integer");
  Proxy<long(Object*, int32_t, void*)> samplesG =
      Proxy<long(Object*, int32_t, void*)>::Method("CCalG", "SetSamples\t\t( num as Int32, gra as Ptr ) As Integer");
  Proxy<long(Object*, int32_t, void*, void*, void*)> samplesRGB =
      Proxy<long(Object*, int32_t, void*, void*, void*)>::Method(
          "CCalRGB", "SetSamplesRGB\t( num as Int32, red as Ptr, grn as Ptr, blu as Ptr ) As Integer");
  Proxy<long(Object*, long, long)> apply = Proxy<long(Object*, long, long)>::Method(
      "Lumtra", "ApplyCorrection( reportErrors As Integer, includeLuminance As Integer = 0 ) As Integer");

  Proxy<long(Object*, long, long)> sensorInitialize = Proxy<long(Object*, long, long)>::Method(
      "CTavrelH", "Initialize          ( trimFlag As Integer, reportErrors As Integer ) As Integer");
  Proxy<long(Object*)> sensorRelease = Proxy<long(Object*)>::Method("CTavrelH", "Release             () As Integer");
  Proxy<long(Object*, XYZ*, long, long)> readXYZ = Proxy<long(Object*, XYZ*, long, long)>::Method(
      "CTavrelH", "ReadXYZ             ( ByRef color as XYZColor, display As Integer, darkCounts As Integer ) As Integer");
};

void SetGrayBalanced(Object* cal, long value) {
  const plugin::PropertyInfo* p = plugin::FindProperty(plugin::FindClass("Lumtra"), "mGrayBalanced");
  reinterpret_cast<void (*)(Object*, long)>(p->setter.fn)(cal, value);
}

// --- the virtual world ----------------------------------------------------------------

sim::Rgb8 gShown;

// One display of the model with an H colorimeter at its centre; the whole
// screen shows the patch.
void UseModel(sim_testing::Sandbox& sandbox, const Model& m) {
  sandbox.UseDescription(std::string(R"({ "displays": [ { "id": 1, "uuid": ")") + m.uuid + R"(", "capacity": 256,
      "bounds": { "width": 800, "height": 600 }, "edid": { "name": "Quality" }, "model": )" +
                         m.json + R"( } ],
    "colorimeters": [ )" + quality_models::ColorimeterEntry(m) + " ] }");
  sim::SetScreenSampler([](uint32_t, double, double) { return gShown; });
}

class Sensor {
 public:
  explicit Sensor(const Api& api) : api_(api), o_(plugin::NewObject("CTavrelH")) {}
  ~Sensor() {
    api_.sensorRelease(o_);
    plugin::Release(o_);
  }
  Sensor(const Sensor&) = delete;
  Sensor& operator=(const Sensor&) = delete;

  bool Start() { return o_ && api_.sensorInitialize(o_, 0, 1) == 0; }
  XYZ Read(int r, int g, int b) {
    gShown = sim::Rgb8{static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)};
    XYZ c{};
    if (api_.readXYZ(o_, &c, kStandardLED, 0) != 0) failed_ = true;
    ++readings_;
    return c;
  }
  int readings() const { return readings_; }
  bool failed() const { return failed_; }

 private:
  const Api& api_;
  Object* o_;
  int readings_ = 0;
  bool failed_ = false;
};

struct Figures {
  int readings = 0;
  grey_figures::Figures judged;
};

// A ramp of one channel (0..2) or of grey (3) at the drives given.
std::vector<XYZ> Ramp(Sensor& s, int channel, const std::vector<int>& drives) {
  std::vector<XYZ> out;
  for (int d : drives)
    out.push_back(s.Read(channel == 0 || channel == 3 ? d : 0, channel == 1 || channel == 3 ? d : 0,
                         channel == 2 || channel == 3 ? d : 0));
  return out;
}

// The grey-balanced solver reads the drives 15, 31, ..., 255; the others
// take their samples evenly spread from black to white.
std::vector<int> GreyBalancedLevels() {
  std::vector<int> v;
  for (int k = 1; k <= 16; ++k) v.push_back(16 * k - 1);
  return v;
}
std::vector<int> EvenLevels(int n) {
  std::vector<int> v;
  for (int i = 1; i <= n; ++i) v.push_back(static_cast<int>(std::lround(255.0 * i / n)));
  return v;
}

// One correction of the model's display by the solver; false when a step
// failed (reported on stderr).
bool Calibrate(const Api& api, sim_testing::Sandbox& sandbox, const Model& m, const Solver& s, bool sixteenBit,
               Figures* out) {
  UseModel(sandbox, m);
  Sensor sensor(api);
  if (!sensor.Start()) {
    std::fprintf(stderr, "%s: the colorimeter did not start\n", m.name);
    return false;
  }
  Object* tracker = plugin::NewObject("LumtraTracker");
  api.initialize(tracker, 0);
  if (s.type != 2) api.replace(tracker, s.type);
  Object* cal = api.current(tracker);
  bool ok = cal != nullptr;
  if (ok) {
    SetGrayBalanced(cal, sixteenBit ? 6 : 1);
    api.setKelvin(cal, kTargetKelvin);
    api.setGamma(cal, kTargetGamma);
    const XYZ red = sensor.Read(255, 0, 0), green = sensor.Read(0, 255, 0), blue = sensor.Read(0, 0, 255);
    const XYZ black = sensor.Read(0, 0, 0), white = sensor.Read(255, 255, 255);
    api.phosphors(cal, &red, &green, &blue);
    api.black(cal, &black);
    api.white(cal, &white);
    long status = 0;
    if (s.type == 2) {
      const std::vector<int> l = GreyBalancedLevels();
      auto r = Ramp(sensor, 0, l), g = Ramp(sensor, 1, l), b = Ramp(sensor, 2, l), k = Ramp(sensor, 3, l);
      status = api.samplesGB(cal, 16, r.data(), g.data(), b.data(), k.data());
    } else if (s.type == 1) {
      auto k = Ramp(sensor, 3, EvenLevels(16));
      status = api.samplesG(cal, 16, k.data());
    } else {
      const std::vector<int> l = EvenLevels(16);
      auto r = Ramp(sensor, 0, l), g = Ramp(sensor, 1, l), b = Ramp(sensor, 2, l);
      status = api.samplesRGB(cal, 16, r.data(), g.data(), b.data());
    }
    out->readings = sensor.readings();
    if (status == 0) status = api.apply(cal, 1, 0);
    if (status != 0) std::fprintf(stderr, "%s %s: status %ld\n", m.name, s.name, status);
    ok = status == 0;
  }
  if (ok) {
    const std::vector<int> drives = grey_figures::RampDrives(kVerifyLevels);
    const std::vector<XYZ> grey = Ramp(sensor, 3, drives);
    XYZ target{};
    api.targetWhite(cal, &target);
    out->judged = grey_figures::Judge(grey, drives, target, kTargetGamma);
  }
  ok = ok && !sensor.failed();
  plugin::Release(cal);
  plugin::Release(tracker);
  return ok;
}

}  // namespace

int main() {
  // The displays and the USB bus are virtual from the first call on.
  sim_testing::Sandbox sandbox;
  UseModel(sandbox, kModels[0]);

  std::string error;
  if (!plugin::LoadPlugin(LUMTRA_LIBRARY, &error) || !plugin::LoadPlugin(VOMERIX_LIBRARY, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  int failures = 0, goalsMissed = 0;
  try {
    Api api;
    Object* host = NewCallbackObject();
    api.setObject(host);
    std::printf("Target %ld K, gamma %.2f; one correction from one set of ramps, then a %d-level grey ramp\n",
                kTargetKelvin, kTargetGamma, kVerifyLevels);
    std::printf("%-13s %-8s %-6s %8s %6s %13s %6s %13s\n", "model", "solver", "table", "readings", "white",
                "neutral mn/mx", "gamma", "dL* mean/max");
    for (const Model& m : quality_models::kModels) {
      for (const Solver& s : kSolvers) {
        for (bool sixteen : {false, true}) {
          Figures f;
          if (!Calibrate(api, sandbox, m, s, sixteen, &f)) {
            std::printf("%-13s %-8s %-6s failed\n", m.name, s.name, sixteen ? "16-bit" : "8-bit");
            ++failures;
            continue;
          }
          const bool goal = s.type == 2 && sixteen;
          const grey_figures::Figures& j = f.judged;
          std::string missed;
          if (std::fabs(j.gamma - kTargetGamma) > kGoalGamma) missed += " gamma";
          if (j.lightnessMean > kGoalMeanDL) missed += " dL*";
          if (j.neutralMean > kGoalMeanNeutral || j.neutralMax > kGoalMaxNeutral) missed += " neutral";
          if (goal && !missed.empty()) ++goalsMissed;
          const std::string remark = !goal ? "" : (missed.empty() ? "  goals met" : "  missed:" + missed);
          std::printf("%-13s %-8s %-6s %8d %6.2f %6.2f %6.2f %6.3f %6.2f %6.2f%s\n", m.name, s.name,
                      sixteen ? "16-bit" : "8-bit", f.readings, j.white, j.neutralMean, j.neutralMax, j.gamma,
                      j.lightnessMean, j.lightnessMax, remark.c_str());
        }
      }
    }
    api.setObject(nullptr);
    plugin::Release(host);
  } catch (const plugin::BindError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  std::printf("default solver, 16-bit tables: a goal missed on %d of %zu models\n", goalsMissed,
              std::size(kModels));
  return failures == 0 ? 0 : 1;
}
