// The custom white-point sheet over a window, on gGamma of the calibration
// library: the fields following each other in both modes, the distance text
// and OK, the opening from each kind of target white, the results read back
// through the library, the stale OK of an edit in the other mode, the
// user's decimal mark, the masks against pastes, focus and its look.
#include "customsettings/modalOtherWhitePoint.h"

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fw/format.h"
#include "fw/services.h"
#include "globals/Globals.h"
#include "globals/PluginClasses.h"
#include "sheets_env.h"

namespace {

using sheets_env::Hex;
constexpr const char* kDelta = " \u2206ab";

class WhitePointSheet : public sheets_env::SheetTest {
 protected:
  modalOtherWhitePoint* OpenSheet() {
    white = Open(std::make_unique<modalOtherWhitePoint>());
    return white;
  }
  void UseCIE() {
    ClickOn(*white->optionCIE);
    fw::testing::ProcessEvents();
  }
  static plugins::XYZColor TargetWhite() {
    plugins::XYZColor c;
    Globals::gGamma.GetTargetWhitePoint(c);
    return c;
  }
  static plugins::XYZColor FromChromaticity(double x, double y) { return {x / y, 1, (1 - x - y) / y}; }
  modalOtherWhitePoint* white = nullptr;
};

TEST_F(WhitePointSheet, InKelvinModeTheCoordinatesFollowTheTemperature) {
  Globals::gGamma.SetTargetWhitePoint(int64_t{6500});
  OpenSheet();
  ASSERT_TRUE(white->optionKelvin->Value());
  EXPECT_TRUE(white->valueKelvin->Field().HasFocus());
  struct Case {
    const char* typed;
    const char* x;  // nullptr: not looked at
    const char* y;
    bool ok;
  };
  const Case cases[] = {
      {"6500", "0.313", "0.329", true}, {"5000", "0.346", "0.359", true}, {"2999", "0.436", "0.406", false},
      {"3000", nullptr, nullptr, true}, {"13000", nullptr, nullptr, true}, {"13001", nullptr, nullptr, false},
      {"", "", "", false},
      // Beyond what the library reads as a 16-bit temperature: 72036 would
      // come back as the point of 6500 K.
      {"72036", "", "", false},
  };
  for (const Case& c : cases) {
    TypeInto(*white->valueKelvin, c.typed);
    EXPECT_EQ(white->valueKelvin->Text(), c.typed) << "left as typed";
    if (c.x) {
      EXPECT_EQ(Shown(*white->valueCIEX), c.x) << c.typed;
    }
    if (c.y) {
      EXPECT_EQ(Shown(*white->valueCIEY), c.y) << c.typed;
    }
    EXPECT_EQ(white->labelDeltaAB->Text(), "") << c.typed;
    EXPECT_EQ(white->buttonOK->Enabled(), c.ok) << c.typed;
  }
  EXPECT_EQ(white->subheader->Text(), "Please enter a value between 3000 and 13000.");
  TypeInto(*white->valueKelvin, "2999");
  Press("\r");
  EXPECT_TRUE(records.empty()) << "Return while OK is disabled";
}

TEST_F(WhitePointSheet, InCIEModeTheTemperatureAndTheDistanceFollowTheCoordinates) {
  OpenSheet();
  UseCIE();
  EXPECT_EQ(white->subheader->Text(), "Please enter CIE Coordinates that have a Delta UV value below 0.8.");
  struct Case {
    const char* x;
    const char* y;
    const char* kelvin;    // nullptr: not looked at
    const char* distance;  // nullptr: not looked at
    bool ok;
  };
  const Case cases[] = {
      {"0.313", "0.329", "6485", "0.022", true},  {"0.313", "0.340", "6422", "0.524", true},
      {"0.346", "0.359", "4981", nullptr, true},  {"0.313", "0.350", nullptr, "1.025", false},
      {"0.250", "0.250", "", "", true},           {"0.000", "0.000", "9207", "15.337", false},
      // No temperature at all where the formula divides by zero.
      {"1.500", "0.000", "", "", false},
  };
  for (const Case& c : cases) {
    TypeInto(*white->valueCIEX, c.x);
    TypeInto(*white->valueCIEY, c.y);
    const std::string where = std::string(c.x) + "/" + c.y;
    if (c.kelvin) {
      EXPECT_EQ(white->valueKelvin->Text(), c.kelvin) << where;
    }
    if (c.distance) {
      EXPECT_EQ(white->labelDeltaAB->Text(), *c.distance ? std::string(c.distance) + kDelta : "") << where;
    }
    EXPECT_EQ(white->buttonOK->Enabled(), c.ok) << where;
  }
}

TEST_F(WhitePointSheet, SwitchingTheModeConvertsNothing) {
  OpenSheet();
  TypeInto(*white->valueKelvin, "6500");
  UseCIE();
  EXPECT_TRUE(white->optionCIE->Value());
  EXPECT_FALSE(white->optionKelvin->Value());
  EXPECT_EQ(white->valueKelvin->Text(), "6500");
  EXPECT_EQ(white->labelDeltaAB->Text(), std::string("0.022") + kDelta);
  EXPECT_EQ(white->subheader->Text(), "Please enter CIE Coordinates that have a Delta UV value below 0.8.");
  EXPECT_TRUE(white->buttonOK->Enabled());
  ClickOn(*white->optionKelvin);
  EXPECT_EQ(white->labelDeltaAB->Text(), "");
  EXPECT_EQ(white->subheader->Text(), "Please enter a value between 3000 and 13000.");
}

TEST_F(WhitePointSheet, OpensFromEachKindOfTargetWhite) {
  struct Case {
    const char* name;
    std::optional<int64_t> code;  // else the XYZ below
    bool kelvinMode;
    const char* kelvin;
    const char* x;
    const char* y;
    const char* distance;
    bool ok;
  };
  const Case cases[] = {
      {"6500 K", 6500, true, "6496", "0.313", "0.329", "", true},
      {"13000 K", 13000, true, "13038", nullptr, nullptr, "", false},
      {"XYZ", std::nullopt, false, "6485", "0.313", "0.329", "0.022", true},
      {"native", -1, false, "6485", "0.313", "0.329", "0.022", true},
      {"D65", -65, false, "6485", "0.313", "0.329", "0.022", true},
  };
  for (const Case& c : cases) {
    if (c.code) Globals::gGamma.SetTargetWhitePoint(*c.code);
    else Globals::gGamma.SetTargetWhitePoint(FromChromaticity(0.3127, 0.3290));
    OpenSheet();
    EXPECT_EQ(white->optionKelvin->Value(), c.kelvinMode) << c.name;
    EXPECT_EQ(white->optionCIE->Value(), !c.kelvinMode) << c.name;
    EXPECT_EQ(white->valueKelvin->Text(), c.kelvin) << c.name;
    if (c.x) {
      EXPECT_EQ(white->valueCIEX->Text(), c.x) << c.name;
    }
    if (c.y) {
      EXPECT_EQ(white->valueCIEY->Text(), c.y) << c.name;
    }
    EXPECT_EQ(white->labelDeltaAB->Text(), *c.distance ? std::string(c.distance) + kDelta : "") << c.name;
    EXPECT_EQ(white->buttonOK->Enabled(), c.ok) << c.name;
    EXPECT_TRUE((c.kelvinMode ? white->valueKelvin : white->valueCIEX)->Field().HasFocus()) << c.name;
    white->buttonCancel->Press();
    RunFor(1000);
  }
}

TEST_F(WhitePointSheet, OKWritesTheWhiteIntoTheCalibrationObjectBeforeItReports) {
  OpenSheet();
  white->onOnAction = [this, inner = white->onOnAction](const fw::JSONItem& result) {
    EXPECT_EQ(Globals::gGamma.GetTargetKelvin(), 5000) << "written before the record";
    inner(result);
  };
  TypeInto(*white->valueKelvin, "5000");
  ClickOn(*white->buttonOK);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].ToString(), R"({"action":true,"type":"K","value":5000})");
  EXPECT_EQ(records[0].Value("value").GetType(), fw::Variant::Type::Integer);
  EXPECT_EQ(Globals::gGamma.GetTargetKelvin(), 5000);
  RunFor(1000);

  records.clear();
  OpenSheet();
  UseCIE();
  TypeInto(*white->valueCIEX, "0.313");
  TypeInto(*white->valueCIEY, "0.329");
  Press("\r");
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].Names(), (std::vector<std::string>{"action", "type", "value"}));
  EXPECT_EQ(records[0].Value("type").StringValue(), "CIE");
  const auto value = records[0].Value("value").Structure().As<plugins::XYZColor>("XYZColor");
  EXPECT_DOUBLE_EQ(value.X, 0.313);
  EXPECT_DOUBLE_EQ(value.Y, 0.329);
  EXPECT_DOUBLE_EQ(value.Z, 1 - 0.313 - 0.329);
  EXPECT_EQ(Globals::gGamma.GetTargetKelvin(), 0);
  const plugins::XYZColor stored = TargetWhite();
  EXPECT_DOUBLE_EQ(stored.X, 0.313 / 0.329);
  EXPECT_DOUBLE_EQ(stored.Y, 1);
  EXPECT_DOUBLE_EQ(stored.Z, (1 - 0.313 - 0.329) / 0.329);
}

TEST_F(WhitePointSheet, CancelAndEscapeLeaveTheTargetAlone) {
  Globals::gGamma.SetTargetWhitePoint(int64_t{5500});
  const plugins::XYZColor before = TargetWhite();
  enum How { kCancel, kEscapeInKelvin, kEscapeInY, kEscapeOnSheet };
  for (How how : {kCancel, kEscapeInKelvin, kEscapeInY, kEscapeOnSheet}) {
    records.clear();
    OpenSheet();
    TypeInto(*white->valueKelvin, "4000");
    switch (how) {
      case kCancel: ClickOn(*white->buttonCancel); break;
      case kEscapeInKelvin: Press("\x1b"); break;
      case kEscapeInY:
        TypeInto(*white->valueCIEY, "0.300");
        Press("\x1b");
        break;
      case kEscapeOnSheet:
        ClickSurface();
        Press("\x1b");
        break;
    }
    ASSERT_EQ(records.size(), 1u) << how;
    EXPECT_EQ(records[0].ToString(), R"({"action":false})") << how;
    EXPECT_EQ(Globals::gGamma.GetTargetKelvin(), 5500) << how;
    EXPECT_DOUBLE_EQ(TargetWhite().X, before.X) << how;
    EXPECT_DOUBLE_EQ(TargetWhite().Z, before.Z) << how;
    RunFor(1000);
  }
}

TEST_F(WhitePointSheet, ReturnOnTheSheetActsAsOKWhileItIsEnabled) {
  OpenSheet();
  TypeInto(*white->valueKelvin, "2999");
  ClickSurface();
  Press("\r");
  EXPECT_TRUE(records.empty());
  TypeInto(*white->valueKelvin, "7000");
  ClickSurface();
  Press("\r");
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].ToString(), R"({"action":true,"type":"K","value":7000})");
}

// Coordinates typed in Kelvin mode that take the temperature off the locus
// empty the Kelvin field: OK follows at once, and neither Return nor OK
// writes the stale white.
TEST_F(WhitePointSheet, AnEditInTheOtherModeLeavesNoStaleOK) {
  Globals::gGamma.SetTargetWhitePoint(int64_t{5500});
  OpenSheet();
  TypeInto(*white->valueKelvin, "6500");
  ASSERT_TRUE(white->buttonOK->Enabled());
  TypeInto(*white->valueCIEX, "0.250");
  TypeInto(*white->valueCIEY, "0.250");
  EXPECT_EQ(white->valueKelvin->Text(), "");
  EXPECT_TRUE(white->optionKelvin->Value());
  EXPECT_FALSE(white->buttonOK->Enabled()) << "the button follows the fields";
  Press("\r");
  white->buttonOK->SetEnabled(true);  // even an enabled button checks again
  white->buttonOK->Press();
  EXPECT_TRUE(records.empty());
  EXPECT_EQ(Globals::gGamma.GetTargetKelvin(), 5500);
}

TEST_F(WhitePointSheet, APressAfterTheFirstRecordWritesNothing) {
  OpenSheet();
  TypeInto(*white->valueKelvin, "5000");
  white->buttonOK->Press();
  ASSERT_EQ(records.size(), 1u);
  white->valueKelvin->SetText("8000");
  white->buttonOK->Press();
  EXPECT_EQ(records.size(), 1u);
  EXPECT_EQ(Globals::gGamma.GetTargetKelvin(), 5000);
  RunFor(1000);
  EXPECT_TRUE(sheetHidden);
}

TEST_F(WhitePointSheet, TheUsersDecimalMarkIsShownAndRead) {
  fw::SetUserLocale("de_DE");
  Globals::gGamma.SetTargetWhitePoint(int64_t{-1});
  OpenSheet();
  EXPECT_EQ(white->valueCIEX->Text(), "0,313");
  EXPECT_EQ(white->valueCIEY->Text(), "0,329");
  EXPECT_EQ(white->labelDeltaAB->Text(), std::string("0,022") + kDelta);
  EXPECT_EQ(white->subheader->Text(), "Please enter CIE Coordinates that have a Delta UV value below 0,8.");
  TypeInto(*white->valueCIEX, "0,346");
  TypeInto(*white->valueCIEY, "0,359");
  EXPECT_EQ(white->valueKelvin->Text(), "4981");
  Press("\r");
  ASSERT_EQ(records.size(), 1u);
  EXPECT_DOUBLE_EQ(records[0].Value("value").Structure().As<plugins::XYZColor>("XYZColor").X, 0.346);
}

// "2.25" fits the coordinates' mask (it reads 2.250): there a fourth
// decimal is what the mask refuses.
TEST_F(WhitePointSheet, APasteTheMasksRefuseLeavesTheFields) {
  Globals::gGamma.SetTargetWhitePoint(int64_t{6500});
  OpenSheet();
  struct Case {
    TavrelUI::OmbrixTextInputSingleLine* field;
    std::vector<const char*> refused;
  };
  const Case cases[] = {{white->valueKelvin, {"abc", "-5", "2.25", "123456"}},
                        {white->valueCIEX, {"abc", "-5", "0.3127"}}};
  for (const Case& c : cases) {
    const std::string before = c.field->Text();
    for (const char* pasted : c.refused) {
      c.field->SetFocus();
      RunFor(20);
      c.field->SelectAll();
      PasteByKey(pasted);
      EXPECT_EQ(c.field->Text(), before) << c.field->Name() << " " << pasted;
    }
  }
  white->valueCIEX->SelectAll();
  PasteByKey("0.346");
  EXPECT_EQ(white->valueCIEX->Text(), "0.346") << "a paste that fits goes in";
}

TEST_F(WhitePointSheet, ItShowsItsBackgroundOKInEitherStateAndItsLook) {
  Globals::gGamma.SetTargetWhitePoint(int64_t{6500});
  OpenSheet();
  const fw::Rect ok = white->buttonOK->Bounds();
  EXPECT_EQ(Hex(ContentPixel(4, 4)), "#FEFEFE");
  ExpectContentMatchesGolden("white-point");
  EXPECT_EQ(Hex(ContentPixel(ok.left + 4, ok.top + 4)), "#D7172F");
  TypeInto(*white->valueKelvin, "2000");
  EXPECT_EQ(Hex(ContentPixel(ok.left + 4, ok.top + 4)), "#53565A");
  if (const char* out = std::getenv("TAVREL_GRAB_DIR"))
    fw::testing::GrabToPNG(*window, std::string(out) + "/white-point-sheet.png");
}

}  // namespace
