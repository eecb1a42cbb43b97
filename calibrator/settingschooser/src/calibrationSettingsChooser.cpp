#include "settingschooser/calibrationSettingsChooser.h"

calibrationSettingsChooser::calibrationSettingsChooser() {
  SetHasBackgroundColor(true);
  SetBackgroundColor(fw::ColorGroup(fw::ColorFromHex(0xFFFFFF)));
  SetHasShadow(true);
}
