// One colorimeter reading of the patch on screen and what is done with it:
// the settle wait and the reading (ReadPatch), filing it under the current
// code (StoreReading), the reading duration of the next ramp step, and the
// checks of the white, black and primaries (SanityCheck, TechCheck).
#include <cmath>

#include "app/App.h"
#include "colour/gamut_coverage.h"
#include "dialogs/OKCancelDialog.h"
#include "displayinfo/DisplayInfo.h"
#include "EngineSupport.h"
#include "engine/CoreSample.h"
#include "fw/exceptions.h"
#include "fw/format.h"
#include "fw/text.h"
#include "fw/thread.h"
#include "globals/ErrorDisplay.h"
#include "globals/Globals.h"
#include "prefs/Utils.h"
#include "texts/DialogStrings.h"
#include "texts/Vask3_10_Strings.h"
#include "texts/Vask3_10_StringsCHANGED.h"

namespace {

using engine_support::Colour;

// The duration of a ramp step after one whose luminance is `y`, with the
// ramp colour's threshold `t` in cd/m²: shorter for bright steps.
void LowerDuration(int64_t& duration, double y, double t) {
  if (y > 2 * t) {
    duration = 20;
  } else if (y > t) {
    duration = 30;
  }
}

}  // namespace

int64_t CoreSample::ReadPatch(int64_t readXYZ, int64_t /*readLuminance: no luminance-only reading is asked for*/,
                              XYZColor& xyz, double& luminance, bool projector) {
  if (SampleWindowOperations* w = Window()) w->ShowHideMouse();
  xyz = XYZColor{};
  luminance = 0;

  // The patch settles while events run; a run cancelled meanwhile (by its
  // window or by the quit, which ends the wait) reads nothing.
  const double settle = mDialOmbrix && !mDial ? 8 : 15;
  const double start = Utils::TickCountD();
  while (Utils::TickCountD() < start + settle) {
    if (!MainApp().AllowEventsFor(1) || mCancelled) return kRunCancelled;
  }
  if (projector) {
    const double t0 = Utils::TickCountD();
    while (Utils::TickCountD() - 60 < t0) {
      if (!fw::Thread::Sleep(100) || mCancelled) return kRunCancelled;
    }
  }
  if (mCancelled) return kRunCancelled;

  int64_t status = 0;
  if (readXYZ != 0) status = Globals::gSensor.ReadXYZ(mDuration, xyz, MainApp().m_displayType, 1);
  if (mReadingObserver) mReadingObserver(Reading{mTask, mPatchColor, xyz, status});
  if (status != 0) {
    if (SampleWindowOperations* w = Window()) w->StopRepeating();
    Utils::DisplayError(plugins::ReadingErrorText(status, Vask3_10_Strings::IDS_Text22()), status, "CoreSample",
                        "ReadPatch", false, 6);
  }
  return status;
}

void CoreSample::StoreReading() {
  const auto i = static_cast<size_t>(mArrayIndex);
  const auto ramp = [&](Patches& patches, Samples& samples, XYZColor* end) {
    if (mArrayIndex < 0 || i >= kRampSize)
      throw fw::OutOfBoundsException("ramp step " + std::to_string(mArrayIndex) + " is outside the ramp");
    patches[i] = mPatchColor;
    samples[i] = mReading;
    if (mArrayIndex == mSamplesToTake && end) *end = mReading;
  };
  switch (mTask) {
    case 19: mWhitePoint = mReading; break;
    case 20: mGrayPoint = mReading; break;
    case 21: mBlackPoint = mReading; break;
    case 22: mRedPhosphor = mReading; break;
    case 23: mGrnPhosphor = mReading; break;
    case 24: mBluPhosphor = mReading; break;
    case 25:
      ramp(mGraPatches, mGraSamples, &mWhitePoint);
      if (static_cast<double>(mArrayIndex) == std::floor(static_cast<double>(mSamplesToTake) / 2)) mGrayPoint = mReading;
      mArrayIndex += 1;
      break;
    case 26:
      ramp(mRedPatches, mRedSamples, &mRedPhosphor);
      mArrayIndex += 1;
      break;
    case 27:
      ramp(mGrnPatches, mGrnSamples, &mGrnPhosphor);
      mArrayIndex += 1;
      break;
    case 28:
      ramp(mBluPatches, mBluSamples, &mBluPhosphor);
      mArrayIndex += 1;
      break;
    default: break;
  }
}

void CoreSample::SetDurationGra() { LowerDuration(mDuration, mGraSamples.at(mArrayIndex - 1).Y, 50); }
void CoreSample::SetDurationRed() { LowerDuration(mDuration, mRedSamples.at(mArrayIndex - 1).Y, 13); }
void CoreSample::SetDurationGrn() { LowerDuration(mDuration, mGrnSamples.at(mArrayIndex - 1).Y, 30); }
void CoreSample::SetDurationBlu() { LowerDuration(mDuration, mBluSamples.at(mArrayIndex - 1).Y, 7); }

int64_t CoreSample::SanityCheck(XYZColor black, XYZColor white) {
  std::string message;
  if (white.Y <= 10) {
    message = Vask3_10_StringsCHANGED::IDS_MeasurementInvalid();
  } else {
    const double contrast = (white.Y - black.Y) / (white.Y + black.Y);
    if (contrast > 0.2) return 0;
    message = Vask3_10_Strings::IDS_UnexpectedValue() + " (" + fw::Format(black.Y, "##0.0") + ", " +
              fw::Format(white.Y, "##0.0") + ")";
  }
  if (SampleWindowOperations* w = Window()) w->Close();
  Utils::DisplayError(message, kSanityCheckFailed, "CoreSample", "SanityCheck", false, 6);
  return kSanityCheckFailed;
}

int64_t CoreSample::TechCheck(XYZColor red, XYZColor green, XYZColor blue, XYZColor /*white: not used*/) {
  const auto gamut = static_cast<int64_t>(std::trunc(fw::Val(DisplayInfo::GetValue(Globals::gGamma, "Gamut", "0"))));
  if (gamut == 0) return 0;
  const int64_t percent = ColorSpaces::PercentOfColorspace(3, Colour(red), Colour(green), Colour(blue));
  std::string question;
  if (gamut == 1 && percent > 75) {
    question = Vask3_10_Strings::IDS_PossiblyWideGamut();
  } else if (gamut == 2 && percent < 76) {
    question = Vask3_10_Strings::IDS_PossiblyNormalGamut();
  } else {
    return 0;
  }
  fw::ReplaceAll(question, "#1", std::to_string(percent));
  const int64_t answer = OKCancelDialog::DoModal(question, true, DialogStrings::IDS_NO(), DialogStrings::IDS_YES(), true,
                                                 "dontShowAgain_CoreSampleTechCheck", 1, 0, 1);
  return answer == 2 ? kTechCheckStopped : 0;
}
