// engine-run: runs a list of task codes on the headless measuring host, on
// the virtual hardware of TAVREL_SIMULATION, as a calibration window would:
// the application's start-up of the plugin objects, the colorimeter opened,
// the display being calibrated made a grey solver (a grey-balanced one when
// the list holds code 102 or 103), one code a 300 ms tick. The task answers
// every code of the task classes: the base codes, refinement (99), the
// luminance codes and the grey-balanced downloads. A step that waits for the
// user gets Continue at once, or with --continue-after SECONDS after that
// much sim time at the display's controls (a scripted user of the
// description turns them meanwhile; the luminance panel measures
// continuously). --controls names the display's own controls as the display
// set-up records them (brightness, contrast, backlight, comma-separated);
// --white-target sets the user's white luminance target in cd/m². The
// target tone curve is set as a pick in the settings panel sets it: --gamma
// G (0, the display's native response, or 0.5 to 3.0; without it the
// panel's default entry, 2.2), or --curve FILE, the tone curves of a curve
// file (.crv) as a pick of its entry reads them; --kelvin K sets the target
// white as the panel's white-point entries do (without it the display
// object's stays, 6500 K on a display never calibrated). Prints
// one line per Continue ("continue CODE at SECONDS": the code it runs and
// the sim time), one line per luminance reading the panel showed ("level
// VALUE"), one line per patch (code, colour shown, reading) and the result
// (1 completed, 2 cancelled, else the failing status); with --save NAME it
// then saves the calibration as a profile named NAME, makes it the
// display's profile and brings the display's record up to date with it
// (the record then names the new profile and carries the save's
// "LastCalibrated" and "LastVorpin"), as the save stage does. Errors
// and questions the run show go to standard error. No real time passes: the
// sim clock is driven.
//
// --class NAME runs the task of that calibration class instead of a list
// (CalibrateG, CalibrateGI, CalibrateGL, CalibrateGIL, CalibrateGB,
// CalibrateGBL, CalibrateBPP, CalibrateGBL_ARLS) on the solver it needs;
// --choose lets the calibration window's choice pick the class (the newer
// window's with --newer, else the classic one's) from the settings given by
// --luminance-mode, --gray-balanced, --ambient-light and --monitor-type
// (integers as the display object keeps them). The class is printed
// ("class NAME"). The room-light class saves its three profiles itself,
// named after NAME of --save.
//
// --window precal runs the pre-calibration window instead, offscreen on the
// display being worked on, with the target white of --kelvin K (6500 when not
// given): Continue, the run, then a reading every 1.5 s of sim time while
// the description's scripted user turns the gains, until the white is within
// the tolerance or --continue-after SECONDS (120 when not given) have
// passed, then Continue again; it prints each patch, each reading and the
// result ("result within" or "result outside"), status 0 for within.
//
// --window classic-precal runs the classic pre-calibration window the same
// way (Continue comes when the run offers the adjusting step); --grab DIR
// writes a PNG of the window in the adjusting state and at the end.
//
// --window classic-check runs the classic check window from its start to
// Finish (Continue whenever the check waits) and prints "check RESULT".
//
// --window classic-calibrate runs the classic calibration window, which
// chooses its class from the display's settings (--luminance-mode,
// --gray-balanced, --ambient-light, --monitor-type, --controls,
// --white-target), from its start to Finish (Continue whenever the task
// waits; at a brightness step once a reading is within 4 % of the target,
// or after --continue-after SECONDS, 120 when not given): "class NAME", the
// patches, the brightness readings and "result RESULT"; --grab DIR writes a
// PNG while it measures and once it completed.
//
// --window classic-profile runs the classic profiling window from its start
// to Finish: the patches and "result RESULT".
//
// --window calibrate runs the calibration through the newer calibration
// window offscreen instead of the headless host: the window chooses the
// class from the settings above, Continue is pressed at the placement and
// at every pause (after --continue-after SECONDS when given), and each
// patch and each window event is printed as it happens; at a brightness
// step the readings are printed while the scripted user turns the control,
// and the panel's button is pressed once a reading is within 4 % of the
// target (or after --continue-after SECONDS, 120 when not given); --grab
// DIR writes a PNG of the window per state.
//
// --window check runs the check-calibration window offscreen instead of the
// headless host (after the calibration of --class, --choose or CODES, when
// given, through a measuring window) and prints the summary's rows; see
// calibrator/measuring/tools/engine_run_check.cpp.
//
// A development tool, not part of the application. Exit status 0 when the
// result is 1 and a requested save succeeded, else 1.
//
//   engine-run [--save NAME] [--newer] [--continue-after SECONDS] [--controls LIST]
//              [--white-target CDM2] [--gamma G | --curve FILE] [--kelvin K] [--class NAME | --choose]
//              [--luminance-mode N] [--gray-balanced N] [--ambient-light N] [--monitor-type N]
//              [--window calibrate [--grab DIR] | --window check] [CODES]
//   engine-run --window precal [--kelvin K] [--continue-after SECONDS]
//   engine-run --window classic-precal [--kelvin K] [--continue-after SECONDS] [--grab DIR]
//   engine-run --window classic-check
//   engine-run --window classic-calibrate [--continue-after SECONDS] [--controls LIST] [--white-target CDM2]
//              [--luminance-mode N] [--gray-balanced N] [--ambient-light N] [--monitor-type N] [--grab DIR]
//   engine-run --window classic-profile
//                                                CODES e.g. 0,17,54,56,7,...,29,33
#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "dialogs/OKCancelDialog.h"
#include "engine_run_classic_calibrate.h"
#include "engine_run_classic_check.h"
#include "engine_run_classic_precal.h"
#include "engine_run_classic_profile.h"
#include "engine_run_precal.h"
#include "engine/HeadlessCalibrateHost.h"
#include "fw/application.h"
#include "fw/format.h"
#include "fw/services.h"
#include "fw/timer.h"
#include "fw/window.h"
#include "globals/DisplayErrorDial.h"
#include "globals/Globals.h"
#include "globals/ToolApp.h"
#include "sim/sim.h"
#include "stages/stageSaveProfile.h"
#include "displayinfo/DisplayInfo.h"
#include "tasks/CalibrationChoice.h"
#include "tasks/CodeListTasks.h"
#include "tasks/TargetCurve.h"
// The calibration window run (linked in by the measuring module).
#include "engine_run_window.h"
// The check-calibration window run (linked in by the measuring module).
#include "engine_run_check.h"

namespace {

constexpr int64_t kGreySolver = 1;          // LumtraTracker.kGTCalG
constexpr int64_t kGreyBalancedSolver = 2;  // LumtraTracker.kGTCalGB
// The settings panel's default tone-curve entry, "Gamma 2.2 (Recommended)",
// and the gammas its entries and custom sheet give (0: the native response).
constexpr double kDefaultGamma = 2.2;
constexpr double kLowestGamma = 0.5, kHighestGamma = 3.0;

// Answers the run's modal windows on the terminal, as a user at the screen
// would: an error window is written to standard error and closed; a question
// is written there and answered as the sim description's dialog answers say
// (the button of that caption), else with its default button.
class ModalWindowsToTerminal : public fw::Timer {
 public:
  ModalWindowsToTerminal() {
    SetPeriod(50);
    SetMode(kModeMultiple);
  }

 protected:
  void Event_Action() override {
    fw::Application* application = fw::Application::Current();
    for (int i = 0; application && i < application->WindowCount(); ++i) {
      fw::Window* window = application->WindowAt(i);
      if (!window || !window->IsModal() || !window->Visible()) continue;
      if (auto* error = dynamic_cast<DisplayErrorDial*>(window)) {
        std::cerr << "error: " << error->msg.Text();
        if (!error->what.Text().empty()) std::cerr << " [" << error->where.Text() << " " << error->what.Text() << "]";
        std::cerr << "\n";
        error->Hide();
      } else if (auto* question = dynamic_cast<OKCancelDialog*>(window)) {
        const std::string answer = sim::DialogAnswerFor(question->m_Message().Text());
        fw::PushButton& button =
            question->m_Cancel().Visible() && answer == question->m_Cancel().Caption() ? question->m_Cancel() : question->m_OK();
        std::cerr << "question: " << question->m_Message().Text() << " [" << button.Caption() << "]\n";
        button.Press();
      }
      return;
    }
  }
};

int Usage() {
  std::cerr << "usage: engine-run [--save NAME] [--newer] [--continue-after SECONDS] [--controls LIST] "
               "[--white-target CDM2] [--gamma G | --curve FILE] [--kelvin K] [--class NAME | --choose] "
               "[--luminance-mode N] [--gray-balanced N] [--ambient-light N] [--monitor-type N] "
               "[--window calibrate [--grab DIR] | --window check] [CODES]\n"
               "       engine-run --window precal [--kelvin K] [--continue-after SECONDS]\n"
               "       engine-run --window classic-precal [--kelvin K] [--continue-after SECONDS] [--grab DIR]\n"
               "       engine-run --window classic-check\n"
               "       engine-run --window classic-calibrate [--continue-after SECONDS] [--controls LIST] "
               "[--white-target CDM2] [--luminance-mode N] [--gray-balanced N] [--ambient-light N] [--monitor-type N] "
               "[--grab DIR]\n"
               "       engine-run --window classic-profile\n";
  return 1;
}

std::string Number(double value) { return fw::Format(value, "0.0000"); }

// A plain decimal number of at most 86400 (seconds of a day, cd/m²).
bool IsNumber(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789.") == std::string::npos &&
         std::count(text.begin(), text.end(), '.') <= 1 && fw::Val(text) <= 86400;
}

// "brightness,contrast,backlight" (any of them) as the display's controls.
bool ParseControls(const std::string& text, std::vector<plugins::LumtraProperty>& controls) {
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    const std::string name = text.substr(start, end - start);
    if (name == "brightness") {
      controls.push_back(plugins::LumtraProperty::mHasBrightness);
    } else if (name == "contrast") {
      controls.push_back(plugins::LumtraProperty::mHasContrast);
    } else if (name == "backlight") {
      controls.push_back(plugins::LumtraProperty::mHasBacklight);
    } else {
      return false;
    }
    start = end + 1;
  }
  return true;
}

// A small whole number, negative allowed.
bool IsInteger(const std::string& text) {
  const size_t start = text.starts_with("-") ? 1 : 0;
  return text.size() > start && text.size() < 6 && text.find_first_not_of("0123456789", start) == std::string::npos;
}

bool NeedsGreyBalancedSolver(const std::string& className) {
  return className == "CalibrateGB" || className == "CalibrateGBL" || className == "CalibrateBPP" ||
         className == "CalibrateGBL_ARLS";
}

// The plugin objects released before the application goes; the status.
int Finish(int status) {
  Globals::Destructor();
  Globals::gGamma = plugins::Lumtra();
  Globals::gRBA.reset();
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  std::string save, list;
  bool newer = false;
  double continueAfter = 0, whiteTarget = -1;
  std::vector<plugins::LumtraProperty> controls;
  std::string className;
  bool choose = false;
  std::vector<std::pair<plugins::LumtraProperty, int64_t>> settings;
  int64_t monitorType = -2;  // not given
  std::string window, grab;  // --window precal, calibrate or check, --grab DIR
  int64_t kelvin = 6500;
  bool kelvinGiven = false;
  double gamma = kDefaultGamma;
  bool gammaGiven = false;
  std::string curveFile;  // --curve FILE
  bool timeGiven = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--window" && i + 1 < argc) {
      window = argv[++i];
      if (window != "precal" && window != "classic-precal" && window != "calibrate" && window != "check" &&
          window != "classic-check" && window != "classic-calibrate" && window != "classic-profile")
        return Usage();
    } else if (arg == "--kelvin" && i + 1 < argc) {
      const std::string number = argv[++i];
      if (!IsInteger(number)) return Usage();
      kelvin = static_cast<int64_t>(fw::Val(number));
      kelvinGiven = true;
    } else if (arg == "--gamma" && i + 1 < argc) {
      const std::string number = argv[++i];
      if (!IsNumber(number)) return Usage();
      gamma = fw::Val(number);
      if (gamma != 0 && (gamma < kLowestGamma || gamma > kHighestGamma)) return Usage();
      gammaGiven = true;
    } else if (arg == "--curve" && i + 1 < argc) {
      curveFile = argv[++i];
      if (curveFile.empty()) return Usage();
    } else if (arg == "--class" && i + 1 < argc) {
      className = argv[++i];
      if (!calibration_choice::MakeCalibrateTask(className)) return Usage();
    } else if (arg == "--choose") {
      choose = true;
    } else if ((arg == "--luminance-mode" || arg == "--gray-balanced" || arg == "--ambient-light" ||
                arg == "--monitor-type") &&
               i + 1 < argc) {
      const std::string number = argv[++i];
      if (!IsInteger(number)) return Usage();
      const int64_t value = static_cast<int64_t>(fw::Val(number));
      if (arg == "--monitor-type") {
        monitorType = value;
      } else {
        settings.emplace_back(arg == "--luminance-mode"  ? plugins::LumtraProperty::mLuminanceMode
                              : arg == "--gray-balanced" ? plugins::LumtraProperty::mGrayBalanced
                                                         : plugins::LumtraProperty::mAmbientLight,
                              value);
      }
    } else if (arg == "--save" && i + 1 < argc) {
      save = argv[++i];
    } else if ((arg == "--continue-after" || arg == "--white-target") && i + 1 < argc) {
      const std::string number = argv[++i];
      if (!IsNumber(number)) return Usage();
      (arg == "--continue-after" ? continueAfter : whiteTarget) = fw::Val(number);
      if (arg == "--continue-after") timeGiven = true;
    } else if (arg == "--controls" && i + 1 < argc) {
      if (!ParseControls(argv[++i], controls)) return Usage();
    } else if (arg == "--grab" && i + 1 < argc) {
      grab = argv[++i];
    } else if (arg == "--newer") {
      newer = true;
    } else if (list.empty() && !arg.starts_with("--")) {
      list = arg;
    } else {
      return Usage();
    }
  }
  if (gammaGiven && !curveFile.empty()) return Usage();
  const bool calibrateClass = choose || !className.empty();
  // The check may follow a calibration of its own.
  const bool checkAlone = window == "check" && list.empty() && !calibrateClass;
  if (window == "check") {
    if (!grab.empty() || (choose && !className.empty())) return Usage();
  } else if (!window.empty()) {
    if (calibrateClass || !list.empty()) return Usage();
    if (window == "precal" && !grab.empty()) return Usage();
  } else if (list.empty() == !calibrateClass || (choose && !className.empty()) || !grab.empty()) {
    return Usage();
  }
  if (!sim::Enabled()) {
    std::cerr << "engine-run: runs on the virtual hardware only; set " << sim::kDescriptionVariable << "\n";
    return 1;
  }
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  fw::Application application("engine-run");
  App app;  // the main application's object, as the run expects it
  fw::SetMessageBoxService(std::make_shared<TerminalMessages>());
  ModalWindowsToTerminal modalWindows;

  int status = 1;
  try {
    const std::vector<Enums::eCS> codes = list.empty() ? std::vector<Enums::eCS>{} : CodeListTask::ParseCodes(list);
    Globals::LoadPreferences();
    if (!Globals::Constructor()) return 1;
    Globals::OpenSensor(3);
    Globals::gSensor.Initialize(0, 1);
    if (!Globals::gSensor.DeviceIsPresent()) throw std::runtime_error("no colorimeter is attached");
    if (window == "precal") return Finish(engine_run::RunPreCalWindow(kelvin, timeGiven ? continueAfter : 120, std::cout));
    if (window == "classic-precal")
      return Finish(engine_run::RunClassicPreCalWindow(kelvin, timeGiven ? continueAfter : 120, grab, std::cout));
    if (window == "classic-check") return Finish(engine_run::RunClassicCheckWindow(std::cout));
    if (window == "classic-profile") return Finish(engine_run::RunClassicProfileWindow(std::cout));
    if (window == "classic-calibrate") {
      // The display's settings and controls, from which the window chooses its class.
      const plugins::Lumtra& display = Globals::gGamma;
      for (const auto& [property, value] : settings) display.Set(property, value);
      if (monitorType != -2) display.SetMonitorType(monitorType);
      for (plugins::LumtraProperty control : controls) display.Set(control, 1);
      if (whiteTarget >= 0) display.SetUserWhiteLuminance(whiteTarget);
      return Finish(engine_run::RunClassicCalibrateWindow(timeGiven ? continueAfter : 120, grab, std::cout));
    }
    const bool greyBalanced = std::find(codes.begin(), codes.end(), 102) != codes.end() ||
                              std::find(codes.begin(), codes.end(), 103) != codes.end();
    Globals::gGammaTracker.ReplaceCurrent(greyBalanced ? kGreyBalancedSolver : kGreySolver);
    Globals::RefreshGammaObject();
    // The target as the settings panel's picks set it; a solver that
    // replaces this one later copies it.
    target_curve::SetFromGammaEntry(Globals::gGamma, gamma);
    if (!curveFile.empty()) {
      plugins::VaridexTarget target = plugins::VaridexTarget::New();
      target.SetFSSpec(curveFile, plugins::VaridexTarget::kPathPOSIX);
      if (const int64_t s = Globals::gGamma.OpenCurveFile(target)) {
        std::cerr << "engine-run: " << curveFile << ": the curve file cannot be read (" << s << ")\n";
        return Finish(1);
      }
    }
    if (kelvinGiven) Globals::gGamma.SetTargetWhitePoint(kelvin);
    for (plugins::LumtraProperty control : controls) Globals::gGamma.Set(control, 1);
    if (whiteTarget >= 0) Globals::gGamma.SetUserWhiteLuminance(whiteTarget);

    int64_t result = 0;
    if (window == "calibrate") {
      const plugins::Lumtra& display = Globals::gGamma;
      for (const auto& [property, value] : settings) display.Set(property, value);
      if (monitorType != -2) display.SetMonitorType(monitorType);
      result = engine_run_window::RunCalibrateWindow(continueAfter, grab, std::cout);
    } else {
      std::unique_ptr<CoreSample> task;
      if (calibrateClass) {
        const plugins::Lumtra& display = Globals::gGamma;
        for (const auto& [property, value] : settings) display.Set(property, value);
        if (monitorType != -2) display.SetMonitorType(monitorType);
        if (choose) {
          task = calibration_choice::ChooseCalibrateTask(!newer, &className);
        } else {
          if (NeedsGreyBalancedSolver(className)) {
            Globals::gGammaTracker.ReplaceCurrent(kGreyBalancedSolver);
            Globals::RefreshGammaObject();
          }
          task = calibration_choice::MakeCalibrateTask(className);
        }
        // The solver may have been replaced: the settings again on the object in use.
        for (plugins::LumtraProperty control : controls) Globals::gGamma.Set(control, 1);
        if (whiteTarget >= 0) Globals::gGamma.SetUserWhiteLuminance(whiteTarget);
        if (className == "CalibrateGBL_ARLS" && !save.empty()) {
          DisplayInfo::SetValue(Globals::gGamma, "DisplayNameUser", save);
          save.clear();
        }
        std::cout << "class " << className << "\n";
      } else {
        task = MakeCodeListTask(codes);
      }
      if (window == "check") return Finish(engine_run::RunCheckWindow(checkAlone ? nullptr : task.get()));
      HeadlessCalibrateHost host(newer ? HeadlessHost::Form::kOmbrix : HeadlessHost::Form::kClassic);
      host.Bind(*task, 0);
      for (bool ended = host.Run(); !ended;) {
        std::cout << "continue " << task->mTask << " at " << fw::Format(sim::Now(), "0.0") << "\n";
        ended = host.ContinueAfter(continueAfter);
      }
      for (double level : host.levels) std::cout << "level " << fw::Format(level, "0.00") << "\n";

      for (const HeadlessHost::LogEntry& e : host.log) {
        std::cout << e.code << " " << int{e.patch.red} << "," << int{e.patch.green} << "," << int{e.patch.blue};
        if (!e.read) {
          std::cout << " -\n";
        } else if (e.status != 0) {
          std::cout << " failed " << e.status << "\n";
        } else {
          std::cout << " " << Number(e.xyz.X) << " " << Number(e.xyz.Y) << " " << Number(e.xyz.Z) << "\n";
        }
      }
      result = host.Result();
    }
    std::cout << "result " << result << "\n";
    status = result == kRunCompleted ? 0 : 1;

    if (status == 0 && !save.empty()) {
      // Saved and stamped as the save stage does it, so the record reads as
      // one of a calibrated display.
      const fw::Date when = fw::Now();
      const int64_t saved = stageSaveProfile::WriteProfile(save);
      std::string path;
      Globals::gGamma.GetProfilePath(path);
      std::cout << "saved " << save << " " << saved << " " << path << "\n";
      if (saved != 0) {
        status = 1;
      } else {
        stageSaveProfile::StampSavedProfile(when);
      }
    }
  } catch (const std::exception& e) {
    std::cerr << "engine-run: " << e.what() << "\n";
    status = 1;
  }
  return Finish(status);
}
