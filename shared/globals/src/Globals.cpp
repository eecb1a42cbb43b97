/*
 * Keeps the shared sensor and display objects up to date and gives windows their keyboard buttons.
 * Both OpenSensor forms replace gSensor, and CloseSensor puts an empty wrapper in its place.
 * ProcessKeyDown turns a key into a call of PushNormalButton.
 */
#include "globals/Globals.h"

#include "fw/controls.h"
#include "fw/window.h"

namespace Globals {

void OpenSensor(int64_t sensorType) {
  if (sensorType == 3) {
    gSensor = plugins::Vomerix::New("CTavrelH");
    // An exact sensor of 2 or 3 that is already set survives; other values become 3.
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

// Codes 13 and 3 press the default button, 27 (escape) the cancel button. False means that no
// button was pressed.
bool ProcessKeyDown(fw::Window& window, const std::string& key) {
  if (key.empty()) return false;
  switch (static_cast<unsigned char>(key[0])) {
    case 13:
    case 3: return PushNormalButton(window, 0);
    case 27: return PushNormalButton(window, 1);
    default: return false;
  }
}

bool PushNormalButton(fw::Window& window, int64_t which) {
  if (which != 0 && which != 1) return false;
  for (int i = 0; i < window.ControlCount(); ++i) {
    auto* button = dynamic_cast<fw::PushButton*>(window.ControlAt(i));
    // A hidden button is not there for the user to press.
    if (!button || !button->Enabled() || !button->Visible()) continue;
    if (which == 0 ? button->Default() : button->Cancel()) {
      button->Press();
      return true;
    }
  }
  return false;
}

std::string LineFeed(int64_t count) { return count > 0 ? std::string(static_cast<size_t>(count), '\n') : ""; }

}  // namespace Globals
