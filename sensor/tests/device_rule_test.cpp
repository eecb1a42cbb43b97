// The device rule installed with the suite: it grants the seat's user access
// to exactly the colorimeters the drivers open, and nothing wider.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <string>

#include "TavrelUSB.h"
#include "mvcmtr/mvcmtr.h"
#include "usb/usb.h"

namespace {

// The rule as laid into the build tree, or the installed file the install
// check names.
std::string RulePath() {
  if (const char* installed = std::getenv("TAVREL_DEVICE_RULE")) return installed;
  const char* build = std::getenv("TAVREL_BINARY_DIR");
  return std::string(build ? build : ".") + "/lib/udev/rules.d/" + usb::kColorimeterRuleFile;
}

std::string Id(uint16_t id) {
  char text[8];
  std::snprintf(text, sizeof text, "%04x", id);  // sysfs spells ids in lower case
  return text;
}

TEST(DeviceRule, GrantsTheSeatAccessToEachColorimeterExactlyOnce) {
  const std::string path = RulePath();
  std::ifstream in(path);
  ASSERT_TRUE(in) << path;
  const std::regex match(R"re(ATTR\{idVendor\}=="([^"]*)", ATTR\{idProduct\}=="([^"]*)", TAG\+="uaccess")re");
  std::map<std::string, int> granted;  // "vendor:product" -> lines
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    EXPECT_EQ(line.find("MODE"), std::string::npos) << "access goes through uaccess only: " << line;
    EXPECT_EQ(line.find("GROUP"), std::string::npos) << line;
    std::smatch m;
    if (std::regex_search(line, m, match)) ++granted[m[1].str() + ":" + m[2].str()];
    else EXPECT_EQ(line.find("idProduct"), std::string::npos) << "a product line of another form: " << line;
  }
  const struct {
    const char* model;
    uint16_t vendor, product;
  } expected[] = {
      {"X", tavrel::kVendorID, tavrel::kProductX},
      {"H", tavrel::kVendorID, tavrel::kProductH},
      {"H (second product id)", tavrel::kVendorID, tavrel::kProductHAlternate},
      {"5", kMV_VendorID, kMV_ProductID},
  };
  for (const auto& c : expected) EXPECT_EQ(granted[Id(c.vendor) + ":" + Id(c.product)], 1) << c.model;
  EXPECT_EQ(granted.size(), std::size(expected));

  // uaccess is applied by 73-seat-late.rules: only rules sorting before it count.
  const std::string name = path.substr(path.rfind('/') + 1);
  EXPECT_EQ(name, usb::kColorimeterRuleFile);
  EXPECT_LT(std::stoi(name.substr(0, name.find('-'))), 73);
}

}  // namespace
