// The callback bridge against a host-registered callback class.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge/RBAccess.h"
#include "plugin/plugin.h"

namespace {

struct Report {
  std::string message;  // or "#<id>" for text identifiers
  long err, line, fatal, infoID;
  std::string file;
  plugin::Encoding fileEncoding;
};

std::vector<Report> gReports;
std::string gText = "2.2-6500";
bool gLeaveTextAlone = false;

void GetPrefsVal(plugin::Object*, long id, long* val) { *val = id == 0 ? 0x100000002L : -888; }
void GetIntegerVal(plugin::Object*, long id, long* val) { *val = id == 0 ? 3010200 : -777; }
void GetStringVal(plugin::Object*, long id, plugin::String** val) {
  if (gLeaveTextAlone) return;
  plugin::AssignString(val, plugin::NewString(gText + (id == 19 ? "!" : "")));
}
void DisplayErrorCB(plugin::Object*, plugin::String* m, long err, plugin::String* f, long line, long fatal, long info) {
  gReports.push_back({plugin::ToStdString(m), err, line, fatal, info, plugin::ToStdString(f), plugin::StringEncoding(f)});
}
void DisplayStrErrorCB(plugin::Object*, long id, long err, plugin::String* f, long line, long fatal, long info) {
  gReports.push_back({"#" + std::to_string(id), err, line, fatal, info, plugin::ToStdString(f), plugin::StringEncoding(f)});
}

// A callback object with all five methods, or one with none of them.
plugin::Object* NewCallback(bool withMethods) {
  static const plugin::ClassInfo* full = nullptr;
  static const plugin::ClassInfo* empty = nullptr;
  if (!full) {
    plugin::ClassDecl c;
    c.name = "RB_Access";
    c.methods = {
        {"GetPrefsVal_( ID As Integer, ByRef val As Integer )", plugin::Fn(GetPrefsVal)},
        {"GetIntegerVal_( ID As Integer, ByRef val As Integer )", plugin::Fn(GetIntegerVal)},
        {"GetStringVal_( ID As Integer, ByRef val As String )", plugin::Fn(GetStringVal)},
        {"DisplayError_( message As String, err As Integer, file As String, line As Integer, fatal As Integer, "
         "infoID As Integer )",
         plugin::Fn(DisplayErrorCB)},
        {"DisplayStrError_( ID As Integer, err As Integer, file As String, line As Integer, fatal As Integer, "
         "infoID As Integer )",
         plugin::Fn(DisplayStrErrorCB)},
    };
    full = plugin::RegisterClass(c);
    plugin::ClassDecl e;
    e.name = "Bare";
    empty = plugin::RegisterClass(e);
    EXPECT_TRUE(full && empty) << plugin::LastRegistrationError();
  }
  return plugin::NewObject(withMethods ? "RB_Access" : "Bare");
}

TEST(Bridge, DefaultsWithoutObjectOrMethods) {
  for (bool registerBare : {false, true}) {
    plugin::Object* bare = registerBare ? NewCallback(false) : nullptr;
    RBA_SetObject(bare);
    EXPECT_EQ(RBA_GetPrefsVal(0), -999);
    EXPECT_EQ(RBA_GetIntegerVal(0), -666);
    EXPECT_STREQ(GetStringC(18), "");
    DisplayError("m", 1, "f", 2, 0, 0);
    DisplayStrError(7, 1, "f", 2, 0, 0);
    EXPECT_TRUE(gReports.empty());
    RBA_SetObject(nullptr);
    plugin::Release(bare);
  }
}

TEST(Bridge, IntegersAreCutToTheirLow32Bits) {
  plugin::Object* cb = NewCallback(true);
  RBA_SetObject(cb);
  EXPECT_EQ(RBA_GetPrefsVal(0), 2);
  EXPECT_EQ(RBA_GetPrefsVal(5), -888);
  EXPECT_EQ(RBA_GetIntegerVal(0), 3010200);
  EXPECT_EQ(RBA_GetIntegerVal(1), -777);
  RBA_SetObject(nullptr);
  plugin::Release(cb);
}

TEST(Bridge, TextsFillTheSharedBufferAndAreCut) {
  plugin::Object* cb = NewCallback(true);
  RBA_SetObject(cb);
  const char* first = GetStringC(18);
  EXPECT_STREQ(first, "2.2-6500");
  const char* second = GetStringC(19);
  EXPECT_EQ(first, second);  // one shared buffer: the second text replaces the first
  EXPECT_STREQ(first, "2.2-6500!");

  char small[4] = {'x', 'x', 'x', 'x'};
  RBA_GetStringVal(18, small, sizeof small);
  EXPECT_STREQ(small, "2.2");

  gText.assign(3000, 'a');
  EXPECT_EQ(std::string(GetStringC(1)), std::string(kRBATextBufferSize - 1, 'a'));

  gLeaveTextAlone = true;  // the callback leaves val as it came: empty, never stale
  EXPECT_STREQ(GetStringC(18), "");
  RBA_SetObject(nullptr);
  plugin::Release(cb);
}

TEST(Bridge, ReportsReachTheCallbackObject) {
  plugin::Object* cb = NewCallback(true);
  RBA_SetObject(cb);
  DisplayError("SetDevGammaTable - Black LUT", static_cast<uint32_t>(-1333), "VideoCardUtils", 53, 0, 0);
  DisplayError("no file", 7, nullptr, 9, 1, 4);
  DisplayStrError(25, 12, "Gamma", 100, 0, 0);
  ASSERT_EQ(gReports.size(), 3u);
  EXPECT_EQ(gReports[0].message, "SetDevGammaTable - Black LUT");
  EXPECT_EQ(gReports[0].err, -1333);
  EXPECT_EQ(gReports[0].file, "VideoCardUtils");
  EXPECT_EQ(gReports[0].fileEncoding, plugin::Encoding::kNone);
  EXPECT_EQ(gReports[0].line, 53);
  EXPECT_EQ(gReports[1].file, "");
  EXPECT_EQ(gReports[1].fatal, 1);
  EXPECT_EQ(gReports[1].infoID, 4);
  EXPECT_EQ(gReports[2].message, "#25");
  EXPECT_EQ(gReports[2].err, 12);
  EXPECT_EQ(gReports[2].file, "Gamma");
  RBA_SetObject(nullptr);
  plugin::Release(cb);
}

}  // namespace
