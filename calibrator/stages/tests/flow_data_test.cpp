// The flow data: typed lookups with their defaults, sub-objects held by
// reference, and the one object that every stage of a real main window holds.

#include <gtest/gtest.h>

#include "stages/FlowData.h"
#include "stages/stages.h"
#include "stages_env.h"

namespace stages_test {
namespace {

TEST(FlowData, LookupsGiveTheirDefaultForAnAbsentKeyOrAnotherKindOfValue) {
  fw::JSONItem data = fw::JSONItem::Parse(
      R"({"int": 2, "true": true, "double": 1.9, "text": "1", "null": null, "object": {}, "huge": 1e300})");
  const struct {
    const char* key;
    int64_t integer;
    bool boolean;
  } kCases[] = {{"int", 2, false},    {"true", 1, true},  {"double", 1, false}, {"text", -7, false},
                {"null", -7, false},  {"object", -7, false}, {"huge", -7, false}, {"absent", -7, false}};
  for (const auto& c : kCases) {
    EXPECT_EQ(FlowData::LookupInteger(data, c.key, -7), c.integer) << c.key;
    EXPECT_EQ(FlowData::LookupBoolean(data, c.key, false), c.boolean) << c.key;
  }
  EXPECT_TRUE(FlowData::LookupBoolean(data, "absent", true));
}

TEST(FlowData, ASubObjectIsHeldByReferenceAndMadeOnlyWhenMissing) {
  fw::JSONItem data = fw::JSONItem::Parse(R"({"controls": 3})");
  fw::JSONItem backlight = FlowData::ChildObject(data, FlowData::kBacklight);
  backlight.SetValue("backlight", fw::Variant(int64_t{4}));
  EXPECT_EQ(data.ToString(), R"({"controls":3,"backlight":{"backlight":4}})");
  EXPECT_TRUE(FlowData::ChildObject(data, FlowData::kBacklight).SameObject(backlight));
  fw::JSONItem controls = FlowData::ChildObject(data, FlowData::kControls);
  EXPECT_EQ(controls.Count(), 0u) << "a value that is no object is replaced by an empty object";
}

TEST_F(StagesTest, EveryStageOfTheWindowHoldsTheOneFlowObject) {
  Open();
  ASSERT_EQ(window->stack.size(), 8u);
  for (int i = 0; i < 8; ++i) EXPECT_TRUE(StageAt(i).data().SameObject(window->data)) << i;

  // A value stored through one holder is seen at once through all.
  fw::JSONItem controls = FlowData::ChildObject(StageAt(2).data(), FlowData::kControls);
  controls.SetValue("rgb", fw::Variant(true));
  for (int i = 0; i < 8; ++i)
    EXPECT_TRUE(FlowData::LookupBoolean(StageAt(i).data().Child(FlowData::kControls), "rgb", false)) << i;
}

TEST_F(StagesTest, AFreshFlowReachingTheCalibratingStageReadsAFullCalibration) {
  Open();
  auto& calibrating = dynamic_cast<stageCalibrating&>(StageAt(4));
  WalkTo(3);
  WalkTo(4);
  EXPECT_TRUE(calibrating.data.SameObject(window->data));
  EXPECT_EQ(FlowData::LookupInteger(calibrating.data, FlowData::kType, -1), 0);
  // Without the settings stage's choice the absent key reads as 0 too.
  EXPECT_EQ(FlowData::LookupInteger(fw::JSONItem(), FlowData::kType, FlowData::kTypeFull), 0);
}

}  // namespace
}  // namespace stages_test
