/*
 * Puts a virtual colorimeter under the window's patch and lets tests check a reading from both
 * ends: the colours the window told it and the requests traced on USB. SetUp opens the sensor for
 * the chosen kind and makes its display the current one, which Open relies on when it places the
 * window. The test window notes each call and then passes it on to the real method, so its
 * behaviour stays the same.
 */
#include "colorimeter_env.h"

#include <fstream>

#include "fw/ui_testing.h"
#include "globals/Globals.h"
#include "globals/Placement.h"

namespace colorimeter_test {
namespace {

constexpr const char* kTrace = "usb-trace.txt";  // beside the description
constexpr int kMatrixRequest = 0xF6;               // the H colorimeter's matrix of one display type
constexpr size_t kRequestHead = 5;                 // command, tag, payload length

int HexByte(const std::string& text, size_t at) { return std::stoi(text.substr(at, 2), nullptr, 16); }

}  // namespace

std::string Rgb(int64_t red, int64_t green, int64_t blue) {
  return std::to_string(red) + "," + std::to_string(green) + "," + std::to_string(blue);
}

void TestColorimeter::TellColorimeter(int64_t red, int64_t green, int64_t blue) {
  told.push_back(Rgb(red, green, blue));
  Colorimeter::TellColorimeter(red, green, blue);
}

void TestColorimeter::DoMovedEvent() {
  ++colourSpaceReads;
  Colorimeter::DoMovedEvent();
}

void ColorimeterTest::SetUp() {
  ShellTest::SetUp();
  app_.IndexBacklightPopupsInit();
  // Other kinds form their class name from kind_, so X gives CTavrelX.
  if (kind_ == "H") Globals::OpenSensor(3);
  else Globals::gSensor = plugins::Vomerix::New("CTavrel" + kind_);
  MakeCurrentDisplay(kSensorDisplay);
}

std::string ColorimeterTest::DescriptionExtras() const {
  std::string extras = R"("room": { "lux": 120 }, "usb": { "trace": ")" + std::string(kTrace) + R"(" })";
  if (withColorimeter_) {
    extras += R"(, "colorimeters": [ { "kind": ")" + kind_ + R"(", "serial": "00000002", "display": 2, )" + colorimeterKeys_ +
              R"("position": { "x": )" + std::to_string(kSensorX) + R"(, "y": )" + std::to_string(kSensorY) + " } } ]";
  }
  return extras;
}

std::shared_ptr<TestColorimeter> ColorimeterTest::Open() {
  auto window = fw::NewWindow<TestColorimeter>();
  Globals::gColorimeter = window.get();
  // The same placement number the window uses for itself.
  Utils::PositionWindowOnCurrentDevice(window.get(), 6);
  window->Show();
  RunFor(100);
  return window;
}

void ColorimeterTest::TypeInto(Colorimeter& window, CopyPasteTextField& field, const std::string& keys) {
  field.SetFocus();
  fw::testing::ProcessEvents();
  fw::testing::Type(window, keys);
  fw::testing::ProcessEvents();
}

std::string ColorimeterTest::UnderSensor() {
  const fw::Color c = fw::testing::ScreenPixel(kSensorDisplay, kSensorX, kSensorY);
  return Rgb(c.red, c.green, c.blue);
}

std::vector<int> ColorimeterTest::DisplayTypesAsked() const {
  std::vector<int> types;
  std::ifstream in(dir_ + "/" + kTrace);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("bulk out ", 0) != 0) continue;
    const size_t data = line.find("data=");
    if (data == std::string::npos) continue;
    // Without a space after the data the count becomes huge, and substr takes the rest of the
    // line.
    const std::string bytes = line.substr(data + 5, line.find(' ', data) - data - 5);
    // Two hex digits make a byte, so 12 digits are needed to reach the display type behind the
    // head of 5 bytes.
    if (bytes.size() < 2 * (kRequestHead + 1) || HexByte(bytes, 0) != kMatrixRequest) continue;
    types.push_back(HexByte(bytes, 2 * kRequestHead));
  }
  return types;
}

}  // namespace colorimeter_test
