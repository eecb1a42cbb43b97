/*
 * Resets a display object to the starting values of its monitor type. SetDefaults first zeroes the
 * capabilities and technologies, then one switch sets those that the type has, and a second one
 * sets the calibration target. The target gamma between them is common to all types.
 */
#include "displaysetup/DisplayTypeDefaults.h"

#include "fw/services.h"
#include "texts/STRs.h"
#include "texts/Vask3_10_Strings.h"

namespace DisplayTypeDefaults {

using plugins::LumtraProperty;

void SetDefaults(const plugins::Lumtra& gamma) {
  // Clearing first lets each case below name only what its type has, and removes what an earlier
  // type left behind. The display type is not in this list, so an unknown monitor type keeps its
  // old one.
  for (LumtraProperty p : {LumtraProperty::mHasContrast, LumtraProperty::mHasBacklight, LumtraProperty::mHasBrightness,
                           LumtraProperty::mHasRGBSliders, LumtraProperty::mHasKelvinSlider,
                           LumtraProperty::mHasKelvinPresets, LumtraProperty::mBacklightTechnology,
                           LumtraProperty::mDisplayTechnology})
    gamma.Set(p, 0);

  switch (gamma.GetMonitorType()) {
    case kMonitorCRT:
      gamma.Set(LumtraProperty::mHasContrast, 1);
      gamma.Set(LumtraProperty::mHasBrightness, 1);
      gamma.Set(LumtraProperty::mDisplayType, kTypeDesktop);
      gamma.Set(LumtraProperty::mDisplayTechnology, kTechnologyCRT);
      break;
    case kMonitorLCD:
      gamma.Set(LumtraProperty::mHasBacklight, 1);
      gamma.Set(LumtraProperty::mDisplayType, kTypeDesktop);
      gamma.Set(LumtraProperty::mDisplayTechnology, kTechnologyLCD);
      gamma.Set(LumtraProperty::mBacklightTechnology, kBacklightFlorescent);
      break;
    case kMonitorLaptop:
      gamma.Set(LumtraProperty::mHasBacklight, 1);
      gamma.Set(LumtraProperty::mDisplayType, kTypeLaptop);
      gamma.Set(LumtraProperty::mDisplayTechnology, kTechnologyLCD);
      gamma.Set(LumtraProperty::mBacklightTechnology, kBacklightFlorescent);
      break;
    // A projector gets no capability and no technology; they stay at the zeros set above.
    case kMonitorProjector:
      gamma.Set(LumtraProperty::mDisplayType, kTypeFrontProjector);
      break;
    // An unknown type is reported but does not end the method: the target gamma is still set, and
    // the second switch then changes nothing.
    default:
      fw::MsgBox("Error setting values from monitor type.");
      break;
  }

  gamma.SetTargetGamma(2.2);

  // Every case sets the same seven target values, though in varying order, so nothing of an
  // earlier target's white, luminance or name survives a change between known types. A new type
  // needs a case in both switches.
  switch (gamma.GetMonitorType()) {
    case kMonitorCRT:
      gamma.Set(LumtraProperty::mGrayBalanced, 0);
      gamma.SetTargetWhitePoint(int64_t{5800});
      gamma.Set(LumtraProperty::mAmbientLight, 1);
      gamma.SetTargetFileBlackLuminance(0.3);
      gamma.SetTargetFileWhiteLuminance(90);
      gamma.Set(LumtraProperty::mLuminanceMode, 1);
      gamma.SetTargetName(Vask3_10_Strings::IDS_DefaultTargetCRT());
      break;
    case kMonitorLCD:
      gamma.Set(LumtraProperty::mGrayBalanced, 1);
      gamma.SetTargetWhitePoint(int64_t{6500});
      gamma.SetTargetFileBlackLuminance(-1);
      gamma.Set(LumtraProperty::mAmbientLight, 1);
      gamma.SetTargetFileWhiteLuminance(120);
      gamma.Set(LumtraProperty::mLuminanceMode, 1);
      gamma.SetTargetName(Vask3_10_Strings::IDS_DefaultTargetLCD());
      break;
    case kMonitorLaptop:
      gamma.Set(LumtraProperty::mAmbientLight, 0);
      gamma.Set(LumtraProperty::mGrayBalanced, 1);
      gamma.SetTargetWhitePoint(int64_t{6500});
      gamma.SetTargetFileBlackLuminance(-1);
      gamma.SetTargetFileWhiteLuminance(-1);
      gamma.Set(LumtraProperty::mLuminanceMode, 0);
      gamma.SetTargetName(STRs::IDS_DefaultTargetLaptop());
      break;
    case kMonitorProjector:
      gamma.Set(LumtraProperty::mAmbientLight, 0);
      gamma.Set(LumtraProperty::mGrayBalanced, 0);
      // The projector takes the native white instead of a temperature such as the 6500 of LCD and
      // laptop.
      gamma.SetTargetWhitePoint(kWhitePointNative);
      gamma.SetTargetFileBlackLuminance(-1);
      gamma.SetTargetFileWhiteLuminance(-1);
      gamma.Set(LumtraProperty::mLuminanceMode, 0);
      gamma.SetTargetName(Vask3_10_Strings::IDS_DefaultTargetPROJECTOR());
      break;
    default:
      break;
  }
}

}  // namespace DisplayTypeDefaults
