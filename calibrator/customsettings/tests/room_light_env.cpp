#include "room_light_env.h"

#include "fw/format.h"
#include "globals/Globals.h"
#include "globals/PluginClasses.h"

namespace room_light_env {

bool RecordingShell::SensorIsSelected(bool, bool, int64_t port) {
  ++sensorChecks;
  calls.push_back("SensorIsSelected");
  Globals::gSensor.Initialize(2, port);
  return Globals::gSensor.DeviceIsPresent();
}

std::string RoomLightTest::DescriptionText() const {
  std::string text = R"({ "displays": [
  { "id": 1, "connector": "SIM-1", "main": true, "bounds": { "x": 0, "y": 0, "width": 1280, "height": 800 },
    "edid": { "vendor": "TVR", "product": 101, "serial": 1, "name": "Sim 1" } } ],)";
  if (!colorimeter.empty())
    text += R"( "colorimeters": [ { "kind": ")" + colorimeter + R"(", "serial": "00000001", "display": 1 } ],)";
  text += R"( "room": { "lux": )" + fw::Format(lux, "0.00") + " } }";
  return text;
}

void RoomLightTest::SetUp() {
  SheetTest::SetUp();
  SetRunningShell(&shell);
  SetRunningApp(&app);
  Globals::gSensor = plugins::Vomerix::New(colorimeter == "H" ? "CTavrelH" : "CTavrelX");
}

void RoomLightTest::UseRoom(double roomLux, const std::string& kind) {
  lux = roomLux;
  colorimeter = kind;
  // The virtual hardware only: the display list and gGamma stay.
  world_->sandbox().UseDescription(DescriptionText());
  Globals::gSensor = plugins::Vomerix::New(colorimeter == "H" ? "CTavrelH" : "CTavrelX");
}

void RoomLightTest::TearDown() {
  SheetTest::TearDown();
  Globals::gSensor = plugins::Vomerix();
  SetRunningShell(nullptr);
  SetRunningApp(nullptr);
}

}  // namespace room_light_env
