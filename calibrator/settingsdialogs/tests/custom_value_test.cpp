// The custom gamma and luminance dialogs: the field's text for a value, the
// range check of OK with its beep and message, Cancel, the keys that close
// nothing, and the windows left after their uses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classic_dialogs_env.h"
#include "fw/ui_testing.h"
#include "settingsdialogs/CustomColorTemperatureDialog.h"
#include "settingsdialogs/CustomValueDialogs.h"
#include "settingsdialogs/ManufDialog.h"

namespace {

using classic_dialogs_test::ClassicDialogTest;
using CustomValueDialogs = ClassicDialogTest;

TEST_F(CustomValueDialogs, SetValueWritesTheFieldsText) {
  // Gamma text has at least one decimal and no leading zero, so 2 becomes "2.0" and 0.8 becomes
  // ".8", while 2.25 keeps both decimals.
  auto gamma = fw::NewWindow<CustomGammaDialog>();
  const struct {
    double value;
    const char* text;
  } gammas[] = {{2.2, "2.2"}, {2, "2.0"}, {2.25, "2.25"}, {0.8, ".8"}, {1.8, "1.8"}};
  for (const auto& c : gammas) {
    gamma->SetValue(c.value);
    EXPECT_EQ(gamma->m_Value().Text(), c.text) << c.value;
  }
  // Luminance is written as a whole number, and -1 stands for no value and leaves the field empty.
  auto luminance = fw::NewWindow<CustomLuminanceDialog>();
  const struct {
    double value;
    const char* text;
  } luminances[] = {{120, "120"}, {-1, ""}, {4096, "4096"}};
  for (const auto& c : luminances) {
    luminance->SetValue(c.value);
    EXPECT_EQ(luminance->m_Value().Text(), c.text) << c.value;
  }
  gamma->Close();
  luminance->Close();
}

TEST_F(CustomValueDialogs, TheWindowsAreTheDesignedOnesAndKnowNoDefaultButton) {
  auto gamma = fw::NewWindow<CustomGammaDialog>();
  EXPECT_EQ(gamma->Title(), "Custom Gamma");
  EXPECT_EQ(gamma->Width(), 350);
  EXPECT_EQ(gamma->Height(), 175);
  EXPECT_EQ(gamma->ScreenTitle().Text(), "Gamma");
  EXPECT_EQ(gamma->m_Value().Mask(), "99.99");
  // With no default and no cancel button, Return and Escape have no button to press, which the key
  // test further down depends on.
  EXPECT_FALSE(gamma->PB_OK1().Default() || gamma->PB_OK1().Cancel() || gamma->PB_Cancel1().Default() ||
               gamma->PB_Cancel1().Cancel());
  auto luminance = fw::NewWindow<CustomLuminanceDialog>();
  EXPECT_EQ(luminance->Title(), "Custom Luminance");
  EXPECT_EQ(luminance->ScreenTitle().Text(), "Luminance:");
  EXPECT_EQ(luminance->ScreenTitle().Left(), 127);
  EXPECT_EQ(luminance->m_Value().Mask(), "####");
  gamma->Close();
  luminance->Close();
}

// Types `text` into the shown dialog's field and presses OK.
void TypeAndOK(CustomValueDialog& d, const std::string& text) {
  // The field opens with the current value in it, so everything is selected and deleted before
  // typing. Otherwise "1.8" would be added to "2.2". With an empty `text` the field stays empty
  // when OK is pressed, which is the "" case of the range test.
  fw::testing::ProcessEvents();
  d.m_Value().SetFocus();
  d.m_Value().SelectAll();
  fw::testing::PressKey(d, "\b");
  fw::testing::Type(d, text);
  fw::testing::Click(d.PB_OK1());
}

TEST_F(CustomValueDialogs, OKRefusesValuesOutsideTheRangeWithABeepAndTheRange) {
  // The bounds themselves are accepted: 0.5 and 3.0 for gamma, 2 and 4096 for luminance. 0.49,
  // 3.01 and 1 lie just outside, and an empty field is refused like a number out of range.
  const struct {
    bool gamma;
    const char* typed;
    bool accepted;
  } cases[] = {{true, "0.49", false}, {true, "3.01", false}, {true, "0.5", true}, {true, "3.0", true},
               {true, "", false},     {false, "1", false},   {false, "2", true},   {false, "4096", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    const int beepsBefore = app_.beeps;
    int64_t answer = 0;
    std::string field;
    if (c.gamma) {
      auto dialog = fw::NewWindow<CustomGammaDialog>();
      // The step is queued before DoModal, because DoModal returns only once the dialog has been
      // answered.
      WhenShown<CustomGammaDialog>([&](CustomGammaDialog& d) {
        TypeAndOK(d, c.typed);
        field = d.m_Value().Text();
        // A refused value leaves the dialog up, so Cancel has to end the modal loop or DoModal
        // would not return. That is why a refused case is expected to answer 2.
        if (d.Visible()) fw::testing::Click(d.PB_Cancel1());
      });
      answer = dialog->DoModal(2.2);
      if (answer == 1) {
        // The gamma dialog hands its number over through GetValue after the loop, so the test
        // reads it first and closes the window itself afterwards.
        EXPECT_DOUBLE_EQ(dialog->GetValue(), std::stod(c.typed));
      }
      dialog->Close();
    } else {
      double luminance = 120;
      auto dialog = fw::NewWindow<CustomLuminanceDialog>();
      WhenShown<CustomLuminanceDialog>([&](CustomLuminanceDialog& d) {
        TypeAndOK(d, c.typed);
        field = d.m_Value().Text();
        if (d.Visible()) fw::testing::Click(d.PB_Cancel1());
      });
      answer = dialog->DoModal(luminance);
      // The luminance dialog works differently: it writes the result into the variable passed in
      // and is already closed when DoModal returns.
      EXPECT_TRUE(dialog->IsClosed());
      // For a refused entry the variable must still hold the 120 it started with, whatever was
      // typed.
      EXPECT_DOUBLE_EQ(luminance, c.accepted ? std::stod(c.typed) : 120);
    }
    EXPECT_EQ(answer, c.accepted ? 1 : 2);
    if (*c.typed) {
      EXPECT_EQ(field, c.typed) << "the field keeps what was typed";
    }
    // The messages are taken in each pass, so one left by an earlier case cannot be counted for
    // the next.
    const std::vector<std::string> messages = TakeMessages();
    if (c.accepted) {
      EXPECT_TRUE(messages.empty());
      EXPECT_EQ(app_.beeps, beepsBefore);
    } else {
      EXPECT_EQ(messages, std::vector<std::string>{c.gamma ? "Please enter a value between 0.5 and 3.0."
                                                           : "Please enter a value between 2.0 and 4096.0."});
      EXPECT_EQ(app_.beeps, beepsBefore + 1);
    }
  }
}

TEST_F(CustomValueDialogs, CancelEndsWithTwoAndLeavesTheValue) {
  double luminance = 250;
  auto dialog = fw::NewWindow<CustomLuminanceDialog>();
  WhenShown<CustomLuminanceDialog>([](CustomLuminanceDialog& d) {
    EXPECT_EQ(d.m_Value().Text(), "250");
    // The edit makes sure that 250 survives because Cancel drops the new text, and not because
    // nothing had changed.
    d.m_Value().SetText("300");
    fw::testing::Click(d.PB_Cancel1());
  });
  EXPECT_EQ(dialog->DoModal(luminance), 2);
  EXPECT_DOUBLE_EQ(luminance, 250);

  double gamma = 1.8;
  WhenShown<CustomGammaDialog>([](CustomGammaDialog& d) { fw::testing::Click(d.PB_Cancel1()); });
  EXPECT_EQ(CustomGammaDialog::Ask(gamma), 2);
  EXPECT_DOUBLE_EQ(gamma, 1.8);
}

TEST_F(CustomValueDialogs, ReturnEnterAndEscapeCloseNeither) {
  for (bool isGamma : {true, false}) {
    SCOPED_TRACE(isGamma ? "gamma" : "luminance");
    // The lambda takes the common base class, so the same key checks serve both dialogs.
    auto keys = [](CustomValueDialog& d) {
      for (const char* key : {"\r", "\x03", "\x1b"}) {
        fw::testing::PressKey(d, key);
        fw::testing::ProcessEvents();
        EXPECT_TRUE(d.Visible()) << int(key[0]);
      }
      // After the three keys the answer is still 2, the value Cancel gives, so none of them has
      // counted as OK.
      EXPECT_EQ(d.mMsg, 2);
      fw::testing::Click(d.PB_Cancel1());
    };
    if (isGamma) {
      double gamma = 2.2;
      WhenShown<CustomGammaDialog>([&](CustomGammaDialog& d) { keys(d); });
      EXPECT_EQ(CustomGammaDialog::Ask(gamma), 2);
    } else {
      double luminance = 120;
      auto dialog = fw::NewWindow<CustomLuminanceDialog>();
      WhenShown<CustomLuminanceDialog>([&](CustomLuminanceDialog& d) { keys(d); });
      EXPECT_EQ(dialog->DoModal(luminance), 2);
    }
  }
  EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(CustomValueDialogs, AskReturnsTheTypedGammaAndTenUsesLeaveNoWindow) {
  // The count is taken before the first use and compared after the last, so a dialog left open by
  // a single pass would show as a difference.
  const int before = OpenWindows();
  for (int i = 0; i < 10; ++i) {
    double gamma = 2.2;
    WhenShown<CustomGammaDialog>([](CustomGammaDialog& d) {
      TypeAndOK(d, "1.8");
      if (d.Visible()) fw::testing::Click(d.PB_Cancel1());
    });
    // Ask creates and removes its own dialog, so there is no window here for the test to close.
    ASSERT_EQ(CustomGammaDialog::Ask(gamma), 1);
    EXPECT_DOUBLE_EQ(gamma, 1.8);
    double luminance = -1;
    auto dialog = fw::NewWindow<CustomLuminanceDialog>();
    WhenShown<CustomLuminanceDialog>([](CustomLuminanceDialog& d) {
      // Opening with -1 must show an empty field, and 160 is then typed into it.
      EXPECT_EQ(d.m_Value().Text(), "");
      TypeAndOK(d, "160");
      if (d.Visible()) fw::testing::Click(d.PB_Cancel1());
    });
    ASSERT_EQ(dialog->DoModal(luminance), 1);
    EXPECT_DOUBLE_EQ(luminance, 160);
  }
  EXPECT_EQ(OpenWindows(), before);
}

TEST_F(CustomValueDialogs, AllFourStandCentredOverTheClassicWizard) {
  auto wizard = fw::NewWindow<fw::Window>();
  wizard->SetBounds(fw::Rect{300, 200, 800, 600});
  // The wizard is set before the dialogs are created, because their position is read without
  // showing them.
  app_.wizard = wizard.get();
  std::vector<std::shared_ptr<fw::Window>> dialogs = {
      fw::NewWindow<CustomGammaDialog>(), fw::NewWindow<CustomLuminanceDialog>(),
      fw::NewWindow<CustomColorTemperatureDialog>(), fw::NewWindow<ManufDialog>()};
  for (const auto& d : dialogs) {
    SCOPED_TRACE(d->Title());
    // A dialog 350 wide over this wizard stands at 300 + (800 - 350) / 2 = 525.
    EXPECT_EQ(d->Left(), 300 + (800 - d->Width()) / 2);
    EXPECT_EQ(d->Top(), 200 + (600 - d->Height()) / 2);
    d->Close();
  }
  // The application holds a plain pointer, so it is cleared before the wizard window goes away.
  app_.wizard = nullptr;
  wizard->Close();
}

}  // namespace
