#include "fw/clock.h"

#include <chrono>
#include <cmath>

#include "internal.h"
#include "sim/sim.h"

namespace fw {
namespace {

double RealWallSeconds() {
  using namespace std::chrono;
  return duration_cast<duration<double>>(system_clock::now().time_since_epoch()).count();
}

// Sim time of the virtual hardware. Moving this clock moves sim time, so the
// description's events fall due as fw's waits pass. Sim time runs ahead of
// the wall whenever a wait jumps to its deadline (a run of measurements, a
// modal loop with a far timer due), so the dates of this clock are the
// wall clock's: what the application stores or shows as a date is today.
class SimClock : public ClockSource {
 public:
  int64_t NowMicroseconds() override { return std::llround(sim::Now() * 1e6); }
  double WallSeconds() override { return RealWallSeconds(); }
  bool Driven() const override { return true; }
  void AdvanceTo(int64_t microseconds) override {
    const int64_t now = NowMicroseconds();
    if (microseconds > now) sim::Advance(static_cast<double>(microseconds - now) / 1e6);
  }
};

// The sim clock under a simulation description, else real steady time.
std::shared_ptr<ClockSource> AutomaticSource() {
  if (sim::Enabled()) return std::make_shared<SimClock>();
  return std::make_shared<SteadyClock>();
}

std::shared_ptr<ClockSource>& Source() {
  static std::shared_ptr<ClockSource> source = AutomaticSource();
  return source;
}

}  // namespace

SteadyClock::SteadyClock(double scale)
    : scale_(scale > 0 ? scale : 1.0), realOrigin_(detail::RealMicroseconds()), wallOrigin_(RealWallSeconds()) {}

int64_t SteadyClock::NowMicroseconds() {
  int64_t real = detail::RealMicroseconds() - realOrigin_;
  return scale_ == 1.0 ? real : static_cast<int64_t>(static_cast<double>(real) * scale_);
}

double SteadyClock::WallSeconds() { return wallOrigin_ + static_cast<double>(NowMicroseconds()) / 1e6; }

int64_t SteadyClock::RealMicrosecondsFor(int64_t clockMicroseconds) const {
  return static_cast<int64_t>(std::ceil(static_cast<double>(clockMicroseconds) / scale_));
}

int64_t SteadyClock::ClockMicrosecondsFor(int64_t realMicroseconds) const {
  return static_cast<int64_t>(static_cast<double>(realMicroseconds) * scale_);
}

DrivenClock::DrivenClock(int64_t startMicroseconds, double wallStartSeconds)
    : now_(startMicroseconds), start_(startMicroseconds), wallStart_(wallStartSeconds) {}

double DrivenClock::WallSeconds() { return wallStart_ + static_cast<double>(now_ - start_) / 1e6; }

void DrivenClock::AdvanceTo(int64_t microseconds) {
  if (microseconds > now_) now_ = microseconds;
}

void SetClockSource(std::shared_ptr<ClockSource> source) {
  Source() = source ? std::move(source) : AutomaticSource();
}

ClockSource& Clock() { return *Source(); }
int64_t Microseconds() { return Clock().NowMicroseconds(); }
int64_t Ticks() { return Microseconds() * 60 / 1000000; }
double WallSeconds() { return Clock().WallSeconds(); }

namespace detail {
int64_t RealMicroseconds() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace detail

}  // namespace fw
