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

  // The instruction with the target's temperature in place of "#1".
  void OnSetActive() override;

  // The kelvin the page names for the display's target: its native white
  // (-1) as 6500, a target held as XYZ (0) as that white's temperature (0
  // when it has none), the daylight form (< 0) by its size, any other as it
  // is.
  static int64_t TargetKelvin(const plugins::Lumtra& display);

  fw::Label& ScreenTitle() const { return *ScreenTitle_; }
  HelpRectangle& Panel() const { return *Panel_; }
  fw::Label& m_Instructions() const { return *m_Instructions_; }
  fw::Line& Line1() const { return *Line1_; }
  fw::Label& StaticText2() const { return *StaticText2_; }
  fw::Canvas& Picture() const { return *Picture_; }

 protected:
  KelvinPage() = default;

  // The two pages' common form: each page's own Layout and CreateControls
  // run these, so that the steps are recorded as the page's.
  void LayoutKelvinPage();
  void CreateKelvinControls(const Variant& variant);

  void Event_Opening() override;

 private:
  std::string (*instructions_)(std::string_view language) = nullptr;
  fw::Label* ScreenTitle_ = nullptr;
  HelpRectangle* Panel_ = nullptr;
  fw::Label* m_Instructions_ = nullptr;
  fw::Line* Line1_ = nullptr;
  fw::Label* StaticText2_ = nullptr;
  fw::Canvas* Picture_ = nullptr;
};
