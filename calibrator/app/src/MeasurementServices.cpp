#include "app/MeasurementServices.h"

#include "fw/events.h"

int64_t MeasurementServices::IndexBacklightPopupToFirmware(int64_t row) {
  if (row == fIndexWideLED) return 2;
  if (row == fIndexStandardLED) return 1;
  if (row == fIndexGeneral) return 0;
  if (row == fIndexGBLED) return 3;
  if (row == fIndexHighBrightness) return 4;
  if (row == fIndexOLED) return HasOLEDDIsplayType() ? 5 : 2;
  if (row == fIndexMiniLED) return 6;
  return 2;
}

void MeasurementServices::AllowEventsFor(int64_t ticks) { fw::AllowEventsFor(ticks); }
