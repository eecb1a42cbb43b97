/*
 * Builds the profiling list, runs codes 30 to 32 and leaves the rest to CoreSample. The
 * constructor loads stored points from gGamma, the run's readings replace them, and code 32 stores
 * the result and writes the history record.
 */
#include "tasks/Profile.h"

#include <array>

#include "globals/Globals.h"
#include "history/DisplayHistory.h"
#include "TaskLists.h"

namespace {

// Its 33 at position 2 is overwritten by the first entry of kMode1Tail, so the joined list runs 0,
// 17, 30, 56 and on to the 33 at position 15.
constexpr std::array<Enums::eCS, 3> kMode1Head = {0, 17, 33};
constexpr std::array<Enums::eCS, 14> kMode1Tail = {30, 56, 10, 19, 21, 98, 22, 23, 24, 25, 32, 18, 29, 33};
// A complete list in spite of its name: it starts with 0 and is copied from position 0.
constexpr std::array<Enums::eCS, 13> kMode2Tail = {0, 30, 56, 31, 10, 19, 21, 98, 25, 32, 18, 29, 33};

}  // namespace

Profile::Profile() {
  const plugins::Lumtra& gamma = Globals::gGamma;
  gamma.GetCorrectedWhite(mWhitePoint);
  gamma.GetCorrectedGray(mGrayPoint);
  gamma.GetCorrectedBlack(mBlackPoint);
  gamma.GetUncorrectedRed(mRedPhosphor);
  gamma.GetUncorrectedGreen(mGrnPhosphor);
  gamma.GetUncorrectedBlue(mBluPhosphor);
}

Profile::~Profile() = default;

void Profile::InitTaskList(int64_t variant) {
  // The head and tails are the same for every kind of display; the kind is
  // asked for every entry all the same.
  const auto kind = [](task_lists::Codes codes) {
    return [codes]() {
      Globals::gGamma.GetMonitorType();
      return codes;
    };
  };
  if (variant == 1) {
    const size_t at = task_lists::Copy(mTaskList, 0, kind(kMode1Head));
    task_lists::Copy(mTaskList, at, [] { return task_lists::Codes(kMode1Tail); });
  } else if (variant == 2) {
    task_lists::Copy(mTaskList, 0, kind(kMode2Tail));
  }
}

bool Profile::HandlesCode(Enums::eCS code) const {
  // Keep this range in step with the cases in Dispatch.
  return (code >= 30 && code <= 32) || CoreSample::HandlesCode(code);
}

int64_t Profile::Dispatch(int64_t& done) {
  done = 0;
  if (!Refusal().empty()) return CoreSample::Dispatch(done);
  SampleWindowOperations* window = Window();
  switch (mTask) {
    case 30:
      if (window) window->DisableButtons();
      Advance();
      return 0;
    case 31:
      mPatchColor = fw::RGB(0, 0, 0);
      SetMessage(std::string());
      if (window) window->SetColor(mPatchColor);
      Advance();
      return 0;
    case 32:
      SaveValues();
      Advance();
      return 0;
    default:
      return CoreSample::Dispatch(done);
  }
}

void Profile::SaveValues() {
  SetCorrected();
  // A count of 0 goes with each primary's samples, so the record gets a grey ramp but no red,
  // green or blue one.
  DisplayHistory::WriteFile(DisplayHistory::kProcessProfiling, mBlackPoint, mWhitePoint, mRedPhosphor, mGrnPhosphor,
                            mBluPhosphor, 0, mRedSamples, 0, mGrnSamples, 0, mBluSamples, mSamplesToTake,
                            mGraSamples);
}
