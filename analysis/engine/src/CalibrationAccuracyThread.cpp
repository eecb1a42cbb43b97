/*
 * Measures how closely the display reproduces a chosen set of reference Lab colours, with its
 * calibration on. The worker posts numbered steps to Event_UpdateUI on the main thread, parks in
 * WaitCount until painted_ or releases_ has reached its target, then reads the colorimeter. Five
 * patches give a gamma and matrix model of the display; it turns each reference colour into the
 * RGB to show and each reading into Lab for the delta E. FillLabColors sizes the result vectors
 * before the worker is let past step 1, and Report writes them at the end.
 */
#include "analysis_engine/CalibrationAccuracyThread.h"

#include <charconv>
#include <cmath>
#include <memory>

#include "analysis/globals.h"
#include "analysis_document/ResultDocument.h"
#include "analysis_engine/Measurements.h"
#include "analysis_engine/StoppedTest.h"
#include "analysis_windows/RunWindows.h"
#include "analysis_windows/wndCalibrationAccuracy.h"
#include "analysis_windows/wndPatch.h"
#include "analysis_windows/wndTarget.h"
#include "colour/adaptation.h"
#include "colour/cie2000.h"
#include "fw/files.h"
#include "fw/services.h"
#include "utf8/utf8.h"

namespace {

constexpr const char* kModelFailed = "The display could not be measured.";
// The grey patch's level, 192/255.
constexpr double kGreyLevel = 0.7529411764705882;

int gAwakeHeld = 0;

// Plain ASCII ranges, whatever the locale: the bytes of an accented UTF-8 letter fall in none of
// them, so a name with one fails the line's form.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsWordCharacter(char c) { return IsDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Moves `at` past one or more characters for which `accept` holds; false
// when there is none.
template <typename Accept>
bool SkipRun(std::string_view line, size_t& at, Accept accept) {
  const size_t from = at;
  while (at < line.size() && accept(line[at])) ++at;
  return at > from;
}

// A number of a reference line: an optional minus, digits, and optionally a
// point followed by more digits ("12." and "-0.5" are numbers, ".5" is not).
bool SkipNumber(std::string_view line, size_t& at) {
  if (at < line.size() && line[at] == '-') ++at;
  if (!SkipRun(line, at, IsDigit)) return false;
  if (at < line.size() && line[at] == '.') {
    ++at;
    SkipRun(line, at, IsDigit);
  }
  return true;
}

// Whether a line has the form of a reference colour: a name of letters,
// digits and underscores, then three numbers, each after one blank. One
// pass over the line, whatever its length.
bool IsReferenceLine(std::string_view line) {
  size_t at = 0;
  if (!SkipRun(line, at, IsWordCharacter)) return false;
  for (int i = 0; i < 3; ++i) {
    // Exactly one blank: after it SkipNumber wants a minus or a digit, so a second blank fails the
    // line.
    if (at >= line.size() || !IsBlank(line[at])) return false;
    ++at;
    if (!SkipNumber(line, at)) return false;
  }
  return at == line.size();
}

// One number of a line that has the form ("12." reads as 12),
// with "." as the decimal mark whatever the locale.
double ReadNumber(std::string_view field) {
  if (!field.empty() && field.back() == '.') field.remove_suffix(1);
  double value = 0;
  std::from_chars(field.data(), field.data() + field.size(), value);
  return value;
}

// The device component of a linear value: clipped below at 0, the
// display's exponent undone, scaled, rounded half away from zero and
// brought into 0...255 (not-a-number gives 0).
uint8_t Component(double linear, double gamma) {
  // With a gamma of 2.2 a linear 0.5 becomes about 0.73, which is 186 after scaling and rounding.
  const double value = std::round(std::pow(std::max(linear, 0.0), 1.0 / gamma) * 255.0);
  if (!(value > 0)) return 0;
  return value >= 255 ? 255 : static_cast<uint8_t>(value);
}

// Red ends up in the highest of three bytes: RGB(255, 128, 0) gives 0xFF8000.
uint32_t Packed(const fw::Color& c) {
  return (static_cast<uint32_t>(c.red) << 16) | (static_cast<uint32_t>(c.green) << 8) | c.blue;
}

}  // namespace

namespace AccuracyReferenceFile {

// All or nothing: one line that breaks the form or is longer than kMaxLine refuses the whole text,
// as does a text without a colour. Names and colours are appended together, so an index means the
// same sample in both.
std::optional<Set> Parse(std::string_view text) {
  if (!utf8::IsValid(text)) return std::nullopt;
  Set set;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    if (line.size() > kMaxLine) return std::nullopt;
    if (!IsReferenceLine(line)) return std::nullopt;
    // The values are taken from tab-separated fields only: a line whose
    // separators are other blanks has the form but is not a colour.
    std::vector<std::string_view> fields;
    size_t from = 0;
    // Each pass cuts the field before a tab, and the piece after the last tab is added below. A
    // name and three numbers parted by tabs give four fields; with a space in place of one tab
    // there are three, and the set is refused.
    for (size_t tab; (tab = line.find('\t', from)) != std::string_view::npos; from = tab + 1)
      fields.push_back(line.substr(from, tab - from));
    fields.push_back(line.substr(from));
    if (fields.size() != 4) return std::nullopt;
    set.names.emplace_back(fields[0]);
    set.colours.push_back({ReadNumber(fields[1]), ReadNumber(fields[2]), ReadNumber(fields[3])});
  }
  if (set.colours.empty()) return std::nullopt;
  return set;
}

}  // namespace AccuracyReferenceFile

// The order matters: 0 is the white, 1 the grey of kGreyLevel, 2 to 4 the red, green and blue
// primaries, and the model code picks its readings by these numbers.
const std::array<fw::Color, 5>& CalibrationAccuracyThread::ModelPatches() {
  static const std::array<fw::Color, 5> patches{fw::RGB(255, 255, 255), fw::RGB(192, 192, 192), fw::RGB(255, 0, 0),
                                                fw::RGB(0, 255, 0), fw::RGB(0, 0, 255)};
  return patches;
}

// --- the model ---------------------------------------------------------------------------

double CalibrationAccuracyThread::getDeviceGamma() const {
  // Solves grey Y / white Y = kGreyLevel to the power gamma. A white of 100 and a grey of 50 give
  // ln 0.5 / ln 0.753, about 2.44.
  return std::log(deviceSpaceY[1] / deviceSpaceY[0]) / std::log(kGreyLevel);
}

void CalibrationAccuracyThread::BuildModel(const std::array<XYZColor, 5>& readings) {
  for (size_t i = 0; i < readings.size(); ++i) {
    deviceSpaceX[i] = readings[i].X;
    deviceSpaceY[i] = readings[i].Y;
    deviceSpaceZ[i] = readings[i].Z;
  }
  deviceGamma = getDeviceGamma();
  // Kept apart because the loop's first pass turns deviceSpaceY[0] into 1, and because
  // ConvertXYZ2Lab scales later readings by it. With a white of 200, a red Y of 42 becomes 0.21.
  deviceWhiteY = deviceSpaceY[0];
  for (size_t i = 0; i < readings.size(); ++i) {
    deviceSpaceX[i] /= deviceWhiteY;
    deviceSpaceY[i] /= deviceWhiteY;
    deviceSpaceZ[i] /= deviceWhiteY;
  }
}

// Inverts the linear RGB to XYZ matrix built from the white and the three primaries; the grey
// serves only the gamma. Empty when no matrix can be built or inverted.
std::optional<LCMS::MAT3> CalibrationAccuracyThread::InverseMatrix() const {
  auto chromaticity = [this](size_t i) {
    LCMS::cmsCIEXYZ xyz;
    LCMS::cmsCIEXYZinit(xyz, deviceSpaceX[i], deviceSpaceY[i], deviceSpaceZ[i]);
    LCMS::cmsCIExyY xyY;
    LCMS::cmsXYZ2xyY(xyY, xyz);
    return xyY;
  };
  LCMS::cmsCIExyYTRIPLE primaries;
  primaries.Red = chromaticity(2);
  primaries.Green = chromaticity(3);
  primaries.Blue = chromaticity(4);
  LCMS::MAT3 toXYZ, inverse;
  if (!LCMS::cmsBuildRGB2XYZtransferMatrix(toXYZ, chromaticity(0), primaries)) return std::nullopt;
  if (!LCMS::MAT3inverse(toXYZ, inverse)) return std::nullopt;
  return inverse;
}

// Must pass before the conversions are used. BuildModel divides by the white unchecked, so a white
// without light is caught here by deviceWhiteY. The negated comparisons turn down not-a-number
// too, and a grey of 0 fails through its infinite gamma.
bool CalibrationAccuracyThread::ModelUsable() const {
  if (!(deviceWhiteY > 0) || !std::isfinite(deviceWhiteY)) return false;
  if (!(deviceSpaceY[1] < deviceSpaceY[0])) return false;
  if (!std::isfinite(deviceGamma) || !(deviceGamma > 0)) return false;
  for (size_t i : {0, 2, 3, 4}) {
    const double sum = deviceSpaceX[i] + deviceSpaceY[i] + deviceSpaceZ[i];
    if (!std::isfinite(sum) || !(deviceSpaceY[i] > 0) || !(sum > 0)) return false;
  }
  return InverseMatrix().has_value();
}

// Lab relative to D50 becomes XYZ, is adapted to the display's own white, goes through the inverse
// matrix to linear RGB and then through Component. Lab 100, 0, 0 thus lands on the display's
// white, and colours outside its gamut are clipped per channel.
fw::Color CalibrationAccuracyThread::ConvertLab2RGB(const Types::LabColor& lab) const {
  double wx, wy, wz;
  LCMS::cmsD50_XYZ(wx, wy, wz);
  double X, Y, Z;
  LCMS::cmsLab2XYZ(lab.L, lab.a, lab.b, X, Y, Z, wx, wy, wz);
  LCMS::cmsAdaptToIlluminant(X, Y, Z, wx, wy, wz, deviceSpaceX[0], deviceSpaceY[0], deviceSpaceZ[0], X, Y, Z);
  const std::optional<LCMS::MAT3> inverse = InverseMatrix();
  if (!inverse) return fw::RGB(0, 0, 0);
  LCMS::VEC3 xyz, rgb;
  LCMS::VEC3init(xyz, X, Y, Z);
  LCMS::MAT3eval(rgb, *inverse, xyz);
  return fw::RGB(Component(rgb.n(0), deviceGamma), Component(rgb.n(1), deviceGamma),
                 Component(rgb.n(2), deviceGamma));
}

// Scales the reading by the white's luminance, as the model was, and adapts it from the display's
// white to D50. A reading equal to the white patch gives L 100 with a and b at 0.
Types::LabColor CalibrationAccuracyThread::ConvertXYZ2Lab(const XYZColor& reading) const {
  double wx, wy, wz;
  LCMS::cmsD50_XYZ(wx, wy, wz);
  double X, Y, Z;
  LCMS::cmsAdaptToIlluminant(reading.X / deviceWhiteY, reading.Y / deviceWhiteY, reading.Z / deviceWhiteY,
                             deviceSpaceX[0], deviceSpaceY[0], deviceSpaceZ[0], wx, wy, wz, X, Y, Z);
  double L, a, b;
  LCMS::cmsXYZ2Lab(X, Y, Z, L, a, b, wx, wy, wz);
  return makeLabColor(L, a, b);
}

double CalibrationAccuracyThread::CountDeltaE(const Types::LabColor& first, const Types::LabColor& second) const {
  return CIE2000::DeltaE2000(first.L, first.a, first.b, second.L, second.a, second.b);
}

// --- measuring ---------------------------------------------------------------------------

XYZColor CalibrationAccuracyThread::Measure() {
  return globals::gmeasure ? globals::gmeasure->Measure() : XYZColor{};
}

XYZColor CalibrationAccuracyThread::Measure(fw::Color c, int64_t delay) {
  std::shared_ptr<wndPatch> patch = wndPatch::Instance();
  patch->patchcolor = c;
  patch->Redraw();
  fw::Thread::Sleep(delay);
  return Measure();
}

// --- the run (worker) --------------------------------------------------------------------

bool CalibrationAccuracyThread::Halted() const { return Stopped() || globals::stopThread; }

// Parks the worker until the main thread has raised counter to target. The counter is a reference,
// looked at before each park, so a step already done costs no wait and an unrelated wake-up parks
// again. False means the run is stopped, even with the target reached.
bool CalibrationAccuracyThread::WaitCount(const int64_t& counter, int64_t target) {
  while (counter < target) {
    if (Halted()) return false;
    waiting_ = true;
    const bool going = WaitForUI();
    waiting_ = false;
    if (!going) return false;
  }
  return !Halted();
}

// The count goes up before the wake-up, so the worker finds its condition met. Only a worker
// parked in WaitCount is resumed.
void CalibrationAccuracyThread::Release() {
  ++releases_;
  if (waiting_ && GetState() == fw::Thread::State::Suspended) Resume();
}

// Needs painted_ at 0 on entry, since patch i waits for a count of i + 1.
bool CalibrationAccuracyThread::getDeviceSpace() {
  std::array<XYZColor, 5> readings{};
  for (size_t i = 0; i < readings.size(); ++i) {
    // Set before the step is posted, because step 3 reads it on the main thread.
    patchColor = ModelPatches()[i];
    UpdateUI({{"where", 3}});
    if (!WaitCount(painted_, static_cast<int64_t>(i) + 1)) return false;
    readings[i] = Measure();
    if (Halted()) return false;
    fw::Thread::Yield();
  }
  BuildModel(readings);
  return true;
}

void CalibrationAccuracyThread::Event_TaskRun() {
  UpdateUI({{"where", 1}});
  // The prompt's OK, then step 1 once the set has been read.
  if (!WaitCount(releases_, 1) || !WaitCount(releases_, 2)) return;
  if (!getDeviceSpace()) return;
  if (!ModelUsable()) {
    UpdateUI({{"where", 5}});
    return;
  }
  // The assertion is given back on every way out, an exception included.
  struct Awake {
    uint64_t id = plugins::StayAwake();
    // The id is initialised before this body runs, so a StayAwake that throws leaves the count as
    // it was.
    Awake() { ++gAwakeHeld; }
    ~Awake() {
      plugins::GoBackToSleep(id);
      --gAwakeHeld;
    }
  } awake;
  const size_t n = originColorsLab.size();
  for (size_t i = 0; i < n; ++i) {
    originColorsRGB[i] = ConvertLab2RGB(originColorsLab[i]);
    fw::Thread::Yield();
  }
  // The five model patches have brought painted_ to 5, so sample 0 waits for 6 and sample 1 for 7.
  const int64_t modelPatches = painted_;
  for (size_t i = 0; i < n; ++i) {
    UpdateUI({{"where", 2}, {"id", static_cast<int64_t>(i)}});
    if (Halted()) return;
    if (!WaitCount(painted_, modelPatches + static_cast<int64_t>(i) + 1)) return;
    measuredColorsXYZ[i] = Measure();
    // A stopped Measure returns zeros, which must not enter the results.
    if (Halted()) return;
    measuredColorsLab[i] = ConvertXYZ2Lab(measuredColorsXYZ[i]);
    deltaE[i] = CountDeltaE(originColorsLab[i], measuredColorsLab[i]);
    measuredColorsRGB[i] = ConvertLab2RGB(measuredColorsLab[i]);
    fw::Thread::Yield();
  }
  UpdateUI({{"where", 4}});
}

int CalibrationAccuracyThread::AwakeHeldForTests() { return gAwakeHeld; }

// --- the UI steps (main thread) ----------------------------------------------------------

bool CalibrationAccuracyThread::PrepareWindow() {
  // A run stopped while the prompt waited (its message answered since)
  // shows no patch nor progress window of the test.
  if (!TestRun::Ask(*wndPlaceSensor::Instance())) return false;
  globals::CalibrationOn();
  std::shared_ptr<wndPatch> patch = wndPatch::Instance();
  patch->Show();
  std::shared_ptr<wndProgress> progress = wndProgress::Instance();
  progress->Show();
  progress->Refresh(true);
  wndTarget::CloseIfOpen();
  patch->checkboard = false;
  patch->uniformity = false;
  patch->showuniformityresult = false;
  return true;
}

// True means the run was ended here, false that the set is loaded; the caller returns on true.
bool CalibrationAccuracyThread::FillLabColors() {
  std::optional<AccuracyReferenceFile::Set> set;
  const std::optional<fw::FolderItem>& file = globals::mCalibrationAccuracyFile;
  const std::string named = file ? " \"" + file->Name() + "\"" : "";
  // Why the set cannot be used, told with what becomes of the run.
  std::string reason = "No reference set was chosen.";
  if (file && file->Exists() && !file->IsFolder()) {
    std::unique_ptr<fw::TextInputStream> in;
    std::string text;
    try {
      in = fw::TextInputStream::Open(*file);
      if (in) text = in->ReadAll();
    } catch (const std::exception&) {
      // A stream that fails in ReadAll counts as unreadable, so no partial text is parsed.
      in.reset();
    }
    if (in) {
      set = AccuracyReferenceFile::Parse(text);
      reason = std::string(AccuracyReferenceFile::kWrongFormat) + " in the reference set" + named + ".";
    } else {
      reason = "The reference set" + named + " could not be read.";
    }
  } else if (file) {
    reason = "The reference set" + named + " could not be found.";
  }
  if (set) {
    names = std::move(set->names);
    originColorsLab = std::move(set->colours);
    const size_t n = originColorsLab.size();
    // The result vectors get the set's length while the worker still waits for step 1; it later
    // writes by index only.
    deltaE.assign(n, 0.0);
    measuredColorsLab.assign(n, {});
    measuredColorsXYZ.assign(n, {});
    originColorsRGB.assign(n, fw::RGB(0, 0, 0));
    measuredColorsRGB.assign(n, fw::RGB(0, 0, 0));
    return false;
  }
  // As a display that cannot be measured: one message, and a run with
  // finished tests goes on to its report.
  TestRun::EndRunWindows();
  fw::MsgBox(StoppedTest::Message(6, reason, ""));
  EndEarly();
  StoppedTest::KeepFinishedTests();
  return true;
}

// The main thread's way out when the test cannot go on. Callers touch no member afterwards, as the
// references dropped at its end may be the last ones.
void CalibrationAccuracyThread::EndEarly() {
  globals::CalibrationOn();
  if (std::shared_ptr<wndPatch> patch = wndPatch::IfOpen()) patch->Close();
  wndTarget::CloseIfOpen();
  wndProgress::CloseIfOpen();
  const TestRun::MainWindowHooks& main = TestRun::MainWindow();
  if (main.page) main.page(0);
  if (main.show) main.show();
  // The worker is never released: it wakes stopped and ends.
  Stop();
  // Compared with this first, so a task put there since is left alone.
  if (Task::Running(6).get() == this) Task::SetRunning(6, nullptr);
  if (globals::calibrationAccuracy.get() == this) globals::calibrationAccuracy.reset();
}

void CalibrationAccuracyThread::Report() {
  if (!globals::gReportXML) return;
  std::vector<ResultDocument::AccuracySample> samples;
  for (size_t i = 0; i < measuredColorsLab.size(); ++i)
    samples.push_back({names[i], originColorsLab[i], measuredColorsLab[i], deltaE[i], Packed(measuredColorsRGB[i])});
  ResultDocument::AddColorAccuracy(*globals::gReportXML, samples);
}

// Step 1 prompts and loads the set, 3 shows a model patch, 2 a sample patch, 4 reports and hands
// on, 5 ends a run without a usable model. In a stopped run no step is done, and Stop ends the
// worker's wait.
void CalibrationAccuracyThread::Event_UpdateUI(const fw::Dictionary& arguments) {
  if (!arguments.HasKey("where")) return;
  if (globals::stopThread) {
    Stop();
    return;
  }
  switch (arguments.Value("where").IntegerValue()) {
    case 1:
      // The run may have been stopped while the prompt was open, so Halted is asked before the
      // reference file is read.
      if (!PrepareWindow() || Halted() || FillLabColors()) return;
      Release();
      break;
    case 2: {
      const int64_t id = arguments.HasKey("id") ? arguments.Value("id").IntegerValue() : -1;
      if (id < 0 || static_cast<size_t>(id) >= originColorsRGB.size()) return;
      std::shared_ptr<wndPatch> patch = wndPatch::Instance();
      patch->patchcolor = originColorsRGB[static_cast<size_t>(id)];
      patch->Redraw();
      // Counted after the redraw and before Release: the worker takes the count as leave to
      // measure and would park again on the old one.
      ++painted_;
      Release();
      break;
    }
    case 3: {
      std::shared_ptr<wndPatch> patch = wndPatch::Instance();
      patch->patchcolor = patchColor;
      patch->Redraw();
      ++painted_;
      Release();
      break;
    }
    case 4: {
      if (auto progress = fw::detail::FindOpenWindow(typeid(wndProgress))) progress->Hide();
      if (std::shared_ptr<wndPatch> patch = wndPatch::IfOpen()) patch->Hide();
      Report();
      globals::CalibrationOn();
      // Emptied before nextTest, so the finished task is no longer listed as running when the run
      // moves on.
      Task::SetRunning(6, nullptr);
      if (TestRun::MainWindow().nextTest) TestRun::MainWindow().nextTest(6);
      break;
    }
    case 5:
      // Readings that give no model: the test stops, the run keeps its
      // finished tests.
      TestRun::EndRunWindows();
      fw::MsgBox(StoppedTest::Message(6, kModelFailed, ""));
      EndEarly();
      StoppedTest::KeepFinishedTests();
      break;
    default:
      break;
  }
}

// --- the chooser's start -----------------------------------------------------------------

void CalibrationAccuracyThread::StartFromChooser() {
  StartTest(6, globals::calibrationAccuracy, globals::currentthread);
}

void CalibrationAccuracyThread::RegisterWithChooser() { wndCalibrationAccuracy::Starter() = StartFromChooser; }
