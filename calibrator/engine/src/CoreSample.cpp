// The spine of the task engine: construction, binding to a window with the
// checks on the list, counting the progress total, the dispatch cycle and
// its endings, progress, messages and the patch colour of the current code.
#include "engine/CoreSample.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "fw/exceptions.h"
#include "globals/Globals.h"

namespace {

// The class name of a task for messages ("CalibrateG").
std::string ClassNameOf(const CoreSample& task) {
  const char* mangled = typeid(task).name();
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  return status == 0 && name ? name.get() : mangled;
}

}  // namespace

CoreSample::CoreSample() = default;

CoreSample::~CoreSample() {
  mDial = nullptr;
  mDialOmbrix = nullptr;
}

// --- binding --------------------------------------------------------------------------------

void CoreSample::FinishCreateSelf(ClassicSampleWindow* dialog, int64_t variant) {
  mDial = dialog;
  mDialOmbrix = nullptr;
  Bind(variant);
}

void CoreSample::FinishCreateSelf(OmbrixSampleWindow* dialog, int64_t variant) {
  mDialOmbrix = dialog;
  mDial = nullptr;
  Bind(variant);
}

void CoreSample::InitTaskList(int64_t /*variant*/) {}

void CoreSample::Bind(int64_t variant) {
  InitTaskList(variant);
  mTask = mTaskList[static_cast<size_t>(mNextTask)];
  mNextTask += 1;

  // A list must end its run with a 29 among the counted entries, and every
  // code before it must be one the task answers: code 0 would otherwise run
  // on past the end of the list, and an unanswered code would stall the run.
  mRefusal.clear();
  size_t end = kCountedTasks;
  for (size_t i = 0; i < kCountedTasks; ++i) {
    if (mTaskList[i] == 29) {
      end = i;
      break;
    }
  }
  if (end == kCountedTasks) {
    mRefusal = ClassNameOf(*this) + ": the task list has no code 29 in positions 0 to 127";
  } else {
    for (size_t i = 0; i < end && mRefusal.empty(); ++i) {
      if (!HandlesCode(mTaskList[i]))
        mRefusal = ClassNameOf(*this) + ": position " + std::to_string(i) + " holds code " +
                   std::to_string(mTaskList[i]) + ", which no class of the task answers";
    }
  }

  // The progress total: the measuring steps up to the first 29, each ramp
  // with the length its ramp codes will give it.
  mTotalTasks = 0;
  int64_t rampLength = 15;
  for (size_t i = 0; i < kCountedTasks; ++i) {
    const Enums::eCS code = mTaskList[i];
    if (code == 29) break;
    if (code >= 19 && code <= 24) {
      mTotalTasks += 1;
    } else if (code >= 25 && code <= 28) {
      mTotalTasks += static_cast<double>(rampLength + 1);
    } else if (code == 55) {
      rampLength = 7;
    } else if (code == 56) {
      rampLength = 15;
    } else if (code == 111) {
      const double gamma = Globals::gGamma.GetTargetGamma();
      rampLength = (gamma == -1 || gamma == 0) ? 15 : 7;
    }
  }
}

// --- dispatch ---------------------------------------------------------------------------------

void CoreSample::Advance() {
  if (mNextTask < 0 || mNextTask >= static_cast<int64_t>(kCountedTasks))
    throw fw::OutOfBoundsException("the run has gone past the end of its task list (position " +
                                   std::to_string(mNextTask) + ")");
  mTask = mTaskList[static_cast<size_t>(mNextTask)];
  mNextTask += 1;
}

int64_t CoreSample::AdvanceAndChain(int64_t& done) {
  Advance();
  return Dispatch(done);
}

bool CoreSample::HandlesCode(Enums::eCS code) const {
  switch (code) {
    case 0:
    case 7:
    case 10:
    case 43:
    case 44:
    case 67:
    case 77:
    case 84:
    case 95:
    case 98:
      return true;
    default:
      return (code >= 17 && code <= 29) || (code >= 54 && code <= 58) || (code >= 104 && code <= 112);
  }
}

SampleWindowOperations* CoreSample::Window() const {
  if (mDial) return mDial;
  return mDialOmbrix;
}

// --- progress, messages, patch colours ---------------------------------------------------------

void CoreSample::UpdateProgress() {
  if (mTask < 19 || mTask > 28) return;
  mTaskCount += 1;
  if (mDial) {
    // A run with nothing to count shows no progress.
    const double percent = mTotalTasks > 0 ? mTaskCount / mTotalTasks * 100.0 : 0.0;
    mDial->ProgressBarUpdate(static_cast<int64_t>(std::trunc(percent)));
  } else if (mDialOmbrix) {
    mDialOmbrix->ProgressBarUpdate(static_cast<int64_t>(std::trunc(mTaskCount)),
                                   static_cast<int64_t>(std::trunc(mTotalTasks)));
  }
}

void CoreSample::SetMessage(int64_t id) {
  if (SampleWindowOperations* w = Window()) w->SetMessage(id);
}

void CoreSample::SetMessage(const std::string& text) {
  if (SampleWindowOperations* w = Window()) w->SetMessage(text);
}

int64_t CoreSample::RampLevel(int64_t i) const {
  const double n = static_cast<double>(mSamplesToTake);
  const int64_t offset = static_cast<int64_t>(std::trunc(255.0 - n * 256.0 / (n + 1.0)));
  return static_cast<int64_t>(std::trunc(static_cast<double>(i) * 256.0 / (n + 1.0) + static_cast<double>(offset)));
}

void CoreSample::SetMessageAndColor() {
  const auto level = static_cast<uint8_t>(std::clamp<int64_t>(RampLevel(mArrayIndex), 0, 255));
  SetMessage(std::string());
  const bool later = mArrayIndex > 0;
  switch (mTask) {
    case 10:
    case 19: mPatchColor = fw::RGB(255, 255, 255), mDuration = 50; break;
    case 20: mPatchColor = fw::RGB(127, 127, 127), mDuration = 50; break;
    case 21: mPatchColor = fw::RGB(0, 0, 0), mDuration = 50; break;
    case 22: mPatchColor = fw::RGB(255, 0, 0), mDuration = 50; break;
    case 23: mPatchColor = fw::RGB(0, 255, 0), mDuration = 50; break;
    case 24: mPatchColor = fw::RGB(0, 0, 255), mDuration = 50; break;
    case 25:
      mPatchColor = fw::RGB(level, level, level);
      if (later) SetDurationGra();
      break;
    case 26:
      mPatchColor = fw::RGB(level, 0, 0);
      if (later) SetDurationRed();
      break;
    case 27:
      mPatchColor = fw::RGB(0, level, 0);
      if (later) SetDurationGrn();
      break;
    case 28:
      mPatchColor = fw::RGB(0, 0, level);
      if (later) SetDurationBlu();
      break;
    default: break;
  }
  if (SampleWindowOperations* w = Window()) w->SetColor(mPatchColor);
}

bool CoreSample::CheckSkip(Enums::eCS code, bool skipping, bool keepAll) {
  if (keepAll) return false;
  if (code == 105) return true;
  if (code == 106) return false;
  return skipping;
}

// --- hooks ------------------------------------------------------------------------------------------

bool CoreSample::BlackLum() { return false; }

void CoreSample::CheckButtonHit() {}

int64_t CoreSample::MeasureRefresh() { return 0; }

int64_t CoreSample::MeasureLuminance(double& /*luminance*/) { return 0; }

void CoreSample::SetWhiteLuminanceInit(bool /*first*/, bool /*second*/) {}
