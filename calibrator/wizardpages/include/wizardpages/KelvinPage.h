// Pages 5 and 6 of the classic wizard: they ask the user to set the
// display's own colour-temperature preset (page 5) or slider (page 6) to the
// target white, named in kelvin. Both are this one page with their own
// names, texts and picture; the number is computed afresh on every showing.
#pragma once

#include <cstdint>
#include <string>

#include "classiccontrols/HelpControls.h"
#include "fw/canvas.h"
#include "fw/controls.h"
#include "wizardframe/WizardSheet.h"

namespace plugins {
class Lumtra;
}

class KelvinPage : public WizardPage {
 public:
  // What tells the two pages apart.
  struct Variant {
    std::string title;
    std::string (*instructions)(std::string_view language);
    std::string panelName;
    fw::Rect instructionBounds;
    std::string pictureName;
    std::string picture;
  };

  explicit KelvinPage(const Variant& variant);

  // The instruction with the target's temperature in place of "#1".
  void OnSetActive() override;

  // The kelvin the page names for the display's target: its native white
  // (-1) as 6500, a target held as XYZ (0) as that white's temperature (0
  // when it has none), the daylight form (< 0) by its size, any other as it
  // is.
  static int64_t TargetKelvin(const plugins::Lumtra& display);

  fw::Label& ScreenTitle;
  HelpRectangle& Panel;
  fw::Label& m_Instructions;
  fw::Line& Line1;
  fw::Label& StaticText2;
  fw::Canvas& Picture;

 protected:
  void Event_Opening() override;

 private:
  std::string (*instructions_)(std::string_view language);
};
