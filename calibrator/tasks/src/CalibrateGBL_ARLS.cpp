/*
 * Calibrates one display three times in a single run, each time for another recommended white
 * luminance, and saves a profile after each pass. The task list joins a common head, which
 * measures the display and sets the first target, to a full or fast tail that loads the
 * correction, saves and moves on to the next target. Codes 113 to 115 set the targets and 116 to
 * 118 save the results; everything else goes to CoreGrayBalanced. A save must come before the next
 * target is set, because it stores the state the solver object holds at that moment.
 */
#include "tasks/CalibrateGBL_ARLS.h"

#include <array>
#include <vector>

#include "displayinfo/DisplayInfo.h"
#include "fw/date.h"
#include "fw/format.h"
#include "globals/DisplayErrorDial.h"
#include "globals/ErrorDisplay.h"
#include "globals/Globals.h"
#include "icc/ICCSupport.h"
#include "prefs/Utils.h"
#include "report/ShareInfo.h"
#include "report/ShareInfoRecord.h"
#include "report/ShareInfoStorage.h"
#include "globals/RoomLightRule.h"
#include "TaskLists.h"
#include "texts/Vask3_10_Strings.h"

namespace {

using task_lists::Codes;

constexpr auto kHead = std::to_array<Enums::eCS>(
    {0, 17, 54, 56, 7, 10, 19, 21, 98, 20, 22, 23, 24, 112, 58, 19, 84, 77, 84, 113, 101, 83, 84, 78, 74, 33});
// The ramp codes 26, 27 and 28 stand here once, while 102 runs three times: the later passes take
// a new grey ramp (25) but hand over the colour ramps of the first.
constexpr auto kFullTail = std::to_array<Enums::eCS>(
    {7,  26,  27,  28, 25,  102, 111, 21, 25, 67, 107, 7,   19,  104, 108, 19, 116, 114,
     84, 78, 74, 56, 25, 102, 117, 115, 84, 78, 74, 56, 25, 102, 118, 18, 29, 33});
// Differs from the full tail only by leaving out 26, 27 and 28 and by running 103 wherever that
// one runs 102.
constexpr auto kFastTail = std::to_array<Enums::eCS>(
    {7,  25, 103, 111, 21, 25, 67, 107, 7,  19, 104, 108, 19, 116, 114, 84, 78,
     74, 56, 25,  103, 117, 115, 84, 78, 74, 56, 25,  103, 118, 18,  29, 33});

// Named because SaveProfile also compares against it to recognise the first pass.
constexpr const char* kHigh = "_high";
// Where a failed save is said to have arisen.
constexpr const char* kSource = "CalibrateGBL_ARLS";
constexpr const char* kLocation = "SaveProfile";

}  // namespace

void CalibrateGBL_ARLS::InitTaskList(int64_t /*variant*/) {
  // FullCalGB is asked once, so all three passes are of the same kind.
  const Codes tail = FullCalGB() ? Codes(kFullTail) : Codes(kFastTail);
  task_lists::CopyHeadAndTail(mTaskList, [] { return Codes(kHead); }, tail);
}

bool CalibrateGBL_ARLS::HandlesCode(Enums::eCS code) const {
  // Must cover the same codes as the switch in Dispatch.
  return (code >= 113 && code <= 118) || CoreGrayBalanced::HandlesCode(code);
}

int64_t CalibrateGBL_ARLS::Dispatch(int64_t& done) {
  done = 0;
  if (!Refusal().empty()) return CoreGrayBalanced::Dispatch(done);
  const plugins::Lumtra& gamma = Globals::gGamma;
  const auto& recommended = AmbientRecommendations::gWlRecc;
  switch (mTask) {
    // The targets are taken from index 2 down to 0, matching the suffixes _high, _med and _low.
    case 113: gamma.SetTargetFileWhiteLuminance(static_cast<double>(recommended[2])); break;
    case 114: gamma.SetTargetFileWhiteLuminance(static_cast<double>(recommended[1])); break;
    case 115: gamma.SetTargetFileWhiteLuminance(static_cast<double>(recommended[0])); break;
    case 116: SaveProfile(kHigh); break;
    case 117: SaveProfile("_med"); break;
    case 118: SaveProfile("_low"); break;
    default: return CoreGrayBalanced::Dispatch(done);
  }
  // Reached after a failed save too, so the run goes on with the next target.
  Advance();
  return 0;
}

void CalibrateGBL_ARLS::SaveProfile(const std::string& suffix) {
  const fw::Date now = fw::Now();
  const plugins::Lumtra& gamma = Globals::gGamma;
  std::string name = DisplayInfo::GetValue(gamma, "DisplayNameUser", "") + suffix;
  Utils::ValidateFileName(name);

  // The later passes measure no white of their own: their grey ramp's top
  // step is the white under their correction.
  if (suffix != kHigh) gamma.SetCorrectedWhite(mGraSamples[static_cast<size_t>(mSamplesToTake)]);

  const std::vector<uint8_t> tag = ICCSupport::MV02_Write1(gamma);
  // Drops the first 8 bytes: a tag of 20 bytes gives a payload of 12, one of 8 or fewer an empty
  // payload.
  const std::string payload = tag.size() > 8 ? std::string(tag.begin() + 8, tag.end()) : std::string();
  int64_t result = 0;
  {
    // One report per save: the error windows of a failed save (the
    // library's, naming the file, and this one) send none; the save's own
    // report below carries the error.
    const DisplayErrorDial::ReportsOnOKHeld held;
    result = plugins::SaveProfileToDisk(gamma, name, payload, 1, true);
    if (result != 0) {
      Utils::DisplayStrError(Vask3_10_Strings::IDS_ErrProfileCreation(), result, kSource, kLocation, false);
    }
  }

  if (ShareInfo::SharingAllowed()) {
    if (result != 0) {
      ShareInfo::SetError(result, Vask3_10_Strings::IDS_ErrProfileCreation(), Utils::ErrorWhere(kSource, kLocation),
                          "CheckErrorDialog", {}, {});
    }
    ShareInfo::WriteFile(gamma, "Report", nullptr);
    ShareInfo::SendXML(ShareInfo::FindXML(), false);
  }

  // A failed save leaves the display's record and its dates as they were.
  if (result != 0) return;
  const std::string saved = fw::SQLDateTime(now);
  DisplayInfo::SetValue(gamma, "LastCalibrated", saved);
  DisplayInfo::SetValue(gamma, "LastVorpin", saved);
  // Cleared by the first save that succeeds, so one full calibration is stamped once and not again
  // by the later passes.
  if (Globals::gFullCalibration) {
    Globals::gFullCalibration = false;
    DisplayInfo::SetValue(gamma, "LastMandix", saved);
  }
  DisplayInfo::UpdateRecord(gamma);
  DisplayInfo::WriteRecord("Morvaleen", Utils::GetApplicationNameForPrefsFolder(), gamma);
}
