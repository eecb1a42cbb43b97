#include "monitorlist/MonitorList.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "displays/displays.h"
#include "sim/sim.h"

namespace {

TEST(Hex4, UpperCaseAndPaddedToFourDigits) {
  struct Case {
    int64_t number;
    const char* text;
  } cases[] = {{0, "0000"}, {0xA, "000A"}, {0x10AC, "10AC"}, {0x4C2D, "4C2D"}, {0xABCDE, "ABCDE"},
               {-1, "FFFFFFFFFFFFFFFF"}};
  for (const Case& c : cases) EXPECT_EQ(MonitorList::Hex4(c.number), c.text) << c.number;
}

TEST(GetMonitorVIDPID, NumbersOfAnActiveDisplay) {
  sim::UseDescriptionFile(std::string(std::getenv("TAVREL_SOURCE_DIR")) +
                          "/platform/sim/descriptions/two-displays.json");
  displays::SetBackendForTesting(nullptr);
  std::string vid = "old", pid = "old";
  // "TVR" is 20, 22, 18 in five bits each: 0x52D2; product 8193 is 0x2001.
  EXPECT_EQ(MonitorList::GetMonitorVIDPID(2, vid, pid), 0);
  EXPECT_EQ(vid, "52D2");
  EXPECT_EQ(pid, "2001");
  vid = pid = "old";
  EXPECT_EQ(MonitorList::GetMonitorVIDPID(99, vid, pid), 1);
  EXPECT_EQ(vid, "old");
  EXPECT_EQ(pid, "old");
  sim::Reset();
  displays::SetBackendForTesting(nullptr);
}

}  // namespace
