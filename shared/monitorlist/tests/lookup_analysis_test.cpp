// The display-analysis application's copy of the look-up: its two error
// displays are plain message boxes with the message alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fw/ui_testing.h"
#include "monitorlist/MonitorList.h"
#include "monitorlist_test/list_env.h"

namespace {

using list_test::ListTest;
using monitorlist_testing::EncipherList;
using monitorlist_testing::ListText;

TEST_F(ListTest, AnalysisLookupShowsItsErrorsInAPlainMessageBox) {
  struct Case {
    const char* what;
    std::string list;
    const char* deviceID;
    const char* shown;
  } cases[] = {
      {"not XML", "<l><Display>", "", "XML Exception"},
      {"no vendor table", ListText({{"52D2", "0065", "Tavrel", "Sim 1", "LCD", "3"}}), "TVR0065", "NilObject Exception"},
  };
  for (const Case& c : cases) {
    PutList(EncipherList(c.list));
    std::string make = "old", model = "old";
    EXPECT_EQ(MonitorList::Lookup(c.deviceID, *c.deviceID ? "" : "52D2", *c.deviceID ? "" : "0065", make, model), -1)
        << c.what;
    EXPECT_EQ(make, "") << c.what;
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{c.shown}) << c.what;
    EXPECT_TRUE(fw::testing::TakeModalErrors().empty()) << "no error window: " << c.what;
  }
  // The other outcomes are the main application's: a code the table lacks
  // and a short id answer -1 with no box, a match answers its sensor mode.
  PutList(EncipherList(ListText({{"52D2", "0065", "Tavrel", "Sim 1", "LCD", "3"}},
                                "<VIDbyDevID><v>TVR/52D2</v></VIDbyDevID>")));
  std::string make, model;
  EXPECT_EQ(MonitorList::Lookup("ZZZ0065", "", "", make, model), -1);
  EXPECT_EQ(MonitorList::Lookup("TV", "", "", make, model), -1);
  EXPECT_EQ(MonitorList::Lookup("TVR0065", "", "", make, model), 3);
  EXPECT_EQ(model, "Sim 1");
  EXPECT_TRUE(TakeMessages().empty());
}

}  // namespace
