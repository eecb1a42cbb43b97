// The custom white-point dialog on the current virtual display's
// calibration object: the live conversions both ways, the checks of OK in
// both modes, Cancel restoring the entry target, activations that reload
// without asking for the colorimeter again, and the keys.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "classic_dialogs_env.h"
#include "fw/ui_testing.h"
#include "globals/Globals.h"
#include "globals/PluginClasses.h"
#include "settingsdialogs/CustomColorTemperatureDialog.h"
#include "texts/Vask3_10_Strings.h"

namespace {

using Dialog = CustomColorTemperatureDialog;

// What an empty coordinate field ("9.999") holds: nothing, not even the
// mask's decimal mark.
constexpr const char* kEmpty = "";

// Shared base for these tests. The dialog edits the target held in the global calibration object,
// so a test sets a target, drives the dialog through Run and then reads the same object back.
class CustomWhitePoint : public classic_dialogs_test::ClassicDialogTest {
 protected:
  void SetUp() override {
    ClassicDialogTest::SetUp();
    // A fatal failure here makes gtest skip the test body, so no test goes on without a
    // calibration object.
    ASSERT_FALSE(Globals::gGamma.IsNil());
    // The target outlives a single test, so each one starts from this value. The key test at the
    // end counts on it without setting its own.
    Globals::gGamma.SetTargetWhitePoint(6500);
  }

  // Opens the dialog for the current target; `step` runs while it is shown.
  int64_t Run(std::function<void(Dialog&)> step) {
    // The step is registered before DoModal, which returns only once the dialog has ended. Each
    // step therefore has to finish by clicking OK or Cancel. Because Run waits, steps may capture
    // the test's locals by reference.
    auto dialog = fw::NewWindow<Dialog>();
    WhenShown<Dialog>([step](Dialog& d) {
      fw::testing::ProcessEvents();
      step(d);
    });
    const int64_t answer = dialog->DoModal();
    EXPECT_TRUE(dialog->IsClosed());
    return answer;
  }

  // The user types into a field of the active mode.
  static void TypeInto(Dialog& d, fw::TextField& field, const std::string& text) {
    // Select-all and backspace empty the field first, so an empty `text` leaves it empty. The rest
    // goes in as keystrokes, which set off the live conversion. The coordinate mask supplies the
    // decimal mark: "0313" becomes "0.313".
    field.SetFocus();
    field.SelectAll();
    fw::testing::PressKey(d, "\b");
    fw::testing::Type(d, text);
  }
  // The user clicks a mode's caption.
  static void ChooseMode(Dialog& d, int member) {
    // Member 0 is Kelvin mode and 1 is x/y mode. The click lands on the caption, 4 pixels in and
    // halfway down, not on the radio button itself.
    StaticTextEX& caption = member == 0 ? d.StaticTextEX1() : d.StaticTextEX2();
    fw::testing::Click(caption, 4, caption.Height() / 2);
  }
};

TEST_F(CustomWhitePoint, TheKelvinFieldFillsTheCoordinates) {
  const struct {
    const char* kelvin;
    const char* x;
    const char* y;
  } cases[] = {{"6500", "0.313", "0.329"}, {"5000", "0.346", "0.359"}, {"0", kEmpty, kEmpty}, {"", kEmpty, kEmpty}};
  Run([&](Dialog& d) {
    // The modes are the members of the set m_Radio, of the dialog's class.
    for (int member : {0, 1}) EXPECT_EQ(d.Find<class Dialog::m_Radio>("m_Radio", member), &d.m_Radio(member)) << member;
    EXPECT_TRUE(d.m_Radio0().Value());
    EXPECT_TRUE(d.m_Kelvin().Enabled());
    EXPECT_FALSE(d.m_x().Enabled());
    EXPECT_EQ(d.m_Kelvin().Text(), "6500");
    // The cases share one open dialog. "0" comes after "5000", so coordinates that have held 0.346
    // and 0.359 must end up empty.
    for (const auto& c : cases) {
      SCOPED_TRACE(c.kelvin);
      TypeInto(d, d.m_Kelvin(), c.kelvin);
      EXPECT_EQ(d.m_x().Text(), c.x);
      EXPECT_EQ(d.m_y().Text(), c.y);
      EXPECT_EQ(d.m_deltaAB().Text(), "");
    }
    fw::testing::Click(d.PB_Cancel1());
  });
}

TEST_F(CustomWhitePoint, TheCoordinatesFillTheKelvinFieldAndTheDistance) {
  Run([&](Dialog& d) {
    ChooseMode(d, 1);
    ASSERT_TRUE(d.m_Radio1().Value());
    EXPECT_FALSE(d.m_Kelvin().Enabled());
    TypeInto(d, d.m_x(), "0313");
    TypeInto(d, d.m_y(), "0329");
    EXPECT_EQ(d.m_x().Text(), "0.313");
    // Three decimals do not round-trip: 6500 K shows as 0.313 / 0.329, and typing those
    // coordinates gives 6485.
    EXPECT_EQ(d.m_Kelvin().Text(), "6485");
    EXPECT_EQ(d.m_deltaAB().Text(), "0.022ab");
    // y = 0 has no temperature: both are emptied, nothing is computed.
    TypeInto(d, d.m_y(), "0000");
    EXPECT_EQ(d.m_Kelvin().Text(), "");
    EXPECT_EQ(d.m_deltaAB().Text(), "");
    fw::testing::Click(d.PB_Cancel1());
  });
}

TEST_F(CustomWhitePoint, OKInKelvinModeWritesTheTemperature) {
  // Both limits are inclusive: 3000 and 13000 pass, while 2999 and 13001, one step outside, are
  // refused.
  const struct {
    const char* typed;
    bool accepted;
  } cases[] = {{"2999", false}, {"13001", false}, {"3000", true}, {"13000", true}, {"6500", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // 5000 differs from every typed value, so a written target and an untouched one can be told
    // apart. It is set per case because an accepted case overwrites it.
    Globals::gGamma.SetTargetWhitePoint(5000);
    std::shared_ptr<std::string> refusal;
    const int64_t answer = Run([&](Dialog& d) {
      TypeInto(d, d.m_Kelvin(), c.typed);
      // This has to be set up before the click that raises the error window. `refusal` stays null
      // for accepted cases.
      if (!c.accepted) refusal = ExpectErrorWindow();
      fw::testing::Click(d.PB_OK1());
      // A refused OK leaves the dialog open, so the step must cancel it for DoModal to return.
      // That is why a refused case answers 2 and an accepted one 1.
      if (d.Visible()) {
        EXPECT_EQ(d.mMsg, 1);
        EXPECT_EQ(d.m_Kelvin().Text(), c.typed) << "the texts stay after the message";
        fw::testing::Click(d.PB_Cancel1());
      }
    });
    EXPECT_EQ(answer, c.accepted ? 1 : 2);
    if (c.accepted) {
      EXPECT_EQ(Globals::gGamma.GetTargetKelvin(), std::stoi(c.typed));
    } else {
      ASSERT_TRUE(refusal);
      EXPECT_EQ(*refusal, Vask3_10_Strings::IDS_Text29());
      EXPECT_EQ(Globals::gGamma.GetTargetKelvin(), 5000);
    }
  }
}

TEST_F(CustomWhitePoint, OKInXYModeChecksTheTemperatureThenTheDistance) {
  // The second and third rows differ only in y: 0.340 passes and 0.350 is refused, so the distance
  // limit lies between them. The remaining refusals all expect the other text.
  const struct {
    const char* x;
    const char* y;
    std::string refusal;  // "" accepted
  } cases[] = {{"0313", "0329", ""},
               {"0313", "0340", ""},
               {"0313", "0350", Vask3_10_Strings::IDS_Text26()},
               {"0440", "0400", Vask3_10_Strings::IDS_Text25()},
               {"0313", "0000", Vask3_10_Strings::IDS_Text25()},
               {"0600", "0400", Vask3_10_Strings::IDS_Text25()},
               {"9999", "9999", Vask3_10_Strings::IDS_Text25()},
               {"", "", Vask3_10_Strings::IDS_Text25()}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.x) + " / " + c.y);
    Globals::gGamma.SetTargetWhitePoint(6500);
    std::shared_ptr<std::string> refusal;
    const int64_t answer = Run([&](Dialog& d) {
      ChooseMode(d, 1);
      TypeInto(d, d.m_x(), c.x);
      TypeInto(d, d.m_y(), c.y);
      if (!c.refusal.empty()) refusal = ExpectErrorWindow();
      fw::testing::Click(d.PB_OK1());
      if (d.Visible()) fw::testing::Click(d.PB_Cancel1());
    });
    if (c.refusal.empty()) {
      EXPECT_EQ(answer, 1);
      // A target given as coordinates reports 0 Kelvin, so the result has to be checked through
      // the white point.
      EXPECT_EQ(Globals::gGamma.GetTargetKelvin(), 0);
      plugins::XYZColor white;
      Globals::gGamma.GetTargetWhitePoint(white);
      // The typed digits are thousandths: "0313" is 0.313. With Y scaled to 1, 0.313 / 0.329 gives
      // X = 0.313 / 0.329, about 0.951, and Z = 0.358 / 0.329, about 1.088.
      const double x = std::stod(c.x) / 1000, y = std::stod(c.y) / 1000;
      EXPECT_NEAR(white.X, x / y, 1e-9);
      EXPECT_NEAR(white.Y, 1, 1e-12);
      EXPECT_NEAR(white.Z, (1 - x - y) / y, 1e-9);
    } else {
      EXPECT_EQ(answer, 2);
      ASSERT_TRUE(refusal);
      EXPECT_EQ(*refusal, c.refusal);
      EXPECT_EQ(Globals::gGamma.GetTargetKelvin(), 6500);
    }
  }
}

TEST_F(CustomWhitePoint, OKOnADaylightTargetWritesTheShownCoordinates) {
  // A daylight target opens in x/y mode, so OK without any edit still replaces -65 with the
  // three-decimal coordinates on screen.
  Globals::gGamma.SetTargetWhitePoint(-65);
  EXPECT_EQ(Run([](Dialog& d) { fw::testing::Click(d.PB_OK1()); }), 1);
  EXPECT_EQ(Globals::gGamma.GetTargetKelvin(), 0);
  plugins::XYZColor white;
  Globals::gGamma.GetTargetWhitePoint(white);
  EXPECT_NEAR(white.X, 0.313 / 0.329, 1e-9);
  EXPECT_NEAR(white.Z, (1 - 0.313 - 0.329) / 0.329, 1e-9);
}

TEST_F(CustomWhitePoint, CancelAfterARefusedOKRestoresTheEntryTarget) {
  // One entry of each sort: native, daylight and Kelvin. The white point is compared as well as
  // the Kelvin number.
  for (int64_t entry : {-1, -65, 5000}) {
    SCOPED_TRACE(entry);
    Globals::gGamma.SetTargetWhitePoint(entry);
    plugins::XYZColor before;
    Globals::gGamma.GetTargetWhitePoint(before);
    // Starts as an empty string, not null, so the comparison after Run can dereference it even if
    // the step never ran.
    auto refusal = std::make_shared<std::string>();
    const int64_t answer = Run([&](Dialog& d) {
      EXPECT_EQ(d.m_Radio1().Value(), entry <= 0) << "native and daylight targets open in x/y mode";
      if (entry > 0) ChooseMode(d, 1);
      TypeInto(d, d.m_x(), "0440");
      TypeInto(d, d.m_y(), "0400");
      refusal = ExpectErrorWindow();
      fw::testing::Click(d.PB_OK1());
      fw::testing::Click(d.PB_Cancel1());
    });
    EXPECT_EQ(answer, 2);
    EXPECT_EQ(*refusal, Vask3_10_Strings::IDS_Text25());
    EXPECT_EQ(Globals::gGamma.GetTargetKelvin(), entry);
    plugins::XYZColor after;
    Globals::gGamma.GetTargetWhitePoint(after);
    EXPECT_NEAR(after.X, before.X, 1e-9);
    EXPECT_NEAR(after.Y, before.Y, 1e-9);
    EXPECT_NEAR(after.Z, before.Z, 1e-9);
  }
}

TEST_F(CustomWhitePoint, ActivationsReloadWithoutAskingForTheColorimeterAgain) {
  Globals::gGamma.SetTargetWhitePoint(-65);
  Run([&](Dialog& d) {
    for (int i = 0; i < 10; ++i) {
      fw::testing::Deactivate(d);
      fw::testing::ProcessEvents();
      d.Show();
      fw::testing::ProcessEvents();
    }
    EXPECT_TRUE(d.m_Radio1().Value());
    EXPECT_EQ(shell_.checks, 0) << "selecting x/y mode from the target asks nothing";
    // The user's choice asks once per opening, and the message over the
    // dialog leaves the user's mode.
    ChooseMode(d, 0);
    // x/y mode is entered twice here, so a count of 1 below shows that the second entry did not
    // ask again.
    ChooseMode(d, 1);
    ChooseMode(d, 0);
    ChooseMode(d, 1);
    fw::testing::ProcessEvents();
    EXPECT_EQ(shell_.checks, 1);
    EXPECT_TRUE(d.m_Radio1().Value());
    EXPECT_FALSE(d.m_Measure().Enabled());
    EXPECT_FALSE(d.m_Measure().Visible());
    // Activation after the user typed: the fields come from the target again.
    TypeInto(d, d.m_x(), "0400");
    fw::testing::Deactivate(d);
    d.Show();
    fw::testing::ProcessEvents();
    EXPECT_EQ(d.m_x().Text(), "0.313");
    fw::testing::Click(d.PB_Cancel1());
  });
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"No sensor was selected"});
}

TEST_F(CustomWhitePoint, FillingTheFieldsStartsNoConversion) {
  for (int64_t target : {6500, -65, -1}) {
    SCOPED_TRACE(target);
    Globals::gGamma.SetTargetWhitePoint(target);
    Run([&](Dialog& d) {
      EXPECT_EQ(d.ConversionCount(), 0);
      d.SetupValues();
      EXPECT_EQ(d.ConversionCount(), 0);
      if (target == -65) {
        EXPECT_EQ(d.m_x().Text(), "0.313");
        EXPECT_EQ(d.m_y().Text(), "0.329");
        // Converting the shown 0.313 / 0.329 would give 6485, as an earlier test expects, so 6501
        // shows that this field was not computed from them.
        EXPECT_EQ(d.m_Kelvin().Text(), "6501");
      }
      // One edit, one conversion, whose writes start none.
      fw::TextField& field = d.m_Radio1().Value() ? static_cast<fw::TextField&>(d.m_y()) : d.m_Kelvin();
      // TypeInto is not used because its backspace would be an edit of its own. Here the first
      // digit replaces the selection, so "0330" makes 4 conversions and "50000" makes 5.
      field.SetFocus();
      field.SelectAll();
      fw::testing::Type(d, d.m_Radio1().Value() ? "0330" : "50000");
      const int64_t perKey = d.ConversionCount();
      EXPECT_EQ(perKey, d.m_Radio1().Value() ? 4 : 5);
      fw::testing::Click(d.PB_Cancel1());
    });
  }
}

TEST_F(CustomWhitePoint, ReturnEnterAndEscapeEndTheDialogInNoMode) {
  for (int member : {0, 1}) {
    SCOPED_TRACE(member);
    const int64_t answer = Run([&](Dialog& d) {
      ChooseMode(d, member);
      // Return, Enter and Escape in turn, all on one dialog, which must still be visible after
      // each.
      for (const char* key : {"\r", "\x03", "\x1b"}) {
        fw::testing::PressKey(d, key);
        fw::testing::ProcessEvents();
        EXPECT_TRUE(d.Visible()) << int(key[0]);
      }
      EXPECT_EQ(d.Title(), "Custom White Point");
      EXPECT_EQ(d.Width(), 400);
      EXPECT_EQ(d.Height(), 195);
      EXPECT_EQ(d.PB_OK1().Left(), 298);
      EXPECT_EQ(d.PB_Cancel1().Left(), 198);
      fw::testing::Click(d.PB_Cancel1());
    });
    // 2 comes from the Cancel click that ends the step, since none of the keys closed the dialog.
    EXPECT_EQ(answer, 2);
  }
  EXPECT_EQ(Globals::gGamma.GetTargetKelvin(), 6500);
}

}  // namespace
