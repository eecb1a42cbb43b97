/*
 * Runs DisplayTypeDefaults::SetDefaults for known and unknown display kinds and compares the
 * capabilities and targets it leaves with a table. One display object serves all cases, so each
 * run first overwrites what the last one left with marks, and a field that SetDefaults ought to
 * change but misses still shows its mark. Messages are collected per case as well, because just
 * the unknown kinds may show one.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "displaysetup/DisplayTypeDefaults.h"
#include "globals/Globals.h"
#include "setup_env.h"

namespace {

using plugins::LumtraProperty;

class TypeDefaults : public setup_env::SetupTest {};

// Every flag set, so that a cleared one shows.
void MarkEverything(const plugins::Lumtra& g) {
  for (LumtraProperty p : {LumtraProperty::mHasContrast, LumtraProperty::mHasBacklight, LumtraProperty::mHasBrightness,
                           LumtraProperty::mHasRGBSliders, LumtraProperty::mHasKelvinSlider,
                           LumtraProperty::mHasKelvinPresets, LumtraProperty::mBacklightTechnology,
                           LumtraProperty::mDisplayTechnology, LumtraProperty::mGrayBalanced,
                           LumtraProperty::mAmbientLight, LumtraProperty::mLuminanceMode})
    g.Set(p, 1);
  // No known kind gives type 7 (the table expects 1, 2 or 3 for them), so a 7 afterwards shows
  // that the type was left alone.
  g.Set(LumtraProperty::mDisplayType, 7);
  g.SetTargetGamma(1.8);
  g.SetTargetWhitePoint(int64_t{5000});
  g.SetTargetFileBlackLuminance(0.7);
  g.SetTargetFileWhiteLuminance(200);
  g.SetTargetName("before");
}

TEST_F(TypeDefaults, CapabilitiesAndTargetsOfEachKind) {
  struct Case {
    int64_t kind;
    int contrast, brightness, backlight, type, technology, backlightTechnology;
    int gray, ambient, luminanceMode;
    int64_t kelvin;
    double black, white;
    const char* target;
    bool message;
  } cases[] = {
      {0, 0, 0, 1, 1, 2, 1, 1, 1, 1, 6500, -1, 120, "2.2-6500 120 - default", false},
      {3, 0, 0, 1, 2, 2, 1, 1, 0, 0, 6500, -1, -1, "2.2-6500", false},
      {2, 0, 0, 0, 3, 0, 0, 0, 0, 0, -1, -1, -1, "2.2", false},
      {1, 1, 1, 0, 1, 1, 0, 0, 1, 1, 5800, 0.3, 90, "2.2-5800 90 - CRT default", false},
      // Unknown: the type and every target but the gamma stay.
      {-1, 0, 0, 0, 7, 0, 0, 1, 1, 1, 5000, 0.7, 200, "before", true},
      {9, 0, 0, 0, 7, 0, 0, 1, 1, 1, 5000, 0.7, 200, "before", true},
  };
  const plugins::Lumtra g = Globals::gGamma;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    for (int run = 0; run < 2; ++run) {  // twice gives what once gives
      // The marks go in before the kind, so that they cannot overwrite anything SetMonitorType
      // changes.
      MarkEverything(g);
      g.SetMonitorType(c.kind);
      DisplayTypeDefaults::SetDefaults(g);
    }
    EXPECT_EQ(g.Get(LumtraProperty::mHasContrast), c.contrast);
    EXPECT_EQ(g.Get(LumtraProperty::mHasBrightness), c.brightness);
    EXPECT_EQ(g.Get(LumtraProperty::mHasBacklight), c.backlight);
    // These three are cleared for every kind in the table, the unknown ones too, so they need no
    // column.
    EXPECT_EQ(g.Get(LumtraProperty::mHasRGBSliders), 0);
    EXPECT_EQ(g.Get(LumtraProperty::mHasKelvinSlider), 0);
    EXPECT_EQ(g.Get(LumtraProperty::mHasKelvinPresets), 0);
    EXPECT_EQ(g.Get(LumtraProperty::mDisplayType), c.type);
    EXPECT_EQ(g.Get(LumtraProperty::mDisplayTechnology), c.technology);
    EXPECT_EQ(g.Get(LumtraProperty::mBacklightTechnology), c.backlightTechnology);
    EXPECT_EQ(g.Get(LumtraProperty::mGrayBalanced), c.gray);
    EXPECT_EQ(g.Get(LumtraProperty::mAmbientLight), c.ambient);
    EXPECT_EQ(g.Get(LumtraProperty::mLuminanceMode), c.luminanceMode);
    // The marked 1.8 becomes 2.2 in every row; for kinds -1 and 9 it is the one target that
    // changes.
    EXPECT_DOUBLE_EQ(g.GetTargetGamma(), 2.2);
    EXPECT_EQ(g.GetTargetKelvin(), c.kelvin);
    EXPECT_DOUBLE_EQ(g.GetTargetFileBlackLuminance(), c.black);
    EXPECT_DOUBLE_EQ(g.GetTargetFileWhiteLuminance(), c.white);
    EXPECT_EQ(g.GetTargetName(), c.target);
    // Taken after both runs, so an unknown kind has two equal messages here, one for each
    // SetDefaults call.
    const std::vector<std::string> shown = TakeMessages();
    if (c.message) {
      EXPECT_EQ(shown, (std::vector<std::string>{"Error setting values from monitor type.",
                                                 "Error setting values from monitor type."}));
    } else {
      EXPECT_TRUE(shown.empty());
    }
  }
}

}  // namespace
