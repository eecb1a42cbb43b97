// The record store and its accessors on the display objects of two virtual
// displays.
#include <gtest/gtest.h>

#include "displayinfo/DisplayInfo.h"
#include "fw/exceptions.h"
#include "globals/Globals.h"
#include "records_env.h"

namespace {

using plugins::LumtraProperty;
using records_test::RecordsTest;

// Makes the display list without a start-up, so each test begins with an empty store and an object
// not yet bound to a record.
class StoreTest : public RecordsTest {
 protected:
  void SetUp() override {
    RecordsTest::SetUp();
    NewTracker();
    gamma = Display(0);
  }
  plugins::Lumtra gamma;
};

TEST_F(StoreTest, AnUnboundDisplayAnswersTheSentinelAndStoresNothing) {
  ASSERT_EQ(gamma.Get(LumtraProperty::mDI_Index), -1);
  // The sentinel wins over the default that the caller passes: "fallback" is for a missing key,
  // not for a missing record.
  EXPECT_EQ(DisplayInfo::GetValue(gamma, "ProfileName", "fallback"), "DisplayInfo.GetValue");
  DisplayInfo::SetValue(gamma, "ProfileName", "Desk");
  const auto shown = TakeMessages();
  // The single message is from SetValue; GetValue reports nothing.
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "DisplayInfo.SetValue( ProfileName, Desk ) gamma.mDI_Index equals -1");
  EXPECT_EQ(shown[0].title, "");
  EXPECT_EQ(DisplayInfo::NumRecords(), 0);
}

TEST_F(StoreTest, KeysIgnoreLetterCaseAndMissingOnesGiveTheDefault) {
  EXPECT_EQ(DisplayInfo::AppendRecord(gamma), 0);
  // AppendRecord has bound the object by storing the new slot in it.
  EXPECT_EQ(gamma.Get(LumtraProperty::mDI_Index), 0);
  DisplayInfo::SetValue(gamma, "DisplayNameUser", "Desk left");
  EXPECT_EQ(DisplayInfo::GetValue(gamma, "displaynameuser"), "Desk left");
  EXPECT_EQ(DisplayInfo::GetValue(gamma, "Backlight", "-1"), "-1");
  // The default of the call before was only returned, not stored.
  EXPECT_EQ(DisplayInfo::GetValue(gamma, "Backlight"), "");
  DisplayInfo::SetValue(gamma, "DISPLAYNAMEUSER", "Desk right");
  // The second spelling has overwritten the first instead of adding a key.
  EXPECT_EQ(DisplayInfo::RecordAt(0).Count(), 1u);
  EXPECT_EQ(DisplayInfo::GetValue(gamma, "DisplayNameUser"), "Desk right");
  EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(StoreTest, AStaleIndexIsTheCallersError) {
  // Slot 5 of an empty store is not taken for unbound as -1 is: both accessors throw, and SetValue
  // creates no record.
  gamma.Set(LumtraProperty::mDI_Index, 5);
  EXPECT_THROW(DisplayInfo::GetValue(gamma, "UUID"), fw::OutOfBoundsException);
  EXPECT_THROW(DisplayInfo::SetValue(gamma, "UUID", "x"), fw::OutOfBoundsException);
  EXPECT_EQ(DisplayInfo::NumRecords(), 0);
}

TEST_F(StoreTest, AppendsGoOnPastTheLastSlotInOrder) {
  // Each append binds the same object to the newest slot, so the SetValue after it writes the
  // number i into record i. The bound is inclusive, which makes kMaxDisplayInfoRecords + 3
  // appends.
  for (int64_t i = 0; i <= DisplayInfo::kMaxDisplayInfoRecords + 2; ++i) {
    ASSERT_EQ(DisplayInfo::AppendRecord(gamma), i);
    DisplayInfo::SetValue(gamma, "Version", std::to_string(i));
  }
  EXPECT_EQ(DisplayInfo::NumRecords(), DisplayInfo::kMaxDisplayInfoRecords + 3);
  EXPECT_EQ(DisplayInfo::RecordAt(1024).Value("Version").StringValue(), "1024");
  EXPECT_EQ(DisplayInfo::RecordAt(1026).Value("Version").StringValue(), "1026");
  EXPECT_EQ(DisplayInfo::RecordAt(3).Value("Version").StringValue(), "3");
  DisplayInfo::ClearStore();
  EXPECT_EQ(DisplayInfo::NumRecords(), 0);
  EXPECT_THROW(DisplayInfo::RecordAt(0), fw::OutOfBoundsException);
}

TEST(GetSequence, TheNumberAfterTheLastDash) {
  struct Case {
    const char* name;
    const char* sequence;
  } cases[] = {{"Panel-2", "2"}, {"Panel-A-12", "12"}, {"Panel", ""},  {"Panel-", ""},
               {"Panel-A", ""},  {"12", "12"},         {"P-1.5", ""}, {"P--3", "3"}, {"", ""}};
  // Text without a dash is judged whole, so "12" gives "12". What follows the last dash must be
  // digits only: "P-1.5" leaves "1.5" and gives nothing, while "P--3" gives "3".
  for (const Case& c : cases) EXPECT_EQ(DisplayInfo::GetSequence(c.name), c.sequence) << c.name;
}

TEST_F(StoreTest, OldMonitorTypeFromTypeAndTechnology) {
  struct Case {
    int64_t type, technology, kind;
  } cases[] = {
      {1, 1, 1},  // desktop CRT
      {1, 2, 0},  // desktop LCD
      {1, 0, 0},  {2, 1, 3},  // laptop, whatever its technology
      {3, 3, 2},  // front projector
      {4, 3, -1}, {5, 2, -1}, {0, 1, -1},
  };
  // A desktop display of technology 0 counts as an LCD, and types outside the known ones give -1.
  for (const Case& c : cases) {
    gamma.Set(LumtraProperty::mDisplayType, c.type);
    gamma.Set(LumtraProperty::mDisplayTechnology, c.technology);
    // 99 is none of the expected kinds, so a call that left the old value in place would fail in
    // every case, including those that expect -1.
    gamma.SetMonitorType(99);
    DisplayInfo::SetOldMonitorType(gamma);
    EXPECT_EQ(gamma.GetMonitorType(), c.kind) << c.type << " " << c.technology;
  }
}

}  // namespace
