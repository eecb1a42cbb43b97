/*
 * Runs the room-light job as a chain of single-shot timer passes. Event_Action hands a pass to the
 * job gate, AmbientLightTimerEvent measures under the colorimeter lock, and StoreValue shifts the
 * result into fAmbientVals, from which the average, the status text and the warning icon are
 * derived. GetStatus must run before DoRefreshRLSDisplays, because it leaves the average in the
 * application object, where the switching pass picks it up. Each arming gives one pass, so the
 * chain goes on only because a pass ends by reaching Start(-1).
 */
#include "utility/AmbientLightTimer.h"

#include <cmath>

#include "globals/RoomLightRule.h"
#include "utility/JobGate.h"
#include "utility/Jobs.h"
#include "utility/TextFills.h"
#include "utility/UtilityApp.h"
#include "utility/UtilityStrings.h"
#include "utility/UtilityStringsCHANGED.h"

namespace utility {

namespace {

// Readings beyond this are no room light and no longer whole numbers a
// 64-bit integer holds exactly.
constexpr double kLargestReading = 1e15;

bool Storable(double y) { return std::isfinite(y) && std::fabs(y) < kLargestReading; }

// The colorimeter object of one reading, opened when it reports no device
// and released whatever way the reading ends.
class FreshSensor {
 public:
  // A device already present leaves status_ at 0, so Present() then rests on the presence check
  // alone; after Initialize both the status and a second presence check must agree.
  FreshSensor() : sensor_(plugins::Vomerix::New("CTavrelH")) {
    if (!sensor_.DeviceIsPresent()) status_ = sensor_.Initialize(2, 0);
  }
  ~FreshSensor() {
    if (!sensor_.IsNil()) sensor_.Release();
  }
  FreshSensor(const FreshSensor&) = delete;
  FreshSensor& operator=(const FreshSensor&) = delete;
  bool Present() const { return status_ == 0 && sensor_.DeviceIsPresent(); }
  const plugins::Vomerix& sensor() const { return sensor_; }

 private:
  plugins::Vomerix sensor_;
  int64_t status_ = 0;
};

}  // namespace

RoomLightReading ReadRoomLight(plugins::XYZColor& reading) {
  FreshSensor device;
  if (!device.Present()) return RoomLightReading::kNoSensor;
  // The first reading after a pause is not trusted; its status neither.
  device.sensor().ReadAmbientLight(reading);
  UtilityApp::AllowEventsFor(AmbientLightTimer::kTicksBetweenReadings);
  if (device.sensor().ReadAmbientLight(reading) != 0) return RoomLightReading::kReadError;
  return Storable(reading.Y) ? RoomLightReading::kRead : RoomLightReading::kReadError;
}

bool SensorAnswers() {
  FreshSensor device;
  return device.Present();
}

AmbientLightTimer::AmbientLightTimer() {
  Trace("AmbientLightTimer.Constructor");
  Stop();
  fEnabled = true;
  ClearMeasurements();
}

void AmbientLightTimer::ClearMeasurements() { fAmbientVals.fill(-1); }

bool AmbientLightTimer::Disable() {
  const bool was = fEnabled;
  fEnabled = false;
  return was;
}

bool AmbientLightTimer::StoreValue(const plugins::XYZColor& reading) {
  // A broken reply never becomes part of the average.
  if (!Storable(reading.Y)) return false;
  // Shifts from the old end, so each value is copied before its slot is overwritten: a 3 pushed
  // into {20, -1, -1, -1, -1} gives {3, 20, -1, -1, -1}.
  for (int i = kReadingCount - 1; i > 0; --i) fAmbientVals[i] = fAmbientVals[i - 1];
  fAmbientVals[0] = static_cast<int64_t>(std::trunc(reading.Y));
  return true;
}

int64_t AmbientLightTimer::GetAverageLevel() const {
  double sum = 0;
  int count = 0;
  for (const int64_t value : fAmbientVals) {
    if (value == -1) continue;
    sum += static_cast<double>(value);
    ++count;
  }
  if (count == 0) return -1;
  // Truncation decides at the edge of a band: 20, 20, 20, 3 and 3 give 13.2, so 13, still within
  // the band that ends at 13.
  return static_cast<int64_t>(std::trunc(sum / count));
}

std::string AmbientLightTimer::GetLightLevelString(float level, std::string& word) {
  if (level == -1.0f) word = UtilityStrings::kWaitingForMeasurements();
  else word = RoomLightRule::LevelName(RoomLightRule::LevelFor(level), "");
  return UtilityStringsCHANGED::kAmbientLightLevel() + word;
}

std::string AmbientLightTimer::GetStatus(bool& warn) {
  UtilityApp* app = UtilityApp::Current();
  const int64_t calibrationLevel = WholePreference("AmbientLevel");
  const int64_t average = GetAverageLevel();
  if (app) app->fCurrentAmbientAverageVal = average;
  const bool recorded = calibrationLevel >= 1;
  // Without a stored level the newest reading is the reference, so a sudden change warns: 40 after
  // 10 and 10 averages 20, Medium against High.
  const int64_t reference = recorded ? calibrationLevel : fAmbientVals[0];
  std::string referenceWord, averageWord;
  GetLightLevelString(static_cast<float>(reference), referenceWord);
  GetLightLevelString(static_cast<float>(average), averageWord);
  // "#1" takes the average's word, "#2" the reference's, in all four texts.
  const RoomLightReport report =
      MakeRoomLightReport(true, recorded, averageWord, referenceWord, app && app->fIsInRLSSet);
  // The set flag passed to the report is what an earlier switching pass left, since this job's own
  // switching runs after the status is written.
  warn = report.warning;
  const std::string ends = std::string(kLineEnd) + kLineEnd;
  return report.text.substr(0, report.text.size() - ends.size());
}

AmbientLightTimer::Outcome AmbientLightTimer::Measure() {
  UtilityApp* app = UtilityApp::Current();
  // The lock held elsewhere skips this reading (the status-log line says
  // so); the utility goes on.
  if (!app || !app->DoMutexSetBusy()) return Outcome::kSkipped;
  plugins::XYZColor reading{};
  bool good = false;
  try {
    good = ReadRoomLight(reading) == RoomLightReading::kRead && StoreValue(reading);
  } catch (...) {
    app->DoMutexClearBusy();
    throw;
  }
  app->DoMutexClearBusy();
  return good ? Outcome::kGood : Outcome::kFailed;
}

bool AmbientLightTimer::TakeMeasurement() { return Measure() == Outcome::kGood; }

void AmbientLightTimer::AmbientLightTimerEvent() {
  UtilityApp* app = UtilityApp::Current();
  // A disabled job counts as skipped, so the last status and icon stay and only the re-arming at
  // the end takes place.
  const Outcome outcome = fEnabled ? Measure() : Outcome::kSkipped;
  if (app && outcome != Outcome::kSkipped) {
    bool warn = false;
    if (outcome == Outcome::kGood) {
      app->fStatusAmbient = GetStatus(warn) + kLineEnd;
      app->DoSetMenuIcon(warn ? 2 : 0, -1, -1, -1);
    } else {
      app->DoSetMenuIcon(1, -1, -1, -1);
      app->fStatusAmbient = UtilityStringsCHANGED::IDS_AmbientMonitoringSuspended1() + kLineEnd;
    }
    // The section ends with an empty line.
    app->fStatusAmbient += kLineEnd;
  }
  if (app && outcome == Outcome::kGood) app->DoRefreshRLSDisplays(true);
  // A fatal error on the way quits the utility: nothing is armed then.
  if (app && app->fQuitting) return;
  Start(-1);
}

void AmbientLightTimer::Start(int64_t ms) {
  Trace("AmbientLightTimer.Start " + std::to_string(ms));
  const int64_t minutes = WholePreference("MeasureAmbient");
  const int64_t period = ms == -1 ? minutes * 60000 : ms;
  // The preference decides even when a time is given: Start(60000) with a preference of 0 stops
  // the job.
  if (minutes >= 1) {
    SetMode(kModeSingle);
    SetPeriod(period);
  } else {
    Stop();
  }
}

void AmbientLightTimer::SetPeriod(int64_t ms) {
  // Switched off while the period changes and on again afterwards, which restarts the countdown.
  SetEnabled(false);
  fw::Timer::SetPeriod(ms);
  SetEnabled(true);
}

void AmbientLightTimer::Stop() { SetMode(kModeOff); }

void AmbientLightTimer::Event_Action() {
  RunJobGate(kAmbientJob, [this](int64_t ms) { Start(ms); }, [this] { AmbientLightTimerEvent(); });
}

}  // namespace utility
