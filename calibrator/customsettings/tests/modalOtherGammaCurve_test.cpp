// The custom gamma sheet over a window: its opening value and OK, the
// enabling rule while typing, the records of OK, Return, Cancel and Escape,
// the user's decimal mark, the mask against pastes, focus and its look.
#include "customsettings/modalOtherGammaCurve.h"

#include <cmath>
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

class GammaSheet : public sheets_env::SheetTest {
 protected:
  modalOtherGammaCurve* OpenWith(double proposed) {
    gamma = Open(std::make_unique<modalOtherGammaCurve>(proposed));
    return gamma;
  }
  modalOtherGammaCurve* gamma = nullptr;
};

TEST_F(GammaSheet, OpensWithTheProposedGammaInOneDecimal) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  struct Case {
    double proposed;
    const char* shown;
    bool ok;
  };
  // The field cannot show what is not a number, a negative value or one of
  // ten and more: those open empty, OK disabled.
  const Case cases[] = {{2.2, "2.2", true},  {1.96, "2.0", true}, {0, "0.0", false},  {4, "4.0", false},
                        {nan, "", false},    {inf, "", false},    {-1, "", false},    {12.5, "", false},
                        {9.96, "", false},   {9.94, "9.9", false}};
  for (const Case& c : cases) {
    OpenWith(c.proposed);
    EXPECT_EQ(Shown(*gamma->valueGammaCurve), c.shown) << c.proposed;
    EXPECT_EQ(gamma->buttonOK->Enabled(), c.ok) << c.proposed;
    EXPECT_EQ(gamma->subheader->Text(), "Please enter a value between 0.5 and 3.0.");
    EXPECT_EQ(gamma->header->Text(), "Custom Gamma Value");
    gamma->buttonCancel->Press();
    RunFor(1000);
  }
}

TEST_F(GammaSheet, OKFollowsTheBoundsWhileTyping) {
  OpenWith(2.2);
  EXPECT_TRUE(gamma->valueGammaCurve->Field().HasFocus()) << "Shown moves the focus into the field";
  EXPECT_EQ(gamma->valueGammaCurve->Field().SelectedText(), "2.2");
  struct Case {
    const char* typed;
    bool ok;
  };
  const Case cases[] = {{"0.4", false}, {"0.5", true}, {"3.0", true}, {"3.1", false}, {"", false}, {"1.8", true}};
  for (const Case& c : cases) {
    TypeInto(*gamma->valueGammaCurve, c.typed);
    EXPECT_EQ(gamma->buttonOK->Enabled(), c.ok) << c.typed;
  }
  EXPECT_TRUE(records.empty());
}

TEST_F(GammaSheet, OKAndReturnReportTheRoundedGammaAsANumber) {
  OpenWith(2.2);
  TypeInto(*gamma->valueGammaCurve, "2.4");
  ClickOn(*gamma->buttonOK);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].Names(), (std::vector<std::string>{"action", "value"}));
  EXPECT_TRUE(records[0].Value("action").BooleanValue());
  EXPECT_EQ(records[0].Value("value").GetType(), fw::Variant::Type::Double);
  EXPECT_EQ(records[0].Value("value").DoubleValue(), 2.4);
  EXPECT_EQ(records[0].ToString(), R"({"action":true,"value":2.4})");
  RunFor(1000);
  EXPECT_TRUE(sheetHidden);

  records.clear();
  OpenWith(2.2);
  TypeInto(*gamma->valueGammaCurve, "3.5");
  Press("\r");
  EXPECT_TRUE(records.empty()) << "Return while OK is disabled";
  TypeInto(*gamma->valueGammaCurve, "1.8");
  Press("\r");
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].ToString(), R"({"action":true,"value":1.8})");
}

TEST_F(GammaSheet, CancelAndEscapeInTheFieldReportNoValue) {
  for (bool escape : {false, true}) {
    records.clear();
    OpenWith(2.2);
    if (escape) {
      TypeInto(*gamma->valueGammaCurve, "2.6");
      Press("\x1b");
    } else {
      ClickOn(*gamma->buttonCancel);
    }
    ASSERT_EQ(records.size(), 1u) << escape;
    EXPECT_EQ(records[0].ToString(), R"({"action":false})");
    RunFor(1000);
  }
}

// Only the field answers Return and Escape: on the sheet itself they do nothing.
TEST_F(GammaSheet, TheSheetItselfAnswersNoKey) {
  OpenWith(2.2);
  ClickSurface();
  Press("\r");
  Press("\x1b");
  EXPECT_TRUE(records.empty());
}

TEST_F(GammaSheet, APressAfterTheFirstRecordReachesNobody) {
  OpenWith(2.2);
  gamma->buttonOK->Press();
  gamma->buttonOK->Press();
  gamma->buttonCancel->Press();
  EXPECT_EQ(records.size(), 1u);
  RunFor(1000);
  EXPECT_TRUE(sheetHidden);
}

TEST_F(GammaSheet, TheUsersDecimalMarkIsShownAndRead) {
  fw::SetUserLocale("de_DE");
  OpenWith(2.2);
  EXPECT_EQ(gamma->valueGammaCurve->Text(), "2,2");
  EXPECT_EQ(gamma->subheader->Text(), "Please enter a value between 0,5 and 3,0.");
  TypeInto(*gamma->valueGammaCurve, "2,4");
  EXPECT_EQ(gamma->valueGammaCurve->Text(), "2,4");
  Press("\r");
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].Value("value").DoubleValue(), 2.4);
}

TEST_F(GammaSheet, APasteTheMaskRefusesLeavesTheField) {
  OpenWith(2.2);
  for (const char* pasted : {"abc", "-5", "2.25"}) {
    gamma->valueGammaCurve->SelectAll();
    PasteByKey(pasted);
    EXPECT_EQ(gamma->valueGammaCurve->Text(), "2.2") << pasted;
  }
}

TEST_F(GammaSheet, ItShowsItsBackgroundOKInEitherStateAndItsLook) {
  OpenWith(2.2);
  const fw::Rect ok = gamma->buttonOK->Bounds();
  EXPECT_EQ(Hex(ContentPixel(4, 4)), "#FEFEFE");
  ExpectContentMatchesGolden("gamma");
  EXPECT_EQ(Hex(ContentPixel(ok.left + 4, ok.top + 4)), "#D7172F");
  TypeInto(*gamma->valueGammaCurve, "0.1");
  fw::testing::ProcessEvents();
  EXPECT_EQ(Hex(ContentPixel(ok.left + 4, ok.top + 4)), "#53565A");
  if (const char* out = std::getenv("TAVREL_GRAB_DIR"))
    fw::testing::GrabToPNG(*window, std::string(out) + "/gamma-sheet.png");
}

}  // namespace
