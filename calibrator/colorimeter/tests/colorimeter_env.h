// The world of the colorimeter window's tests: the application shell's (the
// dialog tests' two displays, the plugin libraries, the application object,
// scripted services, a helper process for the utility's lock), with a
// virtual colorimeter on the second display under the patch of a window
// placed as the Colorimeter command places it, and the colorimeter's USB
// transfers traced. The window is a test subclass that notes what it told
// the colorimeter and how often it read its display's colour space.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "colorimeter/Colorimeter.h"
#include "shell_env.h"

namespace colorimeter_test {

constexpr uint32_t kSensorDisplay = 2;  // at 1920, 0, 1280 × 800
// Where the colorimeter sits on that display, in its own points.
constexpr double kSensorX = 300, kSensorY = 300;

class TestColorimeter : public Colorimeter {
 public:
  // "r,g,b" for each colour the window told the colorimeter.
  std::vector<std::string> told;
  // How often the window read the colour space after a move.
  int colourSpaceReads = 0;

 protected:
  void TellColorimeter(int64_t red, int64_t green, int64_t blue) override;
  void DoMovedEvent() override;
};

class ColorimeterTest : public shell_test::ShellTest {
 protected:
  void SetUp() override;
  std::string DescriptionExtras() const override;

  // The window as the command makes it: placed on the display being worked
  // on (the sensor's), shown, its first move settled.
  std::shared_ptr<TestColorimeter> Open();
  // Lets events run for `ms` of the driven clock.
  static void Wait(int64_t ms);
  // Focuses the field (as a click into it does) and types with real keys.
  static void TypeInto(Colorimeter& window, CopyPasteTextField& field, const std::string& keys);
  // The colour the screen shows under the colorimeter.
  static std::string UnderSensor();
  // The display types the colorimeter was asked for its matrix with, in
  // order (one per reading).
  std::vector<int> DisplayTypesAsked() const;

  // The colorimeter's kind in the description ("H", "X").
  std::string kind_ = "H";
  // Further keys of the colorimeter's entry, each followed by ", ".
  std::string colorimeterKeys_;
};

// "r,g,b".
std::string Rgb(int64_t red, int64_t green, int64_t blue);

}  // namespace colorimeter_test
