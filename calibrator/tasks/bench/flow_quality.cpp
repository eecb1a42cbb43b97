// How well the application's calibration flows calibrate, beside the
// calibration library's own figures (calibration_quality): on the same
// virtual display models (quality_models.h), engine-run runs each flow
// headless, as the application's calibration window would, and saves the
// calibration as the display's profile. The flows: the grey list and the
// grey-balanced list of the README, and the class the calibration window
// chooses (--choose) at each grey-balance setting the settings panel offers
// (Faster 1, its default; Better 2; Off 0). Each saved profile is then
// judged from outside the application (grey_judge.h): its vcgt loaded into
// the same display model, a 17-level grey ramp read with the virtual
// colorimeter. One line per model, flow and setting: the colorimeter
// readings of the run, then the library's columns (white ΔE00 from the
// target white, grey neutrality mean and max, fitted gamma, |ΔL*| mean and
// max against the target curve). The flows at the panel's default setting
// are held to the goals below.
//
// Then the same flows on the same models to two curve files of 11 points
// (engine-run --curve), as a user picks a curve file in the settings panel:
// a smooth curve (the sRGB tone curve) and one with a bend (gamma 2.2 with
// the point at 0.5 raised from 0.218 to 0.28, as sixteen nudges of the
// curve editor leave it). Each saved profile's table is loaded as above and
// the grey read at the curve's own points (drives 0, 26, 51, ..., 255): one
// line per model, flow, setting and curve with the readings of the run, the
// mean and largest |relative luminance - curve| over the nine inner points
// and the difference at each of them, in per cent of white. The
// grey-balanced list is left out there (see Flow::curves).
//
//   flow_quality [--gamma G]
//
// --gamma G is handed to engine-run and judged against; without it
// engine-run takes its default, the settings panel's default entry (2.2).
// The curve targets are the same either way.
//
// Exit status 0 when every flow ran, was saved and judged.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "bench_world.h"
#include "engine_env.h"
#include "globals/Globals.h"
#include "grey_judge.h"
#include "sim_testing/sandbox.h"
#include "quality_models.h"
#include "sim/sim.h"
#include "tasks_env.h"

namespace {

using quality_models::Model;

// The README's lists: the grey one (the engine tests' own) and the
// grey-balanced one.
using engine_test::kGreyList;
constexpr const char* kGreyBalancedList = "0,17,54,56,7,10,19,21,98,104,26,27,28,25,102,18,29,33";
constexpr uint32_t kDisplay = 1;
// The settings panel's default tone-curve entry, engine-run's default.
constexpr double kDefaultGamma = 2.2;

// Goals of every flow at the settings panel's default grey balance.
constexpr double kGoalGamma = 0.02, kGoalMeanDL = 0.2, kGoalMeanNeutral = 0.3, kGoalWhite = 0.3;

// The curve files' targets: 11 points, point i the output at input i / 10.
struct CurveTarget {
  const char* name;
  std::vector<double> points;
};

const std::vector<CurveTarget>& CurveTargets() {
  static const std::vector<CurveTarget> curves = [] {
    std::vector<double> srgb, bend;
    for (int i = 0; i <= 10; ++i) {
      const double x = i / 10.0;
      srgb.push_back(x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4));
      bend.push_back(std::pow(x, 2.2));
    }
    bend[5] = 0.28;
    return std::vector<CurveTarget>{{"smooth", srgb}, {"bend", bend}};
  }();
  return curves;
}

struct Flow {
  const char* name;
  std::vector<std::string> options;  // engine-run's, before --gamma and --save
  const char* setting;               // the grey-balance setting, "-" when the flow takes none
  bool panelDefault;                 // held to the goals
  // Run to the curve targets too. The grey-balanced list measures no grey
  // after its correction, and a calibration to a curve is saved with tone
  // curves drawn from that grey: its save fails.
  bool curves;
};

const std::vector<Flow>& Flows() {
  static const std::vector<Flow> flows = {
      {"grey list", {kGreyList}, "-", true, true},
      {"grey-balanced list", {kGreyBalancedList}, "-", true, false},
      {"choose", {"--choose", "--gray-balanced", "1"}, "Faster", true, true},
      {"choose", {"--choose", "--gray-balanced", "2"}, "Better", false, true},
      {"choose", {"--choose", "--gray-balanced", "0"}, "Off", false, true},
  };
  return flows;
}

// One display of the model with an H colorimeter on it, as a description.
std::string Description(const Model& m) {
  return std::string(R"({ "displays": [ { "id": 1, "uuid": ")") + m.uuid + R"(", "connector": "SIM-1",
      "bounds": { "x": 0, "y": 0, "width": 1920, "height": 1080 }, "capacity": 256,
      "edid": { "vendor": "TVR", "product": 4097, "serial": 1001, "name": "Quality", "widthCm": 53, "heightCm": 30 },
      "model": )" + m.json + R"(,
      "controls": { "brightness": 100, "contrast": 100, "gains": [100, 100, 100] } } ],
    "colorimeters": [ )" + quality_models::ColorimeterEntry(m) + R"( ], "room": { "lux": 120 } })";
}

// A folder holding the description, with the XDG folders of whatever runs
// on it.
std::string MakeFolder(const std::filesystem::path& parent, const std::string& name, const Model& m) {
  const std::filesystem::path dir = parent / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "description.json") << Description(m);
  return dir.string();
}

// The text of one printf.
template <class... Values>
std::string Printed(const char* format, Values... values) {
  char text[160];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}

// The patch lines of engine-run's output that carry a reading: "CODE
// R,G,B X Y Z".
int CountReadings(const std::vector<std::string>& lines) {
  int n = 0;
  for (const std::string& line : lines) {
    std::istringstream words(line);
    std::string code, colour, x, y, z, more;
    if (!(words >> code >> colour >> x >> y >> z) || (words >> more)) continue;
    if (code.find_first_not_of("0123456789") == std::string::npos && colour.find(',') != std::string::npos) ++n;
  }
  return n;
}

// The class engine-run ran ("class NAME"), "" for a list.
std::string ClassRun(const std::vector<std::string>& lines) {
  for (const std::string& line : lines)
    if (line.starts_with("class ")) return line.substr(6);
  return "";
}

// The profile path of engine-run's "saved NAME 0 PATH" line; "" when the
// save failed or is missing.
std::string SavedProfile(const std::vector<std::string>& lines, const std::string& name) {
  const std::string prefix = "saved " + name + " 0 ";
  for (const std::string& line : lines)
    if (line.starts_with(prefix)) return line.substr(prefix.size());
  return "";
}

// The application's start-up on the folder's description, in a world of the
// judge's own: its colorimeter reads the display engine-run calibrated, as
// the same model.
class JudgeWorld : public engine_bench::BenchWorld {
 public:
  explicit JudgeWorld(const std::string& dir) : BenchWorld(dir + "/description.json") {}
};

}  // namespace

int main(int argc, char** argv) {
  std::string gamma;
  if (argc == 3 && std::string(argv[1]) == "--gamma") {
    gamma = argv[2];
  } else if (argc != 1) {
    std::fprintf(stderr, "usage: flow_quality [--gamma G]\n");
    return 1;
  }
  const double targetGamma = gamma.empty() ? kDefaultGamma : std::atof(gamma.c_str());
  // The runs' folders and the curve files, in a sandbox of the program's own.
  sim_testing::Sandbox sandbox;
  const std::filesystem::path root = sandbox.Folder();
  int failures = 0;
  std::vector<std::string> curveFiles;
  for (const CurveTarget& c : CurveTargets()) {
    curveFiles.push_back((root / (std::string(c.name) + ".crv")).string());
    const std::string error = grey_judge::WriteCurveFile(curveFiles.back(), c.points);
    if (!error.empty()) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
  }

  std::printf("target gamma %.2f; each flow saved as the display's profile, then a %d-level grey ramp read "
              "through its vcgt\n",
              targetGamma, grey_judge::kLevels);
  std::printf("%-13s %-18s %-7s %8s %6s %13s %6s %13s\n", "model", "flow", "setting", "readings", "white",
              "neutral mn/mx", "gamma", "dL* mean/max");
  // The curve targets' lines, printed after the gamma's table.
  std::string curveLines;
  int goalsMissed = 0, goalLines = 0;
  for (const Model& m : quality_models::kModels) {
    // The runs first, each on a display that has never been calibrated:
    // every flow to the gamma, then every flow to each curve.
    struct Run {
      std::string flow;  // the flow's name, with the class a choice ran
      const Flow* f = nullptr;
      int curve = -1;    // the curve target's index, -1 for the gamma
      int readings = 0;
      std::string profile;
    };
    std::vector<Run> runs;
    for (int curve = -1; curve < static_cast<int>(CurveTargets().size()); ++curve) {
      for (size_t i = 0; i < Flows().size(); ++i) {
        const Flow& f = Flows()[i];
        if (curve >= 0 && !f.curves) continue;
        const std::string dir =
            MakeFolder(root, std::string(m.name) + "-" + std::to_string(curve + 1) + "-" + std::to_string(i), m);
        std::vector<std::string> options = f.options;
        if (curve >= 0) {
          options.insert(options.end(), {"--curve", curveFiles[curve]});
        } else if (!gamma.empty()) {
          options.insert(options.end(), {"--gamma", gamma});
        }
        options.insert(options.end(), {"--save", "Quality"});
        int exitStatus = -1;
        const std::vector<std::string> lines = tasks_test::RunTool(dir, options, exitStatus);
        const std::string className = ClassRun(lines);
        Run run{className.empty() ? f.name : std::string(f.name) + " " + className, &f, curve, CountReadings(lines),
                exitStatus == 0 ? SavedProfile(lines, "Quality") : ""};
        if (run.profile.empty())
          std::fprintf(stderr, "%s %s %s: engine-run ended with %d\n", m.name, f.name, f.setting, exitStatus);
        runs.push_back(run);
      }
    }
    // Then the judge, on the same model.
    JudgeWorld world(MakeFolder(root, std::string(m.name) + "-judge", m));
    plugins::XYZColor targetWhite{};
    if (world.ok()) Globals::gGamma.GetTargetWhitePoint(targetWhite);
    for (const Run& run : runs) {
      const Flow& f = *run.f;
      std::string error = world.ok() ? "" : "the judge's world did not start";
      if (error.empty())
        error = run.profile.empty() ? "not saved" : grey_judge::LoadProfileTable(kDisplay, run.profile);
      if (!error.empty() && !run.profile.empty())
        std::fprintf(stderr, "%s %s %s: %s\n", m.name, f.name, f.setting, error.c_str());
      if (run.curve >= 0) {
        const CurveTarget& c = CurveTargets()[run.curve];
        std::optional<grey_judge::CurveFigures> judged;
        if (error.empty()) judged = grey_judge::JudgeCurve(kDisplay, c.points);
        std::string line = Printed("%-13s %-18s %-7s %-6s", m.name, run.flow.c_str(), f.setting, c.name);
        if (!judged) {
          line += " failed";
          ++failures;
        } else {
          const grey_judge::CurveFigures& j = *judged;
          line += Printed(" %8d %6.2f %6.2f ", run.readings, 100 * j.mean, 100 * j.max);
          for (size_t k = 1; k + 1 < j.drives.size(); ++k)
            line += Printed(" %+4.1f", 100 * (j.measured[k] - j.target[k]));
        }
        curveLines += line + "\n";
        continue;
      }
      std::optional<grey_figures::Figures> judged;
      if (error.empty()) judged = grey_judge::JudgeGrey(kDisplay, targetWhite, targetGamma);
      if (!judged) {
        std::printf("%-13s %-18s %-7s failed\n", m.name, run.flow.c_str(), f.setting);
        ++failures;
        continue;
      }
      const grey_figures::Figures& j = *judged;
      std::string remark;
      if (f.panelDefault) {
        std::string missed;
        if (std::fabs(j.gamma - targetGamma) > kGoalGamma) missed += " gamma";
        if (j.lightnessMean > kGoalMeanDL) missed += " dL*";
        if (j.neutralMean > kGoalMeanNeutral) missed += " neutral";
        if (j.white > kGoalWhite) missed += " white";
        ++goalLines;
        if (!missed.empty()) ++goalsMissed;
        remark = missed.empty() ? "  goals met" : "  missed:" + missed;
      }
      std::printf("%-13s %-18s %-7s %8d %6.2f %6.2f %6.2f %6.3f %6.2f %6.2f%s\n", m.name, run.flow.c_str(), f.setting,
                  run.readings, j.white, j.neutralMean, j.neutralMax, j.gamma, j.lightnessMean, j.lightnessMax,
                  remark.c_str());
    }
  }
  std::printf("flows at the settings panel's default: a goal missed on %d of %d lines\n", goalsMissed, goalLines);
  std::printf("\ncurve targets of 11 points, each flow saved as the display's profile, then the grey read at the "
              "curve's points: Y - curve in %% of white\n");
  std::printf("%-13s %-18s %-7s %-6s %8s %13s  %s\n", "model", "flow", "setting", "curve", "readings",
              "|dY| mean/max", "dY at 0.1, 0.2, ..., 0.9");
  std::fputs(curveLines.c_str(), stdout);
  return failures == 0 ? 0 : 1;
}
