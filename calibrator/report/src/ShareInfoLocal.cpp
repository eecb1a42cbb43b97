// The main application's record parts: measurements, calibration, tuning,
// hardware.
#include "reportlocal/ShareInfoLocal.h"

#include <cmath>
#include <memory>

#include "displayinfo/DisplayInfo.h"
#include "displayinfo/DisplayInfoKeys.h"
#include "fw/exceptions.h"
#include "fw/format.h"
#include "fw/thread.h"
#include "globals/Globals.h"
#include "report/ShareInfoElements.h"
#include "report/ShareInfoRecord.h"
#include "tune/TavrelTune.h"

namespace ShareInfoLocal {

namespace {

using plugins::LumtraProperty;
using plugins::LumtraRamp;
using plugins::XYZColor;

// Pairs the ramp to ask the library for with the start of its element names. The prefix points at
// a string literal, so it stays valid for the whole run and needs no owner.
struct RampKind {
  LumtraRamp ramp;
  const char* prefix;
};

// Kinds 4 and 5 share the prefix Whi. The two grey ramps are told apart in a record only by their
// parent, the Measurements of the Monitor or those of the Calibration.
RampKind KindOf(int64_t kind) {
  switch (kind) {
    case 1: return {LumtraRamp::UncorrectedRed, "Red"};
    case 2: return {LumtraRamp::UncorrectedGrn, "Grn"};
    case 3: return {LumtraRamp::UncorrectedBlu, "Blu"};
    case 4: return {LumtraRamp::UncorrectedWhi, "Whi"};
    case 5: return {LumtraRamp::CorrectedWhi, "Whi"};
  }
  // Reached for a number outside 1 to 5, as every case returns. AddXXXRamp calls this before it
  // touches the document, so a wrong kind adds no elements.
  throw fw::InvalidArgumentException("AddXXXRamp: no ramp of kind " + std::to_string(kind));
}

// A setting without a name, such as 3 or 5, becomes Unknown instead of stopping the record.
const char* GrayBalanceModeText(int64_t mode) {
  switch (mode) {
    case 0: return "Off";
    case 1: return "Faster";
    case 2: return "Better";
    case 6: return "Deeper";
  }
  return "Unknown";
}

// The getter comes in as a pointer to member, so one helper serves all the three-part readings. It
// fills color by reference, and the text is made from whatever it leaves there.
void AddReading(fw::XmlDocument& doc, fw::XmlNode& parent, const char* name, const plugins::Lumtra& display,
                void (plugins::Lumtra::*get)(XYZColor&) const) {
  XYZColor color;
  (display.*get)(color);
  ShareInfo::AddTextElement(doc, parent, name, XYZ2Str(color));
}

const char* OnOff(bool on) { return on ? "on" : "off"; }

// Adapts the functions of this namespace to the interface through which the shared record code
// calls the application; it holds no state of its own.
class MainApplicationParts : public ShareInfo::LocalParts {
 public:
  // The namespace qualifier is needed: the bare name would find this member first, and it would
  // call itself without end.
  void WriteType(fw::XmlDocument& doc, bool isError) override { ShareInfoLocal::WriteType(doc, isError); }
  void CreateRecord(fw::XmlDocument& doc, fw::XmlNode& root, const plugins::Lumtra& display,
                    const fw::XmlDocument* resultDocument) override {
    ShareInfoLocal::CreateRecord(doc, root, display, resultDocument);
  }
};

}  // namespace

void WriteType(fw::XmlDocument& doc, bool isError) {
  // The root element must already exist, since the type is added beneath it.
  fw::XmlNode root = doc.DocumentElement();
  ShareInfo::AddTextElement(doc, root, "ReportType", isError ? "ErrorReport" : "ShareInfo");
}

void CreateRecord(fw::XmlDocument& doc, fw::XmlNode& parent, const plugins::Lumtra& display,
                  const fw::XmlDocument* /*resultDocument: the analysis application's*/) {
  if (!display.IsNil()) {
    AddInformation(doc, parent, display);
  } else {
    const plugins::LumtraTracker& tracker = Globals::gGammaTracker;
    // The list is refreshed before the walk starts, not during it, because each step asks the
    // tracker for the display after the current one.
    DisplayInfo::UpdateGammaObjects(tracker);
    // A nil display ends the walk, so an empty list adds no Information and the record goes
    // straight on to Hardware.
    for (plugins::Lumtra d = tracker.GetFirstGammaObject(); !d.IsNil(); d = tracker.GetNextGammaObject(d)) {
      AddInformation(doc, parent, d);
      fw::Thread::Yield();
    }
  }
  // Stands outside the branch, so the record has one Hardware element however many displays were
  // described.
  AddHardwareMonitor(doc, parent);
}

void AddInformation(fw::XmlDocument& doc, fw::XmlNode& parent, const plugins::Lumtra& display) {
  fw::XmlNode information = ShareInfo::AddElement(doc, parent, "Information");
  fw::XmlNode monitor = ShareInfo::AddMonitor(doc, information, display);
  // Goes under monitor, while the calibration goes under information. Called after AddMonitor has
  // filled the element, it puts Measurements behind the other children.
  AddMeasurements(doc, monitor, display);
  AddCalibration(doc, information, display);
}

void AddMeasurements(fw::XmlDocument& doc, fw::XmlNode& parent, const plugins::Lumtra& display) {
  fw::XmlNode measurements = ShareInfo::AddElement(doc, parent, "Measurements");
  AddReading(doc, measurements, "Black", display, &plugins::Lumtra::GetUncorrectedBlack);
  AddReading(doc, measurements, "White", display, &plugins::Lumtra::GetUncorrectedWhite);
  AddReading(doc, measurements, "Gray", display, &plugins::Lumtra::GetUncorrectedGray);
  // Kind 5, the grey ramp after calibration, is left to AddCalibration. A kind for which the
  // library holds nothing adds no elements.
  for (int64_t kind = 1; kind <= 4; ++kind) AddXXXRamp(display, doc, measurements, kind);
}

void AddCalibration(fw::XmlDocument& doc, fw::XmlNode& parent, const plugins::Lumtra& display) {
  namespace key = DisplayInfo::Keys;
  fw::XmlNode calibration = ShareInfo::AddElement(doc, parent, "Calibration");

  fw::XmlNode target = ShareInfo::AddElement(doc, calibration, "TargetValues");
  AddReading(doc, target, "WhitePoint", display, &plugins::Lumtra::GetTargetWhitePoint);
  ShareInfo::AddTextElement(doc, target, "Gamma", fw::Format(display.GetTargetGamma(), "0.0"));
  ShareInfo::AddTextElement(doc, target, "Brightness", fw::DoubleToText(display.GetTargetWhiteLuminance()));
  // One setting feeds three elements. 1 gives on, off, Faster; 2 gives off, on, Better; 6 gives
  // off, off, Deeper. Both switches can thus be off while a mode is set, and only GrayBalanceMode
  // tells 0 and 6 apart.
  const int64_t grayBalanced = display.Get(LumtraProperty::mGrayBalanced);
  ShareInfo::AddTextElement(doc, target, "GrayBalance", OnOff(grayBalanced == 1));
  ShareInfo::AddTextElement(doc, target, "GrayBalanceIter", OnOff(grayBalanced == 2));
  ShareInfo::AddTextElement(doc, target, "GrayBalanceMode", GrayBalanceModeText(grayBalanced));
  // Any positive value counts as on here, whereas the certification below is on for exactly 1.
  ShareInfo::AddTextElement(doc, target, "AmbientLight", OnOff(display.Get(LumtraProperty::mAmbientLight) > 0));
  ShareInfo::AddTextElement(doc, target, "TavrelCertification",
                            OnOff(display.Get(LumtraProperty::mCertifyThisDisplay) == 1));

  ShareInfo::AddTextElement(doc, calibration, "TargetName", display.GetTargetName());
  ShareInfo::AddTextElement(doc, calibration, "CalibrationMode",
                            DisplayInfo::GetValue(display, key::CalibrationMode, ""));
  ShareInfo::AddTextElement(doc, calibration, "ProfileName", DisplayInfo::GetValue(display, key::ProfileName, ""));

  // A second element called Measurements, apart from the one under Monitor. Black, White and the
  // Whi group occur in both, so a reader has to go by the parent.
  fw::XmlNode measurements = ShareInfo::AddElement(doc, calibration, "Measurements");
  double gamma = 0, fit = 0;
  display.GammaCalibrated(gamma, fit);
  ShareInfo::AddTextElement(doc, measurements, "CalibratedGamma", fw::Format(gamma, "0.0"));
  // Both variables are cleared between the calls, so a call that leaves them untouched gives 0.0
  // and not the calibrated gamma again. The fit is fetched because the call demands it, but it is
  // not written.
  gamma = fit = 0;
  display.GammaUncalibrated(gamma, fit);
  ShareInfo::AddTextElement(doc, measurements, "UncalibratedGamma", fw::Format(gamma, "0.0"));
  AddReading(doc, measurements, "Black", display, &plugins::Lumtra::GetCorrectedBlack);
  AddReading(doc, measurements, "White", display, &plugins::Lumtra::GetCorrectedWhite);
  AddReading(doc, measurements, "Red", display, &plugins::Lumtra::GetCorrectedRed);
  AddReading(doc, measurements, "Green", display, &plugins::Lumtra::GetCorrectedGreen);
  AddReading(doc, measurements, "Blue", display, &plugins::Lumtra::GetCorrectedBlue);
  AddXXXRamp(display, doc, measurements, 5);

  AddTavrelTune(doc, calibration, display);
}

// Asks the library twice: first without a buffer, to learn the count, then with one of that size.
void AddXXXRamp(const plugins::Lumtra& display, fw::XmlDocument& doc, fw::XmlNode& parent, int64_t kind) {
  const RampKind k = KindOf(kind);
  int32_t count = 0, time = 0;
  display.GetRamp(k.ramp, count, time, nullptr);
  // Negative means that no ramp is held, and the whole group stays out. A count of 0 is different:
  // it still writes the Count and Time elements and an empty Ramp. Leaving here also keeps a
  // negative number out of the cast to size_t below, where it would become a huge size.
  if (count < 0) return;
  // The library never stores more than this; a larger count is not trusted
  // with a buffer.
  if (count > plugins::Lumtra::kMaxRampSamples)
    throw fw::OutOfBoundsException("AddXXXRamp: " + std::to_string(count) + " samples");
  std::vector<XYZColor> samples(static_cast<size_t>(count));
  // An empty vector may give a null pointer, which is how the call above asks for the count alone,
  // so the second call is skipped.
  if (count > 0) display.GetRamp(k.ramp, count, time, samples.data());
  const std::string prefix = k.prefix;
  ShareInfo::AddTextElement(doc, parent, prefix + "Count", std::to_string(count));
  ShareInfo::AddTextElement(doc, parent, prefix + "Time", std::to_string(time));
  // The size is made signed before 1 is taken off, so an empty ramp gives -1 and not the largest
  // unsigned number. 16 samples give 15.
  WriteRamp(doc, parent, prefix + "Ramp", static_cast<int64_t>(samples.size()) - 1, samples);
}

// Spaces the samples 256 / (n + 1) apart and shifts them so that the last lands at or just below
// 255. For lastIndex 2 the step is 85.33 and the offset trunc(255 - 170.67) = 84, which gives 84,
// 169 and 254.
std::vector<int64_t> RampLevels(int64_t lastIndex) {
  std::vector<int64_t> levels;
  // One sample has no spacing, so it gets no level; its ramp element stays empty although the
  // count says 1.
  if (lastIndex <= 0) return levels;
  const double n = static_cast<double>(lastIndex);
  // Truncated here and again in each level, so the last level is 255 only when the step comes out
  // whole. 16 samples: offset 15, last 240 + 15 = 255. 17 samples: offset 14, last trunc(240.94 +
  // 14) = 254.
  const int64_t offset = static_cast<int64_t>(std::trunc(255.0 - n * 256.0 / (n + 1.0)));
  for (int64_t i = 0; i <= lastIndex; ++i)
    levels.push_back(static_cast<int64_t>(std::trunc(static_cast<double>(i) * 256.0 / (n + 1.0) + offset)));
  return levels;
}

void WriteRamp(fw::XmlDocument& doc, fw::XmlNode& parent, const std::string& name, int64_t lastIndex,
               const std::vector<plugins::XYZColor>& samples) {
  fw::XmlNode ramp = ShareInfo::AddElement(doc, parent, name);
  const std::vector<int64_t> levels = RampLevels(lastIndex);
  // Keeps samples[i] below within the vector. More samples than levels is allowed, as with a
  // single sample, which has none.
  if (levels.size() > samples.size())
    throw fw::OutOfBoundsException("WriteRamp: " + std::to_string(levels.size()) + " levels for " +
                                   std::to_string(samples.size()) + " samples");
  // GrnRamp gives G, so a sample at level 127 becomes the element G127.
  const std::string letter = name.substr(0, 1);
  for (size_t i = 0; i < levels.size(); ++i) {
    ShareInfo::AddTextElement(doc, ramp, letter + std::to_string(levels[i]), XYZ2Str(samples[i]));
    fw::Thread::Yield();
  }
}

std::string XYZ2Str(const plugins::XYZColor& color) {
  // Format writes "." whatever the locale, and a negative component keeps
  // its sign (unset readings are -1).
  return fw::Format(color.X, "#0.0000") + ";" + fw::Format(color.Y, "#0.0000") + ";" + fw::Format(color.Z, "#0.0000");
}

// The fallback at the end serves three cases: no active tuning, a text that does not parse, and a
// document without a root.
void AddTavrelTune(fw::XmlDocument& doc, fw::XmlNode& parent, const plugins::Lumtra& display) {
  if (TavrelTune::Active(display)) {
    // Declared outside the try block because a node that is still null afterwards is the sign that
    // nothing was imported.
    fw::XmlNode imported;
    try {
      fw::XmlDocument tuning = fw::XmlDocument::Parse(TavrelTune::GetXML(display));
      fw::XmlNode root = tuning.DocumentElement();
      // A node belongs to the document that made it, so it has to be imported before it can be
      // appended here. The true asks for the whole subtree; tuning itself ends with this block.
      if (!root.IsNull()) imported = doc.ImportNode(root, true);
    } catch (const fw::XMLException&) {
      // A tuning text that does not parse is reported as no tuning, rather
      // than costing the whole record.
    }
    if (!imported.IsNull()) {
      // Outside the try block, so an XML failure while changing the record itself is not taken for
      // a bad tuning text. The imported root keeps its own name and children, and Active follows
      // them.
      fw::XmlNode tune = parent.AppendChild(imported);
      ShareInfo::AddTextElement(doc, tune, "Active", "yes");
      return;
    }
  }
  fw::XmlNode tune = ShareInfo::AddElement(doc, parent, "TavrelTune");
  ShareInfo::AddTextElement(doc, tune, "Active", "no");
}

// Describes the global display and list, even when the record was asked for some other display.
void AddHardwareMonitor(fw::XmlDocument& doc, fw::XmlNode& parent) {
  ShareInfo::AddHardwareMonitor(doc, parent, Globals::gGamma, Globals::gGammaTracker);
}

void Install() {
  // ShareInfo::CreateRecord gets its application parts from here. Calling Install again simply
  // puts a new object in place, which the tests use to restore parts they removed.
  ShareInfo::SetLocalParts(std::make_shared<MainApplicationParts>());
  ShareInfo::InstallErrorWindowReports();
}

}  // namespace ShareInfoLocal
