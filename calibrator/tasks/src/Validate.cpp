/*
 * Builds the check's list from a head and a tail, runs codes 32, 66 and 69 to 71, and leaves the
 * rest to CoreSample. Variant 1 contains 32, which stores the calibrated state and a history
 * record. Variant 2 contains 69 instead, which stores the measured white as the uncorrected white.
 */
#include "tasks/Validate.h"

#include <array>

#include "globals/Globals.h"
#include "history/DisplayHistory.h"
#include "TaskLists.h"
#include "texts/Vask3_10_Strings.h"

namespace {

constexpr std::array<Enums::eCS, 3> kHead = {0, 17, 33};
constexpr std::array<Enums::eCS, 4> kMode2Head = {0, 70, 17, 33};  // a projector has no brightness prompt
constexpr std::array<Enums::eCS, 14> kMode1Tail = {66, 55, 10, 19, 21, 98, 22, 23, 24, 25, 32, 18, 29, 33};
constexpr std::array<Enums::eCS, 12> kMode2Tail = {44, 55, 10, 19, 21, 98, 69, 43, 18, 71, 29, 33};
constexpr int64_t kProjector = 2;

// The display's white luminance is set with a brightness control.
bool HasBacklight() { return Globals::gGamma.Get(plugins::LumtraProperty::mHasBacklight) == 1; }

}  // namespace

Validate::Validate() {
  // The run measures no grey point: the calibrated one is stored again.
  Globals::gGamma.GetCorrectedGray(mGrayPoint);
}

Validate::~Validate() = default;

void Validate::InitTaskList(int64_t variant) {
  if (variant != 1 && variant != 2) return;
  // `at` is the position of the head's 33: 2 for kHead, 3 for kMode2Head. The tail starts there
  // and overwrites it, as a 33 left in place would end the list early.
  const size_t at = task_lists::Copy(mTaskList, 0, [variant]() -> task_lists::Codes {
    const int64_t kind = Globals::gGamma.GetMonitorType();
    if (variant == 2 && kind != kProjector) return kMode2Head;
    return kHead;
  });
  task_lists::Copy(mTaskList, at, [variant] { return variant == 1 ? task_lists::Codes(kMode1Tail) : task_lists::Codes(kMode2Tail); });
}

bool Validate::HandlesCode(Enums::eCS code) const {
  // Has to name the same codes as the cases in Dispatch.
  return code == 32 || code == 66 || (code >= 69 && code <= 71) || CoreSample::HandlesCode(code);
}

int64_t Validate::Dispatch(int64_t& done) {
  done = 0;
  if (!Refusal().empty()) return CoreSample::Dispatch(done);
  switch (mTask) {
    case 66:
      if (SampleWindowOperations* w = Window()) w->DisableButtons();
      break;
    case 32: SaveValues(); break;
    case 69: SaveUncWhi(); break;
    case 70:
      Prompt(HasBacklight() ? Vask3_10_Strings::IDS_SetWhiteLuminanceMaxB()
                            : Vask3_10_Strings::IDS_SetWhiteLuminanceMaxC());
      break;
    case 71:
      Prompt(HasBacklight() ? Vask3_10_Strings::IDS_SetWhiteLuminanceDefaultB()
                            : Vask3_10_Strings::IDS_SetWhiteLuminanceDefaultC());
      break;
    default:
      return CoreSample::Dispatch(done);
  }
  // Shared by the cases that break. Codes handed to CoreSample have returned already and do not
  // get this Advance.
  Advance();
  return 0;
}

// Shows a text over a white patch. It does not move the run on; Dispatch does that afterwards.
void Validate::Prompt(const std::string& text) {
  SetMessage(text);
  mPatchColor = fw::RGB(255, 255, 255);
  if (SampleWindowOperations* w = Window()) w->SetColor(mPatchColor);
}

void Validate::SaveUncWhi() { Globals::gGamma.SetUncorrectedWhite(mWhitePoint); }

void Validate::SaveValues() {
  plugins::CCalG::Cast(Globals::gGamma);
  SetCorrected();
  DisplayHistory::WriteFile(DisplayHistory::kProcessCheck, mBlackPoint, mWhitePoint, mRedPhosphor, mGrnPhosphor,
                            mBluPhosphor, 0, mRedSamples, 0, mGrnSamples, 0, mBluSamples, mSamplesToTake,
                            mGraSamples);
}
