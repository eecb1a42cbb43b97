// The callback bridge against a host-registered callback class.
#include <gtest/gtest.h>

#include <string>

#include "bridge/RBAccess.h"
#include "host_callback.h"

namespace {

using testing_host::NewCallback;
using testing_host::State;

// Registers a callback object for one test and removes it afterwards.
struct Registered {
  plugin::Object* o;
  explicit Registered(bool withMethods = true) : o(NewCallback(withMethods)) { RBA_SetObject(o); }
  ~Registered() {
    RBA_SetObject(nullptr);
    plugin::Release(o);
  }
};

TEST(Bridge, DefaultsWithoutObjectOrMethods) {
  State().texts[18] = "2.2-6500";
  for (bool bare : {false, true}) {
    plugin::Object* o = bare ? NewCallback(false) : nullptr;
    RBA_SetObject(o);
    EXPECT_EQ(RBA_GetPrefsVal(0), -999);
    EXPECT_EQ(RBA_GetIntegerVal(0), -666);
    EXPECT_STREQ(GetStringC(18), "");
    DisplayError("m", 1, "f", 2, 0, 0);
    DisplayStrError(7, 1, "f", 2, 0, 0);
    EXPECT_TRUE(State().reports.empty());
    RBA_SetObject(nullptr);
    plugin::Release(o);
  }
}

TEST(Bridge, IntegersAreCutToTheirLow32Bits) {
  Registered cb;
  EXPECT_EQ(RBA_GetPrefsVal(0), 2);
  EXPECT_EQ(RBA_GetPrefsVal(5), -888);
  EXPECT_EQ(RBA_GetIntegerVal(0), 3010200);
  EXPECT_EQ(RBA_GetIntegerVal(1), -777);
}

TEST(Bridge, TextsFillTheSharedBufferAndAreCut) {
  Registered cb;
  State().texts = {{18, "2.2-6500"}, {19, "Gamma #1"}, {1, std::string(3000, 'a')}};
  const char* first = GetStringC(18);
  EXPECT_STREQ(first, "2.2-6500");
  const char* second = GetStringC(19);
  EXPECT_EQ(first, second);  // one shared buffer: the second text replaces the first
  EXPECT_STREQ(first, "Gamma #1");

  char small[4] = {'x', 'x', 'x', 'x'};
  RBA_GetStringVal(18, small, sizeof small);
  EXPECT_STREQ(small, "2.2");
  EXPECT_EQ(std::string(GetStringC(1)), std::string(kRBATextBufferSize - 1, 'a'));
  // The callback leaves val as it came: the text is empty, never stale.
  EXPECT_STREQ(GetStringC(20), "");
}

TEST(Bridge, ReportsReachTheCallbackObject) {
  Registered cb;
  DisplayError("SetDevGammaTable - Black LUT", static_cast<uint32_t>(-1333), "VideoCardUtils", 53, 0, 0);
  DisplayError("no file", 7, nullptr, 9, 1, 4);
  DisplayStrError(25, 12, "Gamma", 100, 0, 0);
  const auto& r = State().reports;
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].message, "SetDevGammaTable - Black LUT");
  EXPECT_EQ(r[0].err, -1333);
  EXPECT_EQ(r[0].file, "VideoCardUtils");
  EXPECT_EQ(r[0].fileEncoding, plugin::Encoding::kNone);
  EXPECT_EQ(r[0].line, 53);
  EXPECT_EQ(r[1].file, "");
  EXPECT_EQ(r[1].fatal, 1);
  EXPECT_EQ(r[1].infoID, 4);
  EXPECT_EQ(r[2].message, "#25");
  EXPECT_EQ(r[2].err, 12);
  EXPECT_EQ(r[2].file, "Gamma");
}

}  // namespace
