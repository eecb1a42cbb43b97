#include "utility/Jobs.h"

#include <utility>

namespace utility {
namespace {

std::function<void(const std::string&)>& TraceSink() {
  static std::function<void(const std::string&)> sink;
  return sink;
}

}  // namespace

void SetStartupTrace(std::function<void(const std::string&)> trace) { TraceSink() = std::move(trace); }

void Trace(const std::string& step) {
  if (TraceSink()) TraceSink()(step);
}

UtilityJob::UtilityJob(std::string name) : name_(std::move(name)) { Trace(name_ + ".Constructor"); }

void UtilityJob::Start(int64_t ms) {
  running_ = true;
  period_ = ms;
  Trace(name_ + ".Start " + std::to_string(ms));
}

void UtilityJob::Stop() {
  running_ = false;
  Trace(name_ + ".Stop");
}

}  // namespace utility
