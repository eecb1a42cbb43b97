#include "globals/Globals.h"

namespace Globals {

void OpenSensor(int64_t sensorType) {
  if (sensorType == 3) {
    gSensor = plugins::Vomerix::New("CTavrelH");
    if (gExactSensor != 2 && gExactSensor != 3) gExactSensor = 3;
  } else {
    gSensor = plugins::Vomerix::New("Vomerix");
  }
}

void OpenSensor(const std::string& modelName) {
  if (modelName == "Tavrel X2") {
    gSensor = plugins::Vomerix::New("CTavrelH");
    gExactSensor = 2;
  } else {
    gSensor = plugins::Vomerix::New("Vomerix");
  }
}

void CloseSensor() {
  gSensor = plugins::Vomerix();
  gSensorSerial = "";
}

void RefreshGammaObject() { gGamma = gGammaTracker.GetCurrentGammaObject(); }

std::string LineFeed(int64_t count) { return count > 0 ? std::string(static_cast<size_t>(count), '\n') : ""; }

}  // namespace Globals
