#include "fw/clock.h"

#include <chrono>
#include <cmath>

namespace fw {
namespace {

int64_t RealSteadyMicroseconds() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

double RealWallSeconds() {
  using namespace std::chrono;
  return duration_cast<duration<double>>(system_clock::now().time_since_epoch()).count();
}

std::shared_ptr<ClockSource>& Source() {
  static std::shared_ptr<ClockSource> source = std::make_shared<SteadyClock>();
  return source;
}

}  // namespace

SteadyClock::SteadyClock(double scale)
    : scale_(scale > 0 ? scale : 1.0), realOrigin_(RealSteadyMicroseconds()), wallOrigin_(RealWallSeconds()) {}

int64_t SteadyClock::NowMicroseconds() {
  int64_t real = RealSteadyMicroseconds() - realOrigin_;
  return scale_ == 1.0 ? real : static_cast<int64_t>(static_cast<double>(real) * scale_);
}

double SteadyClock::WallSeconds() { return wallOrigin_ + static_cast<double>(NowMicroseconds()) / 1e6; }

int64_t SteadyClock::RealMicrosecondsFor(int64_t clockMicroseconds) const {
  return static_cast<int64_t>(std::ceil(static_cast<double>(clockMicroseconds) / scale_));
}

DrivenClock::DrivenClock(int64_t startMicroseconds, double wallStartSeconds)
    : now_(startMicroseconds), start_(startMicroseconds), wallStart_(wallStartSeconds) {}

double DrivenClock::WallSeconds() { return wallStart_ + static_cast<double>(now_ - start_) / 1e6; }

void DrivenClock::AdvanceTo(int64_t microseconds) {
  if (microseconds > now_) now_ = microseconds;
}

void SetClockSource(std::shared_ptr<ClockSource> source) {
  Source() = source ? std::move(source) : std::make_shared<SteadyClock>();
}

ClockSource& Clock() { return *Source(); }
int64_t Microseconds() { return Clock().NowMicroseconds(); }
int64_t Ticks() { return Microseconds() * 60 / 1000000; }
double WallSeconds() { return Clock().WallSeconds(); }

}  // namespace fw
