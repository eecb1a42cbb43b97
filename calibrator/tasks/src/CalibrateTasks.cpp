// The task lists of the calibration classes and CalibrateG's own codes.
#include "tasks/CalibrateTasks.h"

#include <array>

#include "engine/LuminancePanel.h"
#include "globals/Globals.h"
#include "TaskLists.h"
#include "texts/STRs.h"
#include "texts/Vask3_10_Strings.h"

namespace {

using task_lists::Codes;
using plugins::LumtraProperty;

// Values of GetMonitorType that have lists of their own; every other value takes the general list.
constexpr int64_t kCRT = 1;
constexpr int64_t kProjector = 2;

int64_t MonitorType() { return Globals::gGamma.GetMonitorType(); }
// Mode 0 is the visual mode. The value is read from the current display object at each call, so a
// list follows the mode in force when it is built.
bool Visual() { return Globals::gGamma.Get(LumtraProperty::mLuminanceMode) == 0; }

// --- CalibrateG ---
constexpr auto kG_Brightness = std::to_array<Enums::eCS>(
    {0, 17, 54, 56, 7, 10, 19, 21, 20, 98, 22, 23, 24, 112, 95, 58, 19, 84, 77, 67, 18, 29, 33});
// Code 57 hands over the grey ramp, so 25 has to come before it. The brightness list above has
// neither code.
constexpr auto kG = std::to_array<Enums::eCS>(
    {0, 17, 54, 56, 7, 10, 19, 21, 98, 104, 22, 23, 24, 112, 25, 57, 111, 21, 25, 67, 18, 29, 33});

// --- CalibrateGI ---
constexpr auto kGI_Projector = std::to_array<Enums::eCS>(
    {0, 17, 54, 56, 7, 10, 19, 21, 98, 104, 22, 23, 24, 112, 25, 57, 99, 111, 21, 25, 67, 18, 29, 33});
// Code 99 refines the correction that 57 has just loaded, so it must follow it directly. The
// projector list differs only by a 21 before its last 25.
constexpr auto kGI = std::to_array<Enums::eCS>(
    {0, 17, 54, 56, 7, 10, 19, 21, 98, 104, 22, 23, 24, 112, 25, 57, 99, 111, 25, 67, 18, 29, 33});

// --- CalibrateGL ---
constexpr auto kGL_CRT = std::to_array<Enums::eCS>(
    {0,  17, 54, 56, 7,  10, 19, 21, 98, 50, 51, 21, 20, 19,  22,  23,  24,  112, 95, 58, 19, 84, 77, 105, 92,
     17, 89, 90, 82, 106, 52, 53, 84, 78, 74, 25, 57, 107, 7, 19, 104, 108, 111, 21, 25, 67, 18, 29, 33});
// The general list without its block from 105 to 106, which holds the stability wait (90).
constexpr auto kGL_Projector = std::to_array<Enums::eCS>(
    {0,  17, 54, 56, 7,  10, 19, 21, 98, 20, 22, 23, 24, 112, 95, 58, 19, 84, 77,
     84, 101, 83, 84, 78, 74, 25, 57, 107, 7, 19, 104, 108, 111, 25, 67, 18, 29, 33});
// Code 101 stops the timer for the user's adjustment and 83 is the closing step, so the two must
// stay together and in this order. The CRT list uses 50 with 51 and 52 with 53 in the same way.
constexpr auto kGL = std::to_array<Enums::eCS>(
    {0,  17, 54, 56, 7,  10, 19, 21,  98, 20, 22,  23,  24,  112, 95, 58, 19, 84, 77, 105, 92, 17, 89,
     90, 82, 106, 84, 101, 83, 84, 78, 74, 25, 57, 107, 7, 19, 104, 108, 111, 25, 67, 18, 29, 33});

// --- CalibrateGIL ---
constexpr auto kGIL_CRT = std::to_array<Enums::eCS>(
    {0,  17, 54, 56, 7,  10, 19, 21, 98, 50, 51, 21, 20, 19, 22, 23,  24,  112, 58, 19, 84, 77, 105, 92, 17,
     89, 90, 82, 106, 52, 53, 84, 78, 74, 25, 57, 99, 107, 7, 19, 104, 108, 111, 21, 25, 67, 18, 29, 33});
// Follows kGL_Projector with 99 added after 57, and without 95 and 74.
constexpr auto kGIL_Projector = std::to_array<Enums::eCS>(
    {0,  17,  54, 56, 7,  10, 19, 21, 98, 20, 22,  23, 24, 112, 58, 19,  84,  77,  84,
     101, 83, 84, 78, 25, 57, 99, 107, 7, 19, 104, 108, 111, 25, 67, 18, 29, 33});
// Changes kGL in the same way: 99 is added, 95 and 74 are left out. The CRT list of this class
// keeps its 74.
constexpr auto kGIL = std::to_array<Enums::eCS>(
    {0,  17, 54,  56, 7,   10, 19, 21, 98, 20, 22, 23, 24,  112, 58, 19,  84,  77,  105, 92, 17, 89, 90,
     82, 106, 84, 101, 83, 84, 78, 25, 57, 99, 107, 7, 19, 104, 108, 111, 25, 67, 18, 29, 33});

// --- CalibrateGB ---
constexpr auto kGB_Head = std::to_array<Enums::eCS>({0, 17, 54, 56, 7, 33});
constexpr auto kGB_FullTail = std::to_array<Enums::eCS>(
    {10, 19, 21, 98, 104, 26, 27, 28, 112, 25, 109, 58, 19, 84, 77, 110, 102, 111, 21, 25, 67, 18, 29, 33});
// Where the full tail has the colour ramps 26, 27 and 28, this one has 22, 23 and 24, and 103
// takes the place of 102, so the solver keeps its earlier colour ramps.
constexpr auto kGB_FastTail = std::to_array<Enums::eCS>(
    {10, 19, 21, 98, 104, 22, 23, 24, 112, 25, 109, 58, 19, 84, 77, 110, 103, 111, 21, 25, 67, 18, 29, 33});

// --- CalibrateGBL ---
constexpr auto kGBL_CRTHead = std::to_array<Enums::eCS>(
    {0, 17, 54, 56, 7, 10, 19, 21, 98, 50, 51, 20, 19, 22, 23, 24, 112, 58, 19, 52, 53, 33});
// Serves projectors as well as the other displays that are not CRTs. The white and black steps are
// done here, ahead of either tail.
constexpr auto kGBL_Head = std::to_array<Enums::eCS>(
    {0, 17, 54, 56, 7, 10, 19, 21, 98, 20, 22, 23, 24, 112, 58, 19, 84, 77, 84, 101, 83, 84, 78, 74, 33});
constexpr auto kGBL_FullTail =
    std::to_array<Enums::eCS>({7, 26, 27, 28, 25, 102, 111, 21, 25, 67, 107, 7, 19, 104, 108, 18, 29, 33});
// Needs no 22, 23 and 24 of its own, since both heads of this class already hold them.
constexpr auto kGBL_FastTail =
    std::to_array<Enums::eCS>({7, 25, 103, 111, 21, 25, 67, 107, 7, 19, 104, 108, 18, 29, 33});

// --- CalibrateBPP ---
constexpr auto kBPP_VisualHead =
    std::to_array<Enums::eCS>({0, 17, 54, 56, 7, 10, 19, 21, 98, 22, 23, 24, 58, 19, 33});
// The visual head plus the adjustment pair 101 and 83.
constexpr auto kBPP_MeasuredHead =
    std::to_array<Enums::eCS>({0, 17, 54, 56, 7, 10, 19, 21, 98, 22, 23, 24, 58, 19, 101, 83, 33});
constexpr auto kBPP_Tail =
    std::to_array<Enums::eCS>({119, 125, 127, 122, 123, 124, 126, 120, 121, 56, 21, 25, 67, 107, 29});

// A list copy with the luminance block skipped unless the display's
// maximum luminance must be measured anew.
void CopyLuminanceList(CoreLuminance& task, Codes crt, Codes projector, Codes other) {
  // Asked once, before copying, so that one answer governs the skipping throughout the list.
  const bool keepAll = task.FullCal();
  task_lists::CopySkipping(
      task.mTaskList,
      [=]() -> Codes {
        // The luminance classes have no list for the visual mode and answer with no codes.
        if (Visual()) return {};
        const int64_t kind = MonitorType();
        return kind == kCRT ? crt : kind == kProjector ? projector : other;
      },
      [&task, keepAll](Enums::eCS code, bool skipping) { return task.CheckSkip(code, skipping, keepAll); });
}

}  // namespace

// --- CalibrateG ----------------------------------------------------------------------------

void CalibrateG::InitTaskList(int64_t variant) {
  // Written in either luminance mode: the choice rule gives this class for
  // any colorimeter but the H model, measured mode included.
  task_lists::Copy(mTaskList, 0, [variant]() -> Codes {
    // The only list choice here that depends on the variant; the other classes ignore it and go by
    // the display's settings.
    return variant == kBrightnessMeasurement ? Codes(kG_Brightness) : Codes(kG);
  });
}

bool CalibrateG::HandlesCode(Enums::eCS code) const {
  // Has to name the same codes as the cases in Dispatch: the binding refuses a list with a code
  // that no class answers, and a code named here without a case would fall through to CoreSample.
  return (code >= 46 && code <= 49) || code == 70 || code == 71 || CoreSample::HandlesCode(code);
}

int64_t CalibrateG::Dispatch(int64_t& done) {
  done = 0;
  // With a refusal pending, none of this class's codes runs, so neither the display object nor the
  // window is touched here.
  if (!Refusal().empty()) return CoreSample::Dispatch(done);
  const plugins::Lumtra& gamma = Globals::gGamma;
  // Null when no window is bound or when the bound one has no luminance panel; codes 48 and 49
  // then skip the panel calls but still advance.
  LuminancePanel* panel = dynamic_cast<LuminancePanel*>(Window());
  switch (mTask) {
    case 46:
      gamma.SetLinear();
      Prompt(STRs::IDS_Text04());
      break;
    case 47:
      gamma.SetLinear();
      Prompt(Vask3_10_Strings::IDS_SetBCDefaultsLCD());
      break;
    case 48:
      SetMessage(STRs::IDS_Text05());
      if (panel) {
        panel->SetIcon(1);
        panel->SetImage("IDB_LuminanceTarget_Black");
      }
      break;
    case 49:
      // Takes back the icon set by 48; the message and the image stay.
      if (panel) panel->SetIcon(0);
      break;
    case 70:
      // Only the value 1 selects the contrast text; any other value gives the brightness one.
      Prompt(gamma.Get(LumtraProperty::mHasContrast) == 1 ? Vask3_10_Strings::IDS_SetWhiteLuminanceMaxC()
                                                           : Vask3_10_Strings::IDS_SetWhiteLuminanceMaxB());
      break;
    case 71:
      // Tests the backlight instead of the contrast, so the text shown here is chosen
      // independently of the one code 70 showed.
      Prompt(gamma.Get(LumtraProperty::mHasBacklight) == 1 ? Vask3_10_Strings::IDS_SetWhiteLuminanceDefaultB()
                                                            : Vask3_10_Strings::IDS_SetWhiteLuminanceDefaultC());
      break;
    default:
      // Returns past the Advance below, which is meant for this class's own codes only.
      return CoreSample::Dispatch(done);
  }
  Advance();
  return 0;
}

void CalibrateG::Prompt(const std::string& text) {
  SetMessage(text);
  // The colour is kept in mPatchColor even when no window is bound to show it.
  mPatchColor = fw::RGB(255, 255, 255);
  if (SampleWindowOperations* w = Window()) w->SetColor(mPatchColor);
}

// Takes the last white reading, so white must have been measured under the correction before this
// is called.
void CalibrateG::SaveCorWhiXXX() { Globals::gGamma.SetCorrectedWhite(mWhitePoint); }

// --- the refinement and luminance classes ----------------------------------------------------

void CalibrateGI::InitTaskList(int64_t /*variant*/) {
  task_lists::Copy(mTaskList, 0, []() -> Codes {
    // Visual mode only; measured mode gets no codes. CRTs share the general list here, as only
    // projectors are singled out.
    if (!Visual()) return {};
    return MonitorType() == kProjector ? Codes(kGI_Projector) : Codes(kGI);
  });
}

void CalibrateGL::InitTaskList(int64_t /*variant*/) { CopyLuminanceList(*this, kGL_CRT, kGL_Projector, kGL); }

void CalibrateGIL::InitTaskList(int64_t /*variant*/) {
  CopyLuminanceList(*this, kGIL_CRT, kGIL_Projector, kGIL);
}

// --- the grey-balanced classes -----------------------------------------------------------

void CalibrateGB::InitTaskList(int64_t /*variant*/) {
  // The tail depends on the age of the colour ramps, the head on the luminance mode; the two
  // choices are independent.
  const Codes tail = FullCalGB() ? Codes(kGB_FullTail) : Codes(kGB_FastTail);
  task_lists::CopyHeadAndTail(mTaskList, []() -> Codes { return Visual() ? Codes(kGB_Head) : Codes(); }, tail);
}

void CalibrateGBL::InitTaskList(int64_t /*variant*/) {
  const Codes tail = FullCalGB() ? Codes(kGBL_FullTail) : Codes(kGBL_FastTail);
  task_lists::CopyHeadAndTail(
      mTaskList,
      []() -> Codes {
        // The reverse of CalibrateGB, which has codes for the visual mode alone. A CRT (type 1)
        // gets the head with the pairs 50, 51 and 52, 53.
        if (Visual()) return {};
        return MonitorType() == kCRT ? Codes(kGBL_CRTHead) : Codes(kGBL_Head);
      },
      tail);
}

// Adds no codes of its own; the grey-balanced task answers or passes on whatever the list holds.
int64_t CalibrateBPP::Dispatch(int64_t& done) { return CoreGrayBalanced::Dispatch(done); }

void CalibrateBPP::InitTaskList(int64_t /*variant*/) {
  // Its tail holds codes no class answers, and no 33: the binding refuses
  // the list and the run ends with the engine's error.
  task_lists::CopyHeadAndTail(
      mTaskList, []() -> Codes { return Visual() ? Codes(kBPP_VisualHead) : Codes(kBPP_MeasuredHead); }, kBPP_Tail);
}
