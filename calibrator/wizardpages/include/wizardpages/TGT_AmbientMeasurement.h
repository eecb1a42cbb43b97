// Page 34 of the classic wizard: the user lays the colorimeter on the desk,
// and leaving the page forward measures the room light. The reading is
// classified into one of five levels, with the white point and white
// luminance recommended for it; the results are class-wide, for the
// analysis page (18) and the expert settings page, which measures through
// gSelf. A measurement that fails keeps the page with a beep and changes
// none of the results.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "classiccontrols/HelpControls.h"
#include "fw/canvas.h"
#include "fw/controls.h"
#include "globals/RoomLightRule.h"
#include "wizardframe/WizardSheet.h"

class TGT_AmbientMeasurement : public WizardPage, public AmbientRecommendations {
 public:
  // The bound tables, the recommendations and gSelf.
  TGT_AmbientMeasurement();
  ~TGT_AmbientMeasurement() override;

  // Skipped on a jump through the wizard's shortcut pop-up; otherwise
  // measures: True on success, else a beep and False.
  bool OnKillActive() override;

  // The level's name, 0 to 4; "Str5555" for any other index.
  static std::string GetStr5555(int64_t index);
  // One measurement: the colorimeter made ready, a first reading, 8 ticks
  // of events, the reading used, stored on the current display and
  // classified. 1 when the results were updated, 2 when no measurement
  // could be taken (nothing changed).
  int64_t Perform();

  std::array<int, RoomLightRule::kLevels> mLevelLCD{}, mLevelCRT{};

  // The results of the last successful measurement of the run.
  static inline int64_t gAmbientIndex = 0;
  static inline std::string gAmbientText;
  static inline int64_t gWhiteLevelRecommendation = 0;
  static inline int64_t gWhitePointRecommendation = 0;
  // A measurement of this run succeeded: until then the analysis page has
  // no recommendation to apply.
  static inline bool gMeasured = false;
  // The page made last.
  static inline TGT_AmbientMeasurement* gSelf = nullptr;

  HelpRectangle& Rectangle1;
  fw::Canvas& Canvas3;
  fw::Line& Line1;
  HelpRectangle& Rectangle2;
  fw::Canvas& Canvas1;
  fw::Label& StaticText2;
  fw::Label& StaticText3;
  fw::Label& ScreenTitle;
  fw::Label& m_Instructions;

 protected:
  void Event_Opening() override;
  // The title's opening: the title and the note under the panel take their
  // texts.
  void ScreenTitle_Open();
};
