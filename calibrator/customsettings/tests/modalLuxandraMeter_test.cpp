// The light-meter sheet over a window, on gGamma of the calibration
// library: the three readings and their pictures and instructions, the
// enabling rule of Next, Return and Escape in the field, the weighted value
// and its level, accepting and keeping, the projector, the utility under
// the light meter's own room-light setting, and the record.
#include "customsettings/modalLuxandraMeter.h"

#include <memory>
#include <string>
#include <vector>

#include "customsettings/RoomLightPictures.h"
#include "globals/Globals.h"
#include "globals/PluginClasses.h"
#include "mainwindow/TavrelUI_Strings.h"
#include "room_light_env.h"

namespace {

using plugins::LumtraProperty;
namespace RoomLight = TavrelUI::Strings::CalibrationSettings::Advanced::RoomLightModal;

// Adds the light-meter setting and an entry helper to the shared room-light fixture. As in the
// other sheet's tests, meter is null until OpenSheet has run and does not own the sheet.
class LightMeterSheet : public room_light_env::RoomLightTest {
 protected:
  void SetUp() override {
    RoomLightTest::SetUp();
    // Follows the base set-up and puts gGamma on the light meter's own room-light setting, under
    // which the utility is not told; a test of the other settings has to override it before
    // opening the sheet.
    Globals::gGamma.Set(LumtraProperty::mAmbientLight, modalLuxandraMeter::kLightMeterRoomLight);
  }
  modalLuxandraMeter* OpenSheet() {
    meter = Open(std::make_unique<modalLuxandraMeter>());
    return meter;
  }
  // Types each reading into the field and presses Return there.
  void Enter(const std::vector<std::string>& readings) {
    // Works for one to three readings, each replacing what the field held. Return has to arrive
    // while the field has the focus, so after the third reading the helper cannot be used again on
    // the same sheet.
    for (const std::string& reading : readings) {
      TypeInto(*meter->valueField, reading);
      Press("\r");
    }
  }
  int UtilityCalls() const {
    int n = 0;
    // Adds 1 for each matching call and 0 for the rest.
    for (const std::string& call : shell.calls) n += call == "DoUpdateUtilityInfoFile";
    return n;
  }
  modalLuxandraMeter* meter = nullptr;
};

// Covers the weighting of the three readings and the eight recommendation texts. The weights are
// 0.2, 0.3 and 0.5, so three equal readings give that same value.
TEST_F(LightMeterSheet, TheThreeReadingsGiveTheLevel) {
  struct Case {
    std::vector<std::string> readings;
    const char* name;
    std::string description;
    const char* brightness;
  };
  // A limit belongs to the upper level here: 39.9 is still "Very Low" and 40 is already
  // "Moderately Low". The readings 1, 1 and 3599 give 0.2 + 0.3 + 1799.5 = 1800, which takes the
  // last text. The value 1200 takes the one before it, though both are named "Extreme" and
  // recommend 400.
  const Case cases[] = {
      {{"100", "100", "100"}, "Moderate", RoomLight::LXMRecommendation2(), "120 cd/m^2"},
      {{"39.9", "39.9", "39.9"}, "Very Low", RoomLight::LXMRecommendation0(), "80 cd/m^2"},
      {{"40", "40", "40"}, "Moderately Low", RoomLight::LXMRecommendation1(), "100 cd/m^2"},
      // 10 + 30 + 150 = 190: the weights follow the order of the readings.
      {{"50", "100", "300"}, "Moderate", RoomLight::LXMRecommendation2(), "120 cd/m^2"},
      {{"1", "1", "3599"}, "Extreme", RoomLight::LXMRecommendation7(), "400 cd/m^2"},
      {{"5000", "5000", "5000"}, "Extreme", RoomLight::LXMRecommendation7(), "400 cd/m^2"},
      {{"1200", "1200", "1200"}, "Extreme", RoomLight::LXMRecommendation6(), "400 cd/m^2"},
      {{"1000", "1000", "1000"}, "Very High", RoomLight::LXMRecommendation5(), "300 cd/m^2"},
      {{"300", "300", "300"}, "Moderately High", RoomLight::LXMRecommendation3(), "160 cd/m^2"},
      {{"500", "500", "500"}, "High", RoomLight::LXMRecommendation4(), "200 cd/m^2"},
  };
  for (const Case& c : cases) {
    records.clear();
    OpenSheet();
    Enter(c.readings);
    const std::string where = c.readings[0] + "/" + c.readings[1] + "/" + c.readings[2];
    ASSERT_TRUE(meter->FinishedAll()) << where;
    EXPECT_TRUE(meter->canvasValues->Visible() && meter->canvasValues->Left() == 0) << where;
    EXPECT_FALSE(meter->canvasPlaceSensor->Visible()) << where;
    // The entry controls are checked one by one, as hiding the placement page alone would not
    // prove that they are gone.
    EXPECT_FALSE(meter->valueField->Visible() || meter->labelPlaceSensor->Visible() || meter->luxLabel->Visible())
        << where;
    // The brightness row shows a value but the white-point row does not, because this sheet leaves
    // the white point of the target alone.
    EXPECT_FALSE(meter->valueWhitePoint->Visible()) << where;
    for (int i : {1, 2})
      EXPECT_EQ(meter->canvasValues->Find<modalLuxandraMeter::rowHeader>("rowHeader", i), meter->rowHeaders[i]) << where;
    EXPECT_EQ(meter->valueLevel->Text(), c.name) << where;
    EXPECT_EQ(meter->valueDescription->Text(), c.description) << where;
    EXPECT_EQ(meter->valueBrightness->Text(), c.brightness) << where;
    EXPECT_TRUE(meter->buttonOK->Enabled()) << where;
    EXPECT_TRUE(records.empty()) << where;
    // Cancels and waits out the slide, so that the next case starts with a fresh sheet.
    ClickOn(*meter->buttonCancel);
    RunFor(TavrelUI::OmbrixModal::kSlideMilliseconds + 100);
  }
}

TEST_F(LightMeterSheet, NextIsEnabledExactlyFromOneTo5000LuxAtEachReading) {
  OpenSheet();
  EXPECT_TRUE(meter->valueField->Field().HasFocus());
  const fw::Picture pictures[] = {image_calibration_LXM_Up(), image_calibration_LXM_Backwards(),
                                  image_calibration_LXM_Back()};
  const std::string prompts[] = {RoomLight::LXMUpPrompt(), RoomLight::LXMBackwardsPrompt(),
                                 RoomLight::LXMBackPrompt()};
  // Repeats the same checks at each of the three readings; the sheet moves on only when the loop's
  // last Return is accepted.
  for (int reading = 0; reading < 3; ++reading) {
    // The field must come up empty and Next disabled each time, so an earlier reading cannot be
    // taken twice by accident.
    EXPECT_EQ(Shown(*meter->valueField), "") << reading;
    EXPECT_FALSE(meter->buttonOK->Enabled()) << reading;
    EXPECT_EQ(meter->labelPlaceSensor->Text(), prompts[reading]);
    // Rules out an absent picture before the next check compares identity.
    EXPECT_FALSE(pictures[reading].IsNil()) << reading;
    EXPECT_TRUE(meter->imageLXM->Icon().SameObject(pictures[reading])) << reading;
    // The values lie just outside the accepted range, plus an empty field; 1 and 5000 below are
    // the limits themselves and are accepted.
    for (const char* off : {"0", "0.5", "5000.1", ""}) {
      TypeInto(*meter->valueField, off);
      EXPECT_FALSE(meter->buttonOK->Enabled()) << reading << " " << off;
    }
    for (const char* on : {"1", "5000"}) {
      TypeInto(*meter->valueField, on);
      EXPECT_TRUE(meter->buttonOK->Enabled()) << reading << " " << on;
    }
    TypeInto(*meter->valueField, "6000");
    Press("\r");
    // The three flags add up to the number of readings taken. Return in the field must obey the
    // same range as the button, so 6000 leaves the count where it was.
    EXPECT_EQ(meter->hasMeasured1 + meter->hasMeasured2 + meter->hasMeasured3, reading) << "Return with 6000";
    TypeInto(*meter->valueField, "250");
    Press("\r");
    EXPECT_EQ(meter->hasMeasured1 + meter->hasMeasured2 + meter->hasMeasured3, reading + 1) << "Return with 250";
  }
  EXPECT_DOUBLE_EQ(meter->mValue1, 250);
  EXPECT_DOUBLE_EQ(meter->mValue3, 250);
  EXPECT_TRUE(records.empty());
}

TEST_F(LightMeterSheet, EscapeAtEachReadingCancels) {
  // Each round takes 0, 1 or 2 readings before Escape, so cancelling is tried at every stage of
  // entry.
  for (int taken = 0; taken < 3; ++taken) {
    records.clear();
    OpenSheet();
    for (int i = 0; i < taken; ++i) Enter({"100"});
    // A valid value stands in the field when Escape comes, so the cancel record cannot be put down
    // to an empty or refused entry.
    TypeInto(*meter->valueField, "100");
    Press("\x1b");
    ASSERT_EQ(records.size(), 1u) << taken;
    EXPECT_EQ(records[0].ToString(), R"({"action":false})");
    RunFor(TavrelUI::OmbrixModal::kSlideMilliseconds + 100);
  }
  EXPECT_EQ(UtilityCalls(), 0);
}

TEST_F(LightMeterSheet, AcceptingWritesTheBrightnessButNotTheWhitePoint) {
  // The starting 5000 differs from the 6500 in the record, which lets the test tell an untouched
  // white point from a written one.
  Globals::gGamma.SetTargetWhitePoint(int64_t{5000});
  OpenSheet();
  Enter({"500", "500", "500"});
  ASSERT_TRUE(meter->optionAccept->Value());
  EXPECT_TRUE(records.empty()) << "the Return of the third reading confirms nothing";
  Press("\r");
  EXPECT_TRUE(records.empty()) << "Return to the sheet itself does nothing";
  // After the third reading the focus is not on the button, so Return needs this line to confirm;
  // without it the record would never come.
  meter->buttonOK->SetFocus();
  Press("\r");
  ASSERT_EQ(records.size(), 1u);
  const plugins::Lumtra& g = Globals::gGamma;
  EXPECT_DOUBLE_EQ(g.GetTargetWhiteLuminance(), 200);
  EXPECT_DOUBLE_EQ(g.GetTargetBlackLuminance(), -1);
  EXPECT_EQ(g.Get(LumtraProperty::mLuminanceMode), 1);
  EXPECT_EQ(g.GetTargetName(), "Untitled");  // answered without ".tgt"
  EXPECT_EQ(g.GetTargetKelvin(), 5000);
  // The confirm record after three readings reports success.
  const fw::JSONItem& r = records[0];
  // The four keys are action, success, roomLightWhiteLevel and roomLightWhitePoint. No level name
  // is passed on, so roomLightLevel is missing.
  EXPECT_EQ(r.Names().size(), 4u) << r.ToString();
  EXPECT_TRUE(r.Value("action").BooleanValue());
  EXPECT_TRUE(r.Value("success").BooleanValue());
  EXPECT_FALSE(r.HasKey("roomLightLevel"));
  EXPECT_EQ(r.Value("roomLightWhiteLevel").IntegerValue(), 200);
  // The record carries 6500 even though the target stays at 5000.
  EXPECT_EQ(r.Value("roomLightWhitePoint").IntegerValue(), 6500);
  // Under the light meter's setting the utility keeps its last level.
  EXPECT_EQ(UtilityCalls(), 0);
}

TEST_F(LightMeterSheet, KeepingLeavesTheTarget) {
  // 140 differs from the 120 recommended for three readings of 100, so a write to the target would
  // show.
  Globals::gGamma.SetUserWhiteLuminance(140);
  const std::string name = Globals::gGamma.GetTargetName();
  OpenSheet();
  Enter({"100", "100", "100"});
  ClickOn(*meter->optionDiscard);
  meter->buttonOK->SetFocus();
  Press("\r");
  ASSERT_EQ(records.size(), 1u);
  EXPECT_TRUE(records[0].Value("action").BooleanValue());
  // The recommendation is reported although it was turned down.
  EXPECT_EQ(records[0].Value("roomLightWhiteLevel").IntegerValue(), 120);
  EXPECT_DOUBLE_EQ(Globals::gGamma.GetTargetWhiteLuminance(), 140);
  EXPECT_EQ(Globals::gGamma.GetTargetName(), name);
}

TEST_F(LightMeterSheet, UnderAnotherSettingTheUtilityIsToldUnlessOnAProjector) {
  // Replaces the setting made in SetUp, so that confirming may tell the utility; only then can the
  // projector's exception be seen.
  Globals::gGamma.Set(LumtraProperty::mAmbientLight, 1);
  for (const int64_t kind : {0, 2}) {
    records.clear();
    shell.calls.clear();
    Globals::gGamma.SetMonitorType(kind);
    OpenSheet();
    Enter({"100", "100", "100"});
    meter->buttonOK->SetFocus();
    Press("\r");
    ASSERT_EQ(records.size(), 1u) << kind;
    // Kind 0 is told once, the projector not at all, while the check below expects the new
    // brightness for both.
    EXPECT_EQ(UtilityCalls(), kind == 2 ? 0 : 1) << kind;
    EXPECT_DOUBLE_EQ(Globals::gGamma.GetTargetWhiteLuminance(), 120) << kind;
    RunFor(TavrelUI::OmbrixModal::kSlideMilliseconds + 100);
  }
}

TEST_F(LightMeterSheet, BothPagesLookAsTheyShould) {
  // The first picture is taken before any entry, the second after three readings have brought up
  // the results page.
  OpenSheet();
  ExpectContentMatchesGolden("light-meter-entry");
  Enter({"100", "100", "100"});
  RunFor(20);
  ExpectContentMatchesGolden("light-meter-results");
}

}  // namespace
