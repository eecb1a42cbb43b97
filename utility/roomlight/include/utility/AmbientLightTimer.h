// The room-light job: every few minutes ("MeasureAmbient") it reads the room
// light with the colorimeter, keeps the five newest readings, compares the
// level of their average with the level measured at the display's
// calibration ("AmbientLevel"; the newest reading when none was stored),
// writes the room-light section of the status explanation and the room-light
// level of the status icon, and after each good reading lets room-light
// switching assign each display of a room-light set its member for the level.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "fw/timer.h"
#include "globals/PluginClasses.h"

namespace utility {

// One room-light reading on a colorimeter object of its own ("CTavrelH"),
// opened when it reports no device and released before the call returns:
// the first reading is discarded, the second, 8 ticks later, counts. The
// caller holds the colorimeter lock. A Y that is no finite number is a
// reading error.
enum class RoomLightReading { kRead, kNoSensor, kReadError };
RoomLightReading ReadRoomLight(plugins::XYZColor& reading);
// Whether a colorimeter answers, on an object of its own released again.
bool SensorAnswers();

class AmbientLightTimer : public fw::Timer {
 public:
  static constexpr int kReadingCount = 5;
  // Between the discarded first reading and the one that counts.
  static constexpr int64_t kTicksBetweenReadings = 8;

  // Stopped, enabled, no readings.
  AmbientLightTimer();

  // All five readings empty (−1).
  void ClearMeasurements();
  // The previous enabled flag; measuring is off afterwards.
  bool Disable();
  void Enable() { fEnabled = true; }
  // Pushes the reading's Y, truncated toward zero, in as the newest; the
  // oldest is lost. A Y that is no finite number, or too large for a whole
  // number, is not stored (false).
  bool StoreValue(const plugins::XYZColor& reading);
  // The mean of the readings that are not −1, truncated; −1 without any.
  int64_t GetAverageLevel() const;
  // "Room Light Level: " and the level's word, which `word` receives:
  // "(Waiting For Measurements)" for exactly −1, "Very Low" up to 3,
  // "Moderately Low" up to 13, "Medium" up to 30, "High" up to 65, "Very
  // High" above.
  static std::string GetLightLevelString(float level, std::string& word);
  // The room-light status text (without line ends); `warn` is set when the
  // average's word differs from the reference's. Stores the average in the
  // application object's fCurrentAmbientAverageVal.
  std::string GetStatus(bool& warn);
  // One reading under the colorimeter lock: true when it was taken and
  // stored.
  bool TakeMeasurement();
  // One pass: the reading, the status section, the icon level, the
  // switching pass after a good reading; then the job re-armed.
  void AmbientLightTimerEvent();
  // Arms the job once after `ms` (−1: "MeasureAmbient" minutes); a period
  // preference below 1 stops it instead.
  void Start(int64_t ms);
  // The countdown restarts from zero.
  void SetPeriod(int64_t ms);
  void Stop();
  bool Running() const { return Mode() != kModeOff; }

  // Index 0 the newest; −1 an empty slot.
  std::array<int64_t, kReadingCount> fAmbientVals{};
  bool fEnabled = true;

 protected:
  void Event_Action() override;

 private:
  enum class Outcome { kGood, kFailed, kSkipped };
  // kSkipped: the colorimeter lock is held elsewhere; nothing was measured.
  Outcome Measure();
};

}  // namespace utility
