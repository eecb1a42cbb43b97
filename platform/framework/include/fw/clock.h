// The one clock of the system. Every tick count, timer, sleep and time-out
// reads it, so a test can make it run faster than real time or drive it by
// hand and still see the same ordering of events.
#pragma once

#include <cstdint>
#include <memory>

namespace fw {

class ClockSource {
 public:
  virtual ~ClockSource() = default;
  // Monotonic microseconds from an arbitrary origin.
  virtual int64_t NowMicroseconds() = 0;
  // Wall-clock seconds since 1970-01-01 00:00 UTC.
  virtual double WallSeconds() = 0;
  // True when time moves only when told to (see DrivenClock).
  virtual bool Driven() const { return false; }
  // Real microseconds that correspond to `clockMicroseconds` of this clock.
  virtual int64_t RealMicrosecondsFor(int64_t clockMicroseconds) const { return clockMicroseconds; }
  // The other way round: clock microseconds that pass in `realMicroseconds`
  // while fw waits for something outside the process (a driven clock moves
  // with real time during such waits).
  virtual int64_t ClockMicrosecondsFor(int64_t realMicroseconds) const { return realMicroseconds; }
  // Moves a driven clock forward; real clocks ignore it.
  virtual void AdvanceTo(int64_t /*microseconds*/) {}
};

// Real steady time, optionally running `scale` times faster than the wall.
class SteadyClock : public ClockSource {
 public:
  explicit SteadyClock(double scale = 1.0);
  int64_t NowMicroseconds() override;
  double WallSeconds() override;
  int64_t RealMicrosecondsFor(int64_t clockMicroseconds) const override;
  int64_t ClockMicrosecondsFor(int64_t realMicroseconds) const override;

 private:
  double scale_;
  int64_t realOrigin_;
  double wallOrigin_;
};

// A clock that moves only when advanced. When the event loop has nothing to
// do before its next deadline it advances the clock to that deadline at once,
// so long waits in tests cost no real time. It moves with real time instead
// while the wait is for the outside, while a person at a real display
// watches a run on the virtual hardware, and, unless the tests drive sim
// time (TAVREL_SIM_PACING=driven, see sim/sim.h), while Application::Run
// runs: a program that runs until it is quit would else run its periodic
// jobs back to back.
class DrivenClock : public ClockSource {
 public:
  explicit DrivenClock(int64_t startMicroseconds = 0, double wallStartSeconds = 1.7e9);
  int64_t NowMicroseconds() override { return now_; }
  double WallSeconds() override;
  bool Driven() const override { return true; }
  void AdvanceTo(int64_t microseconds) override;
  void Advance(int64_t microseconds) { AdvanceTo(now_ + microseconds); }

 private:
  int64_t now_;
  int64_t start_;
  double wallStart_;
};

// Replaces the clock; nullptr restores the automatic choice. Meant to be
// called before timers are armed (armed timers keep their deadlines).
//
// The automatic choice, made on first use of the clock: under a simulation
// description (sim::Enabled()) the sim clock, a driven clock whose advancing
// moves sim time on so that the description's events fall due, and whose
// WallSeconds are the real wall clock's however far sim time has run; else
// the real steady clock.
void SetClockSource(std::shared_ptr<ClockSource> source);
ClockSource& Clock();

int64_t Microseconds();  // the clock's microseconds
int64_t Ticks();         // the same time in ticks of 1/60 s
double WallSeconds();    // seconds since 1970 UTC, from the same clock

}  // namespace fw
