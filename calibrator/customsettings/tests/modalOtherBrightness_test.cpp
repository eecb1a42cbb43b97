// The custom brightness sheet over a window: the proposed value or the
// fallback, the enabling rule, the records of OK, Return and Escape in the
// field and on the sheet, texts untouched by the user's notation, the mask
// against pastes, focus and its look.
#include "customsettings/modalOtherBrightness.h"

#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "fw/format.h"
#include "fw/services.h"
#include "sheets_env.h"

namespace {

using sheets_env::Hex;

class BrightnessSheet : public sheets_env::SheetTest {
 protected:
  modalOtherBrightness* OpenWith(double proposed) {
    brightness = Open(std::make_unique<modalOtherBrightness>(proposed));
    return brightness;
  }
  modalOtherBrightness* brightness = nullptr;
};

TEST_F(BrightnessSheet, OpensWithTheProposedValueOrTheFallback) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double proposed;
    const char* shown;
  };
  const Case cases[] = {{-1, "120"}, {150.4, "150"}, {19, "120"},  {2600, "120"},
                        {20, "20"},  {2500, "2500"}, {nan, "120"}, {std::numeric_limits<double>::infinity(), "120"}};
  for (const Case& c : cases) {
    records.clear();
    OpenWith(c.proposed);
    EXPECT_EQ(brightness->valueField->Text(), c.shown) << c.proposed;
    EXPECT_TRUE(brightness->buttonOK->Enabled()) << c.proposed;
    EXPECT_EQ(brightness->header->Text(), "Custom Brightness Value");
    EXPECT_EQ(brightness->subheader->Text(), "Please enter a value between 20 and 2500.");
    if (c.proposed == 150.4) {
      brightness->buttonOK->Press();
      ASSERT_EQ(records.size(), 1u);
      EXPECT_EQ(records[0].ToString(), R"({"action":true,"value":150.0})");
      EXPECT_EQ(records[0].Value("value").GetType(), fw::Variant::Type::Double);
    } else {
      brightness->buttonCancel->Press();
    }
    RunFor(1000);
  }
}

TEST_F(BrightnessSheet, OKFollowsTheBoundsWhileTyping) {
  OpenWith(-1);
  EXPECT_TRUE(brightness->valueField->Field().HasFocus());
  struct Case {
    const char* typed;
    bool ok;
  };
  const Case cases[] = {{"19", false}, {"20", true}, {"2500", true}, {"2501", false}, {"9999", false}, {"", false}};
  for (const Case& c : cases) {
    TypeInto(*brightness->valueField, c.typed);
    EXPECT_EQ(brightness->valueField->Text(), c.typed);
    EXPECT_EQ(brightness->buttonOK->Enabled(), c.ok) << c.typed;
  }
}

TEST_F(BrightnessSheet, ReturnAndEscapeAnswerInTheFieldAndOnTheSheet) {
  struct Case {
    bool onSheet;
    const char* typed;
    const char* key;
    const char* record;  // "" for none
  };
  const Case cases[] = {
      {false, "180", "\r", R"({"action":true,"value":180.0})"},
      {false, "3000", "\r", ""},
      {false, "180", "\x1b", R"({"action":false})"},
      {true, "180", "\r", R"({"action":true,"value":180.0})"},
      {true, "3000", "\r", ""},
      {true, "3000", "\x1b", R"({"action":false})"},
  };
  for (const Case& c : cases) {
    records.clear();
    sheetHidden = false;
    OpenWith(-1);
    TypeInto(*brightness->valueField, c.typed);
    if (c.onSheet) ClickSurface();
    Press(c.key);
    const std::string where = std::string(c.onSheet ? "sheet " : "field ") + c.typed;
    if (*c.record == '\0') {
      EXPECT_TRUE(records.empty()) << where;
      RunFor(1000);
      EXPECT_FALSE(sheetHidden) << where;
      brightness->buttonCancel->Press();
    } else {
      ASSERT_EQ(records.size(), 1u) << where;
      EXPECT_EQ(records[0].ToString(), c.record) << where;
    }
    RunFor(1000);
  }
}

TEST_F(BrightnessSheet, OKReportsTheTypedNumber) {
  OpenWith(-1);
  TypeInto(*brightness->valueField, "180");
  ClickOn(*brightness->buttonOK);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].Names(), (std::vector<std::string>{"action", "value"}));
  EXPECT_EQ(records[0].Value("value").GetType(), fw::Variant::Type::Double);
  EXPECT_EQ(records[0].Value("value").DoubleValue(), 180);
  brightness->buttonOK->Press();  // while sliding out: nobody listens
  EXPECT_EQ(records.size(), 1u);
}

TEST_F(BrightnessSheet, ItsTextsDoNotFollowTheUsersNotation) {
  fw::SetUserLocale("de_DE");
  OpenWith(2500);
  EXPECT_EQ(brightness->valueField->Text(), "2500");
  EXPECT_EQ(brightness->subheader->Text(), "Please enter a value between 20 and 2500.");
}

TEST_F(BrightnessSheet, APasteTheMaskRefusesLeavesTheField) {
  OpenWith(150);
  for (const char* pasted : {"abc", "-5", "2.25"}) {
    brightness->valueField->SelectAll();
    PasteByKey(pasted);
    EXPECT_EQ(brightness->valueField->Text(), "150") << pasted;
  }
}

TEST_F(BrightnessSheet, ItShowsItsBackgroundOKInEitherStateAndItsLook) {
  OpenWith(-1);
  const fw::Rect ok = brightness->buttonOK->Bounds();
  EXPECT_EQ(Hex(ContentPixel(4, 4)), "#FEFEFE");
  ExpectContentMatchesGolden("brightness");
  EXPECT_EQ(Hex(ContentPixel(ok.left + 4, ok.top + 4)), "#D7172F");
  TypeInto(*brightness->valueField, "5");
  EXPECT_EQ(Hex(ContentPixel(ok.left + 4, ok.top + 4)), "#53565A");
  if (const char* out = std::getenv("TAVREL_GRAB_DIR"))
    fw::testing::GrabToPNG(*window, std::string(out) + "/brightness-sheet.png");
}

}  // namespace
