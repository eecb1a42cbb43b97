// The two sheets the chooser opens, shown over a window: the switch
// sheet's body and its two records, Return and Escape once it is shown;
// the edit sheet's values when shown and its records.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "displayinfo/DisplayInfo.h"
#include "displaysetup/modalDisplayChange.h"
#include "displaysetup/modalDisplayEdit.h"
#include "fw/ui_testing.h"
#include "globals/Globals.h"
#include "toolkit/modal.h"
#include "sheet_fixture.h"

namespace {

using sheet_fixture::Sheets;

// The name must reach the sentence untouched: outer spaces stay, a %1 inside it is not taken for a
// placeholder, and an empty name leaves empty quotes. It is stored before the sheet is made, and
// the text is read without showing the sheet in a window.
TEST_F(Sheets, SwitchSheetNamesTheDisplayInItsSentence) {
  struct Case {
    const char* name;
    const char* body;
  } cases[] = {
      {"Studio Left",
       "The application window will be moved to the display \"Studio Left\". Please be sure the display is turned on "
       "before continuing."},
      {" %1 ",
       "The application window will be moved to the display \" %1 \". Please be sure the display is turned on before "
       "continuing."},
      {"", "The application window will be moved to the display \"\". Please be sure the display is turned on before "
           "continuing."},
  };
  for (const Case& c : cases) {
    DisplayInfo::SetValue(Globals::gGamma, "DisplayNameUser", c.name);
    modalDisplayChange made(Globals::gGamma);
    EXPECT_EQ(made.content().Text(), c.body) << c.name;
    EXPECT_EQ(made.header().Text(), "Changing Displays");
    EXPECT_EQ(made.buttonCancel().Text(), "Cancel");
    EXPECT_EQ(made.buttonOK().Text(), "OK");
    EXPECT_TRUE(made.gammaObject == Globals::gGamma);
  }
}

// Return works through the focused OK button, while Escape raises nothing. A press does not close
// the sheet here, because the fixture only keeps the record, so both buttons can still be pressed
// afterwards. The list is never emptied, so the last comparison holds all three presses in order.
TEST_F(Sheets, SwitchSheetRecordsEachPressAndReturnConfirmsOnceShown) {
  auto& question = Show(std::make_unique<modalDisplayChange>(Globals::gGamma));
  EXPECT_TRUE(question.buttonOK().HasFocus());
  Press("\x1b");
  EXPECT_EQ(records, std::vector<std::string>{});
  Press("\r");
  question.buttonCancel().Press();
  question.buttonOK().Press();
  EXPECT_EQ(records, (std::vector<std::string>{R"({"action":true})", R"({"action":false})", R"({"action":true})"}));
  sheet->Close();
  Slide();
}

// The name comes from the display's stored record, the make from the data passed in, and the
// model, absent from that data, shows as Unknown. OK returns the fields as they stand, so the
// spaces around Left are not trimmed; Cancel returns only the action, without the edited values.
TEST_F(Sheets, EditSheetShowsTheValuesAndHandsThemBackAsTheyStand) {
  DisplayInfo::SetValue(Globals::gGamma, "DisplayNameUser", "Studio Left");
  fw::JSONItem data;
  data.SetValue("make", fw::Variant("Dell"));
  auto& edit = Show(std::make_unique<modalDisplayEdit>(data));
  EXPECT_EQ(edit.Header().Text(),
            "Please provide the desired Make and Model you wish to use when referencing this display.");
  EXPECT_EQ(edit.valueName().Text(), "Studio Left");
  EXPECT_EQ(edit.valueMake().Text(), "Dell");
  EXPECT_EQ(edit.valueModel().Text(), "Unknown");
  edit.valueName().SetText("  Left  ");
  edit.buttonOK().Press();
  edit.buttonCancel().Press();
  EXPECT_EQ(records, (std::vector<std::string>{R"({"action":true,"name":"  Left  ","make":"Dell","model":"Unknown"})",
                                               R"({"action":false})"}));
  // The opener's data is left as it was.
  EXPECT_EQ(data.ToString(), R"({"make":"Dell"})");
  sheet->Close();
  Slide();
}

}  // namespace
