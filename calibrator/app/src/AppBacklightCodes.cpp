/*
 * Translates between pop-up positions and colorimeter backlight codes. The two numberings differ
 * only in that Wide LED and General trade places: position 0 is code 2 and position 2 is code 0,
 * while 1 and 3 to 6 are the same in both. The positions must be set first, since both conversions
 * read them.
 */
#include "app/AppBacklightCodes.h"

void AppBacklightCodes::IndexBacklightPopupsInit() {
  fIndexWideLED = 0;
  fIndexStandardLED = 1;
  fIndexGeneral = 2;
  fIndexGBLED = 3;
  fIndexHighBrightness = 4;
  fIndexOLED = 5;
  fIndexMiniLED = 6;
}

int64_t AppBacklightCodes::IndexBacklightPopupToFirmware(int64_t position) const {
  // In this order, so that before initialisation (every position -1) the
  // Wide LED entry answers first.
  if (position == fIndexWideLED) return kBacklightWideLED;
  if (position == fIndexStandardLED) return kBacklightStandardLED;
  if (position == fIndexGeneral) return kBacklightGeneral;
  if (position == fIndexGBLED) return kBacklightGBLED;
  if (position == fIndexHighBrightness) return kBacklightHighBrightness;
  // The way back is therefore not symmetrical: code 5 gives position 5, which saves as code 2.
  if (position == fIndexOLED) return HasOLEDDIsplayType() ? kBacklightOLED : kBacklightWideLED;
  if (position == fIndexMiniLED) return kBacklightMiniLED;
  return kBacklightWideLED;
}

int64_t AppBacklightCodes::IndexFirmwareToBacklightPopup(int64_t code, bool keep) const {
  switch (code) {
    case kBacklightGeneral: return fIndexGeneral;
    case kBacklightStandardLED: return fIndexStandardLED;
    case kBacklightWideLED: return fIndexWideLED;
    case kBacklightGBLED: return fIndexGBLED;
    // With keep set, codes 4 to 6 bypass the position fields, so they give a usable position even
    // before initialisation.
    case kBacklightHighBrightness: return keep ? 4 : fIndexHighBrightness;
    case kBacklightOLED: return keep ? 5 : fIndexOLED;
    case kBacklightMiniLED: return keep ? 6 : fIndexMiniLED;
    default: return fIndexWideLED;
  }
}

void AppBacklightCodes::GetDisplayTypes() {
  fHasHighBrightnessDisplayType = false;
  fHasMiniLEDDisplayType = false;
  fHasOLEDDisplayType = false;
}
